#pragma once

#include <QPushButton>

class QMenu;
class QSignalMapper;

namespace QMWidgets {

// A push button whose drop-down menu lists the maker's other applications,
// for windows that carry no promotion bar. Every entry opens a web page.
class MoreAppsButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MoreAppsButton(QWidget* parent = nullptr);

    void addUrlAction(const QPixmap& pixmap, const QString& title, const QString& url);
    // An entry for the application's page in the application store; the
    // store wants the slug in lower case, the id as it is.
    void addStoreApp(const QPixmap& pixmap, const QString& title, const QString& slug,
                     const QString& id);
    void addSeparator();
    void addAction(QAction* action);

private slots:
    void slotCallUrl(QString strUrl);

private:
    QMenu* m_menu = nullptr;
    QSignalMapper* m_mapper = nullptr;
};

} // namespace QMWidgets
