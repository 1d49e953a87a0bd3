#include "OsVersionLinux.h"

namespace QMWidgets {
namespace OsVersion {

int windowsVersion()
{
    return NoWindows;
}

} // namespace OsVersion
} // namespace QMWidgets
