#include "SoundNotice.h"

#include <QMWidgets/MMessageBox.h>

#include <QApplication>
#include <QMessageBox>

namespace QMMultiMedia {

SoundNotice* SoundNotice::instance()
{
    // Lives until the process ends: reports may come from the sound
    // engine's last moments.
    static SoundNotice* notice = new SoundNotice;
    return notice;
}

QString SoundNotice::message(const QString& why)
{
    return tr("Sound is unavailable (%1). Chords, notes, tuners and the metronome stay silent.").arg(why);
}

void SoundNotice::tellTheUser()
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    connect(instance(), &SoundNotice::soundUnavailable, instance(), [](const QString& text) {
        auto* box = new QMWidgets::MMessageBox(2, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                                               QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

void SoundNotice::report(const QString& why)
{
    if (m_reported)
        return;
    m_reported = true;
    const QString text = message(why);
    if (!m_handingOn)
        qWarning("%s", qPrintable(text));
    emit soundUnavailable(text);
}

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_SoundNotice.cpp"
