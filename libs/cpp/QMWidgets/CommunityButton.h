#pragma once

#include <QPushButton>
#include <QString>

namespace QMWidgets {

// A push button whose menu shares the application (App::slotShareApp) and
// opens five community pages in the desktop's browser. A page whose link was
// never set opens nothing.
class CommunityButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommunityButton(QWidget* parent = nullptr);

    void setFaceBookUrl(const QString& url);
    void setYouTubeUrl(const QString& url);
    void setTwitterUrl(const QString& url);
    void setXingUrl(const QString& url);
    void setMoiMirUrl(const QString& url);

private slots:
    void slotFaceBook();
    void slotYouTube();
    void slotTwitter();
    void slotMoiMir();
    void slotXing();

private:
    QString faceBookUrl = QString("");
    QString youTubeUrl = QString("");
    QString twitterUrl = QString("");
    QString moiMirUrl;
    QString xingUrl;
};

} // namespace QMWidgets
