#include "OsVersionLinux.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace QMWidgets {
namespace OsVersion {

QString systemVersionText()
{
    return systemVersionText(QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

QString systemVersionText(const QString& kernelType, const QString& kernelVersion)
{
    QString name = kernelType.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("unknown");
    name[0] = name.at(0).toUpper();
    // The patch level and the distribution's build tags say nothing a
    // reader of the mail needs.
    static const QRegularExpression version(QStringLiteral("^\\d+(\\.\\d+)?"));
    const QString number = version.match(kernelVersion.trimmed()).captured();
    return number.isEmpty() ? name : name + " " + number;
}

} // namespace OsVersion
} // namespace QMWidgets
