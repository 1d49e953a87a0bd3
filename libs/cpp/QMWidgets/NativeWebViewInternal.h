#pragma once

#include <QLabel>
#include <QString>

namespace QMWidgets {

// The platform half of NativeWebView. This build has no page engine: the
// view is a placeholder label and load() does nothing. An engine reports
// its progress through the four relay slots, which re-emit the signals of
// the same name.
class NativeWebViewInternal : public QLabel
{
    Q_OBJECT
public:
    explicit NativeWebViewInternal(QWidget* parent = nullptr);

    void load(const QString& url);

signals:
    void loadStart(QString strUrl, QString strHtml);
    void loadFinish(QString strUrl, QString strHtml);
    void loadError();
    void urlChanged(QString strUrl);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slotLoadStart(QString url, QString html);
    void slotLoadFinish(QString url, QString html);
    void slotLoadError();
    void slotUrlChanged(QString strUrl);
};

} // namespace QMWidgets
