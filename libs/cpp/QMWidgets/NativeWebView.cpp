/*
 * Forwards page loads to an inner view that fills the widget, and relays that view's signals as
 * its own, so callers connect only here. A translated load differs only in its address, which is
 * built first and then loaded the same way.
 */
#include "NativeWebView.h"

#include "MakerAddresses.h"
#include "NativeWebViewInternal.h"

#include <QVBoxLayout>

namespace QMWidgets {

NativeWebView::NativeWebView(QWidget* parent)
    : QWidget(parent)
    , internalView(new NativeWebViewInternal(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without margins or spacing the inner view covers the whole widget and follows its size.
    layout->addWidget(internalView);
    connect(internalView, &NativeWebViewInternal::loadStart, this, &NativeWebView::loadStart);
    connect(internalView, &NativeWebViewInternal::loadFinish, this, &NativeWebView::loadFinish);
    connect(internalView, &NativeWebViewInternal::loadError, this, &NativeWebView::loadError);
    connect(internalView, &NativeWebViewInternal::urlChanged, this, &NativeWebView::urlChanged);
}

void NativeWebView::load(const QString& url)
{
    internalView->load(url);
}

void NativeWebView::translate(const QString& url, const QString& sourceLanguage, const QString& targetLanguage)
{
    internalView->load(translationUrl(url, sourceLanguage, targetLanguage));
}

QString NativeWebView::translationUrl(const QString& url, const QString& sourceLanguage,
                                      const QString& targetLanguage)
{
    // For "page", "en" and "de" the result ends in "/translate?hl=de&u=page&sl=en&tl=de".
    return QString::fromLatin1(MakerAddresses::translationService) + "/translate?hl=" + targetLanguage + "&u=" + url
        + "&sl=" + sourceLanguage + "&tl=" + targetLanguage;
}

} // namespace QMWidgets
