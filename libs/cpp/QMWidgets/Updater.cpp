#include "Updater.h"

#include "App.h"
#include "MakerAddresses.h"
#include "UpdateCheckPage.h"
#include "UpdaterDialog.h"
#include "WaitLabel.h"

#include <QMRequest/Downloader.h>

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <memory>

namespace QMWidgets {

Updater::Updater(bool silent, QObject* parent)
    : QObject(parent)
    , silent(silent)
    , m_magicString("OV")
    , m_updatesCheckLink(MakerAddresses::updateCheckPage)
{
}

int Updater::timeout() const { return m_timeoutMs; }

void Updater::setTimeout(int milliseconds) { m_timeoutMs = qMax(milliseconds, 0); }

QString Updater::magicString() const { return m_magicString; }

QString Updater::updatesCheckLink() const { return m_updatesCheckLink; }

void Updater::setMagicString(const QString& magic) { m_magicString = magic; }

void Updater::setUpdatesCheckLink(const QString& link) { m_updatesCheckLink = link; }

void Updater::slotUpdate()
{
    std::unique_ptr<WaitLabel> waitLabel(
        new WaitLabel(tr("<H1><CENTER>Searching for the updates<BR>Please, wait ...</CENTER></H1>"), nullptr));
    waitLabel->show();
    doUpdate(waitLabel.get());
    waitLabel->hide();
}

bool Updater::doUpdate(QLabel* waitLabel)
{
    QByteArray body;
    {
        std::unique_ptr<QMRequest::Downloader> downloader(new QMRequest::Downloader(nullptr));
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, downloader.get(), &QMRequest::Downloader::slotAbort);
        timeout.start(m_timeoutMs);
        body = downloader->download(m_updatesCheckLink, QEventLoop::ProcessEventsFlags());
        timeout.stop();
    }

    const UpdateCheckPage::Outcome outcome
        = UpdateCheckPage::evaluate(body, m_magicString, App::instance()->buildDate());
    const QString latest = tr("<CENTER>You are using the latest version available.<BR>Go to the updates web page?</CENTER>");
    const QString notAvailable = ":/pix/update_not_available.png";
    switch (outcome) {
    case UpdateCheckPage::Empty:
        // Not the "latest version" picture: its check mark would tell of a
        // success where nothing could be checked.
        if (!silent)
            showNotification(waitLabel, tr("No internet connection is available.\nTry to go to the update web page?"),
                             ":/pix/update_no_connection.png");
        return false;
    case UpdateCheckPage::KeyMissing:
        if (!silent)
            showNotification(waitLabel, latest, notAvailable);
        return true;
    case UpdateCheckPage::NoLineFeed:
        return true;
    case UpdateCheckPage::Newer:
        // Named as the running program calls itself.
        showNotification(waitLabel,
                         tr("The newer version of %1 is available.\nGo to the updates web page?")
                             .arg(QCoreApplication::applicationName()),
                         ":/pix/update_available.png");
        return true;
    case UpdateCheckPage::NotNewer:
        if (!silent)
            showNotification(waitLabel, latest, notAvailable);
        return true;
    }
    return true;
}

void Updater::showNotification(QLabel* waitLabel, const QString& text, const QString& picture)
{
    waitLabel->hide();
    std::unique_ptr<UpdaterDialog> dialog(new UpdaterDialog(nullptr));
    dialog->setText(text);
    // Through QIcon, which takes the "@2x" drawing on a dense screen.
    const QSize size = QPixmap(picture).size();
    dialog->setPixmap(size.isEmpty() ? QPixmap() : QIcon(picture).pixmap(size));
    dialog->exec();
}

} // namespace QMWidgets

// Compiled here rather than with the rest of the library's meta-object code,
// so that the application, which never checks for updates, links none of the
// network code the check needs.
#include "moc_Updater.cpp"
