#include "SoundNotice.h"

#include <QMWidgets/MessageQueue.h>

#include <QCoreApplication>
#include <QFileInfo>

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

QString SoundNotice::missingMessage(const QString& path)
{
    return tr("The sound \"%1\" is missing or damaged and stays silent; the other sounds play.")
        .arg(QFileInfo(path).fileName());
}

void SoundNotice::tellTheUser()
{
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    // In turn with the program's other messages, none hiding another; the
    // notice that sound is unavailable is out of date once it is back. A
    // sound notice comes while the user plays, and the window goes on
    // playing beside it: the other sounds still sound.
    static QString unavailableText;
    connect(instance(), &SoundNotice::soundUnavailable, instance(), [](const QString& text) {
        unavailableText = text;
        QMWidgets::MessageQueue::show(2, QCoreApplication::applicationName(), text,
                                      QMWidgets::MessageQueue::Hold::Nothing);
    });
    connect(instance(), &SoundNotice::soundAvailable, instance(), [] {
        if (!unavailableText.isEmpty())
            QMWidgets::MessageQueue::withdraw(unavailableText);
        unavailableText.clear();
    });
    connect(instance(), &SoundNotice::soundMissing, instance(), [](const QString& text) {
        QMWidgets::MessageQueue::show(2, QCoreApplication::applicationName(), text,
                                      QMWidgets::MessageQueue::Hold::Nothing);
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

void SoundNotice::withdraw()
{
    if (!m_reported)
        return;
    m_reported = false;
    if (!m_handingOn)
        qWarning("Sound is available again.");
    emit soundAvailable();
}

void SoundNotice::reportMissing(const QString& path)
{
    if (m_missing.contains(path))
        return;
    m_missing.insert(path);
    const QString text = missingMessage(path);
    if (!m_handingOn)
        qWarning("%s", qPrintable(text));
    if (m_toldMissing)
        return;
    m_toldMissing = true;
    emit soundMissing(text);
}

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_SoundNotice.cpp"
