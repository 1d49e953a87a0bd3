#pragma once

#include <graphics/ImageProcessT.h>

namespace MGraphX {

// One byte per channel value: the everyday picture buffer.
class ImageProcess final : public ImageProcessT<unsigned char>
{
public:
    using ImageProcessT<unsigned char>::ImageProcessT;
    ImageProcess(const ImageProcess& other) = default;
    ImageProcess& operator=(const ImageProcess& other) = default;
    ~ImageProcess() override;
};

} // namespace MGraphX
