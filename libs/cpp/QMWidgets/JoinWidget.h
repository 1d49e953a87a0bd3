#pragma once

#include <QFrame>

namespace QMWidgets {

// Buttons that lead to the maker's community pages on three social networks
// or by mail, under a heading that says what members hear about.
class JoinWidget : public QFrame
{
    Q_OBJECT
public:
    explicit JoinWidget(QWidget* parent = nullptr);

private slots:
    void slotFaceBookClicked();
    void slotTwitterClicked();
    void slotVKontakteClicked();
    void slotEmailClicked();

private:
    void openCommunityPage(const QString& network);

    QString m_addressTemplate;
};

} // namespace QMWidgets
