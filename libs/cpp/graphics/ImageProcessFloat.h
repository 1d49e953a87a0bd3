#pragma once

#include <graphics/ImageProcessT.h>

namespace MGraphX {

// Channel values as floats, for processing steps that need fractions.
class ImageProcessFloat final : public ImageProcessT<float>
{
public:
    using ImageProcessT<float>::ImageProcessT;
    ImageProcessFloat(const ImageProcessFloat& other) = default;
    ImageProcessFloat& operator=(const ImageProcessFloat& other) = default;
    ~ImageProcessFloat() override;
};

} // namespace MGraphX
