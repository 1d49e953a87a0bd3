#include "NativeWebViewInternal.h"

namespace QMWidgets {

NativeWebViewInternal::NativeWebViewInternal(QWidget* parent)
    : QLabel(parent)
{
    setText("<CENTER><H1>TODO: IMPLEMENT!!!!</H1><CENTER>");
}

void NativeWebViewInternal::load(const QString& url)
{
    // No page engine on this platform: nothing is loaded and nothing is
    // reported, the placeholder stays.
    Q_UNUSED(url);
}

void NativeWebViewInternal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void NativeWebViewInternal::slotLoadStart(QString url, QString html)
{
    emit loadStart(url, html);
}

void NativeWebViewInternal::slotLoadFinish(QString url, QString html)
{
    emit loadFinish(url, html);
}

void NativeWebViewInternal::slotLoadError()
{
    emit loadError();
}

void NativeWebViewInternal::slotUrlChanged(QString strUrl)
{
    emit urlChanged(strUrl);
}

} // namespace QMWidgets
