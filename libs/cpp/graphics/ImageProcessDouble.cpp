#include "ImageProcessDouble.h"

namespace MGraphX {

ImageProcessDouble::~ImageProcessDouble() = default;

} // namespace MGraphX
