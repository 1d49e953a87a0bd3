#include "LameCoder.h"

#include <QMWidgets/App.h>

#include <QDebug>
#include <QProcess>

namespace QMMultiMedia {

LameCoder::LameCoder(QObject* parent)
    : QObject(parent)
{
}

void LameCoder::start()
{
    const QString folder = QMWidgets::App::instance()->appDataFolder(true);
    // Each path is one argument of its own and no shell sees it, so any
    // character a folder name may hold reaches the encoder as it is.
    const QString program = "lame";
    const QStringList arguments = { "--ti", folder + "test.png", "-b", "8", "--cbr", folder + "test.wav",
                                    folder + "test.mp3" };
    if (!QProcess::startDetached(program, arguments))
        qDebug() << "The encoder could not be started:" << program;
}

} // namespace QMMultiMedia
