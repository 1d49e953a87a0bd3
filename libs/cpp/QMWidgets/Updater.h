#pragma once

#include <QObject>
#include <QString>

class QLabel;

namespace QMWidgets {

// Checks the maker's update check page for the date of the newest build and
// tells the user what it found. A silent updater (for a check at start)
// speaks only when a newer build exists.
class Updater : public QObject
{
    Q_OBJECT
public:
    explicit Updater(bool silent = false, QObject* parent = nullptr);

    // One check; it hides `waitLabel` (never null) before it shows a
    // dialog. False when no page came back, true otherwise.
    bool doUpdate(QLabel* waitLabel);

    // A server that accepts and never answers must not keep the wait window
    // up for ever: the check gives up after this long, as if there were no
    // connection.
    static constexpr int defaultTimeoutMs = 10000;
    int timeout() const;
    void setTimeout(int milliseconds);

    QString magicString() const;
    QString updatesCheckLink() const;

public slots:
    // One check with the wait window shown meanwhile.
    void slotUpdate();
    void setMagicString(const QString& magic);
    void setUpdatesCheckLink(const QString& link);

private:
    void showNotification(QLabel* waitLabel, const QString& text, const QString& picture);

    const bool silent;
    QString m_magicString;
    QString m_updatesCheckLink;
    int m_timeoutMs = defaultTimeoutMs;
};

} // namespace QMWidgets
