#pragma once

#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QSignalMapper;

namespace QMWidgets {

class AppButton;

// The bar at the top of the instrument pages: the "More" button with its
// menu at the left; introduction, share, join and the application menu at
// the right. The buttons carry no pictures of their own: the application
// style sheet selects them by object name.
class PromoMenuBar : public QFrame
{
    Q_OBJECT
public:
    explicit PromoMenuBar(QWidget* parent = nullptr);

    // More-menu entries. Titles are shown exactly as given.
    void addUrlAction(const QPixmap& pixmap, const QString& title, const QString& url);
    void addStoreApp(const QPixmap& pixmap, const QString& title, const QString& slug, const QString& id);
    // The same with an icon, which may be one read only when the menu first
    // opens (LazyIconEngine), so that filling the menu at start-up decodes
    // no picture.
    void addUrlAction(const QIcon& icon, const QString& title, const QString& url);
    void addStoreApp(const QIcon& icon, const QString& title, const QString& slug, const QString& id);
    void addSeparator();
    void addAction(QAction* action);
    void addMoreAppsAction();
    QMenu* moreMenu() const;

    void addCenterWidget(QWidget* widget);
    void addRightWidget(QWidget* widget);

    // Hidden buttons and entries are never shown again.
    void hideSupportPage();
    void hideIntro();
    void hideIntroButton();
    void hideMore();
    void hideMoreButton();
    void hideRate();
    void hideRateButton();
    void hideMoreApps();
    void hideMoreAppsButton();
    void hideShare();
    void hideShareButton();
    void hideJoin();
    void hideJoinButton();

    // The store page of an application, as addStoreApp links it.
    static QString storeAppLink(const QString& slug, const QString& id);

private slots:
    void slotCallUrl(const QString& strUrl);

private:
    QMenu* m_moreMenu = nullptr;
    QSignalMapper* m_mapper = nullptr;
    QHBoxLayout* m_rightGroup = nullptr;
    QHBoxLayout* m_centerGroup = nullptr;
    QPushButton* m_introButton = nullptr;
    QPushButton* m_moreButton = nullptr;
    QPushButton* m_rateButton = nullptr;
    QPushButton* m_moreAppsButton = nullptr;
    QPushButton* m_shareButton = nullptr;
    QPushButton* m_joinButton = nullptr;
    AppButton* m_appButton = nullptr;
};

} // namespace QMWidgets
