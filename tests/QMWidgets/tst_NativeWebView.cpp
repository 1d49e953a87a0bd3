// NativeWebView: the translation request joins its parts unencoded on the
// translation service's host, this build's view loads nothing and keeps its
// placeholder, and an engine's reports reach the facade's signals.

#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/NativeWebView.h>
#include <QMWidgets/NativeWebViewInternal.h>

#include <QSignalSpy>
#include <QtTest>

using QMWidgets::NativeWebView;
using QMWidgets::NativeWebViewInternal;

class tst_NativeWebView : public QObject
{
    Q_OBJECT
private slots:
    void translationUrl_data();
    void translationUrl();
    void loadingChangesNothing();
    void reportsReachTheFacade();
};

void tst_NativeWebView::translationUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("request");
    // The target language goes in twice, as hl and as tl, and the source once, as sl: "de" to "en"
    // gives hl=en, sl=de, tl=en.
    QTest::newRow("plain") << "p" << "de" << "en" << "/translate?hl=en&u=p&sl=de&tl=en";
    QTest::newRow("query and umlaut stay as they are")
        << "http://page.example.com/a b?x=1&y=ü" << "ru" << "de"
        << "/translate?hl=de&u=http://page.example.com/a b?x=1&y=ü&sl=ru&tl=de";
    // Empty parts leave their keys in place with nothing after the equals sign.
    QTest::newRow("empty parts") << "" << "" << "" << "/translate?hl=&u=&sl=&tl=";
}

void tst_NativeWebView::translationUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, request);
    const QString made = NativeWebView::translationUrl(url, source, target);
    // The table holds only what follows the host, so its rows stay right if the service's address
    // changes.
    QCOMPARE(made, QString::fromLatin1(QMWidgets::MakerAddresses::translationService) + request);
    QVERIFY(made.startsWith("http://"));
    QVERIFY(made.contains(".example."));
}

void tst_NativeWebView::loadingChangesNothing()
{
    NativeWebView view(nullptr);
    auto* internal = view.findChild<NativeWebViewInternal*>();
    QVERIFY(internal);
    // Taken before any loading, to be compared with the text afterwards.
    const QString placeholder = internal->text();
    QCOMPARE(placeholder, QString("<CENTER><H1>TODO: IMPLEMENT!!!!</H1><CENTER>"));
    QSignalSpy start(&view, &NativeWebView::loadStart);
    QSignalSpy finish(&view, &NativeWebView::loadFinish);
    QSignalSpy error(&view, &NativeWebView::loadError);
    QSignalSpy changed(&view, &NativeWebView::urlChanged);
    view.load("http://page.example.com/");
    view.translate("http://page.example.com/", "de", "en");
    // Delivers what was posted to the event loop, so the zero below covers queued reports as well
    // as direct ones.
    QCoreApplication::processEvents();
    QCOMPARE(internal->text(), placeholder);
    // Counts cannot be negative, so a sum of zero means that none of the four signals came.
    QCOMPARE(start.count() + finish.count() + error.count() + changed.count(), 0);
}

void tst_NativeWebView::reportsReachTheFacade()
{
    NativeWebView view(nullptr);
    auto* internal = view.findChild<NativeWebViewInternal*>();
    // One list for all four signals, so their order is checked along with their arguments.
    QStringList seen;
    connect(&view, &NativeWebView::loadStart, [&](QString u, QString h) { seen << "start " + u + " " + h; });
    connect(&view, &NativeWebView::loadFinish, [&](QString u, QString h) { seen << "finish " + u + " " + h; });
    connect(&view, &NativeWebView::loadError, [&] { seen << "error"; });
    connect(&view, &NativeWebView::urlChanged, [&](QString u) { seen << "url " + u; });
    // The slots are called by name, in place of an engine. invokeMethod returns false when no slot
    // has that name and those argument types, so a renamed slot fails here. Within one thread the
    // call is direct, and the list is complete when it is compared.
    QVERIFY(QMetaObject::invokeMethod(internal, "slotUrlChanged", Q_ARG(QString, "u1")));
    QVERIFY(QMetaObject::invokeMethod(internal, "slotLoadStart", Q_ARG(QString, "u1"), Q_ARG(QString, "<p>")));
    QVERIFY(QMetaObject::invokeMethod(internal, "slotLoadError"));
    // Another address and text than at the start, so values kept from the earlier report would
    // show.
    QVERIFY(QMetaObject::invokeMethod(internal, "slotLoadFinish", Q_ARG(QString, "u2"), Q_ARG(QString, "<b>")));
    QCOMPARE(seen, (QStringList{ "url u1", "start u1 <p>", "error", "finish u2 <b>" }));
}

QTEST_MAIN(tst_NativeWebView)
#include "tst_NativeWebView.moc"
