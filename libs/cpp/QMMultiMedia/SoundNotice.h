#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace QMMultiMedia {

// Where the program hears that nothing it plays can be heard and why (no
// sound device could be opened, the sound server went and did not return,
// or the sound module is missing), that sound is back, and which sound file
// could not be played. The engine and the sound platform report here; the
// program's window shows it to the user. Without anyone listening the
// reports still go to the console.
class SoundNotice : public QObject
{
    Q_OBJECT
public:
    static SoundNotice* instance();

    // The user's words for a reason given by the sound code.
    static QString message(const QString& why);
    // The user's words for a sound file that could not be played.
    static QString missingMessage(const QString& path);
    // From now on reports are shown in a message box over the active
    // window, in turn with the program's other messages (MessageQueue),
    // which the user closes (or which closes itself when sound returns);
    // the window goes on meanwhile, its presses sounding as before.
    static void tellTheUser();

    bool reported() const { return m_reported; }
    // Reports are handed on to another notice (the program's, from a
    // module's), which also prints them: this one stays quiet.
    void handOn() { m_handingOn = true; }

public slots:
    // Goes out once until sound returns (withdraw()).
    void report(const QString& why);
    // Sound is heard again: the report is taken back.
    void withdraw();
    // Goes out once in the process, for the first sound that could not be
    // played; later ones only go to the console, each once.
    void reportMissing(const QString& path);

signals:
    void soundUnavailable(const QString& message);
    void soundAvailable();
    void soundMissing(const QString& message);

private:
    SoundNotice() = default;

    bool m_reported = false;
    bool m_handingOn = false;
    bool m_toldMissing = false;
    QSet<QString> m_missing;
};

} // namespace QMMultiMedia
