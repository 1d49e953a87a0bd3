#pragma once

#include <QObject>
#include <QString>

namespace QMMultiMedia {

// Where the program hears, once, that nothing it plays can be heard and
// why: no sound device could be opened, the last one failed, or the sound
// module is missing. The engine and the sound platform report here; the
// program's window shows it to the user. Without anyone listening the
// report still goes to the console.
class SoundNotice : public QObject
{
    Q_OBJECT
public:
    static SoundNotice* instance();

    // The user's words for a reason given by the sound code.
    static QString message(const QString& why);
    // From now on the report is shown in a message box over the active
    // window, in turn with the program's other messages (MessageQueue),
    // which the user closes; the window goes on meanwhile.
    static void tellTheUser();

    bool reported() const { return m_reported; }
    // Reports are handed on to another notice (the program's, from a
    // module's), which also prints them: this one stays quiet.
    void handOn() { m_handingOn = true; }

public slots:
    // Only the first report of the process goes out.
    void report(const QString& why);

signals:
    void soundUnavailable(const QString& message);

private:
    SoundNotice() = default;

    bool m_reported = false;
    bool m_handingOn = false;
};

} // namespace QMMultiMedia
