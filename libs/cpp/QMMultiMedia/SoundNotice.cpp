#include "SoundNotice.h"

#include <QMWidgets/MMessageBox.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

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
    // Kept as a plain widget: the sound module that carries this code
    // takes the message box's code from the program, and only its calls.
    static QPointer<QWidget> unavailableBox;
    const auto show = [](const QString& text) -> QWidget* {
        auto* box = new QMWidgets::MMessageBox(2, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                                               QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return box;
    };
    connect(instance(), &SoundNotice::soundUnavailable, instance(),
            [show](const QString& text) { unavailableBox = show(text); });
    // A notice that sound is unavailable is out of date once it is back.
    connect(instance(), &SoundNotice::soundAvailable, instance(), [] {
        if (unavailableBox)
            unavailableBox->close();
    });
    connect(instance(), &SoundNotice::soundMissing, instance(), [show](const QString& text) { show(text); });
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
