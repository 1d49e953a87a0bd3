#pragma once

#include <graphics/ImageProcessT.h>

namespace MGraphX {

// Channel values as doubles, for long chains of processing steps.
class ImageProcessDouble final : public ImageProcessT<double>
{
public:
    using ImageProcessT<double>::ImageProcessT;
    ImageProcessDouble(const ImageProcessDouble& other) = default;
    ImageProcessDouble& operator=(const ImageProcessDouble& other) = default;
    ~ImageProcessDouble() override;
};

} // namespace MGraphX
