#pragma once

#include <QString>
#include <QWidget>

namespace QMWidgets {

class NativeWebViewInternal;

// A web view facade over its platform half, whose reports it passes on as
// its own signals. This build shows a placeholder and loads nothing.
class NativeWebView : public QWidget
{
    Q_OBJECT
public:
    explicit NativeWebView(QWidget* parent = nullptr);

    void load(const QString& url);
    // Loads the page through the web-page translation service.
    void translate(const QString& url, const QString& sourceLanguage, const QString& targetLanguage);
    // The translation service's request for the page, the parts joined as
    // they are (no percent-encoding); the target language is both the
    // interface language and the language translated into.
    static QString translationUrl(const QString& url, const QString& sourceLanguage,
                                  const QString& targetLanguage);

signals:
    void loadStart(QString strUrl, QString strHtml);
    void loadFinish(QString strUrl, QString strHtml);
    void loadError();
    void urlChanged(QString strUrl);

private:
    NativeWebViewInternal* internalView;
};

} // namespace QMWidgets
