#pragma once

// Stands in for the desktop browser and mail program: while it lives, every
// link the code under test opens with one of its schemes is recorded here and
// nothing starts outside the test.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList& schemes = { "http", "https" });
    ~UrlCatcher() override;

    // Forgets what was opened so far.
    void clear();

    // The links as opened, and as a person reads them (percent-decoded).
    QList<QUrl> urls;
    QStringList links;

public slots:
    void open(const QUrl& url);

private:
    QStringList m_schemes;
};
