#pragma once

#include "TunersCommonPanel.h"

#include <QPixmap>
#include <QString>

class QAction;
class QMenu;
class QSignalMapper;

namespace QMMusic {

// The panel at the top of every tuner page: the common buttons, a "Modes"
// button that stays hidden unless a page gives it a menu, and the "More"
// menu of web links (entries the page adds, then the instrument's shop and
// encyclopedia entries, whose links the page sets at any time).
class ModesPanel : public TunersCommonPanel
{
    Q_OBJECT
public:
    explicit ModesPanel(QWidget* parent = nullptr);

    QPushButton* modesButton() const;

    void setMustHaveUrl(const QString& url);
    void setNiceToHaveUrl(const QString& url);
    void setReadUrl(const QString& url);
    void setHearUrl(const QString& url);
    void setSeeUrl(const QString& url);
    void setWikipediaUrl(const QString& url);

    void addShopActions();
    void addLinkAction(const QPixmap& icon, const QString& title, const QString& url);
    // A link to an application's page in the application store.
    void addStoreAppAction(const QPixmap& icon, const QString& title, const QString& name, const QString& id);
    void addMoreSeparator();
    // The caller keeps the action.
    void addMoreAction(QAction* action);

private slots:
    void slotMustHave();
    void slotNiceToHave();
    void slotRead();
    void slotHear();
    void slotSee();
    void slotWikipedia();
    void slotCallUrl(QString url);

private:
    QPushButton* m_modesButton = nullptr;
    QPushButton* m_moreButton = nullptr;
    QMenu* m_moreMenu = nullptr;
    QSignalMapper* m_linkMapper = nullptr;
    QString m_mustHaveUrl;
    QString m_niceToHaveUrl;
    QString m_readUrl;
    QString m_hearUrl;
    QString m_seeUrl;
    QString m_wikipediaUrl;
};

} // namespace QMMusic
