#include "Os.h"

double Os::scaleFactor()
{
    return 1.0;
}
