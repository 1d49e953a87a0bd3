#include "SoundNotice.h"

#include <QMWidgets/MessageQueue.h>

#include <QCoreApplication>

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
    // In turn with the program's other messages, none hiding another.
    connect(instance(), &SoundNotice::soundUnavailable, instance(), [](const QString& text) {
        QMWidgets::MessageQueue::show(2, QCoreApplication::applicationName(), text);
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
