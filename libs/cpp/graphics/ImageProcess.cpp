#include "ImageProcess.h"

namespace MGraphX {

ImageProcess::~ImageProcess() = default;

} // namespace MGraphX
