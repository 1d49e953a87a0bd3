#include <QMWidgets/EarlyStart.h>

#include <QFontDatabase>
#include <QProcess>
#include <QtTest>

#include <cstring>

using QMWidgets::EarlyStart;

// Run as a child by the test below: starts the font configuration's thread
// and ends at once, as a program does whose start fails right away.
static const char kQuitAtOnce[] = "--start-fonts-and-quit";

class tst_EarlyStart : public QObject
{
    Q_OBJECT

private slots:
    void openGlDeclinedUnlessTheUserChose_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("nothing chosen") << false << QByteArray() << QByteArray("none");
        QTest::newRow("user chose GLX") << true << QByteArray("xcb_glx") << QByteArray("xcb_glx");
        QTest::newRow("user chose EGL") << true << QByteArray("xcb_egl") << QByteArray("xcb_egl");
        // Set but empty is still the user's word: Qt's default applies.
        QTest::newRow("set empty") << true << QByteArray() << QByteArray();
    }

    void openGlDeclinedUnlessTheUserChose()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        const QByteArray saved = qgetenv("QT_XCB_GL_INTEGRATION");
        const bool wasSet = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
        if (set)
            qputenv("QT_XCB_GL_INTEGRATION", value);
        else
            qunsetenv("QT_XCB_GL_INTEGRATION");

        EarlyStart::declineOpenGl();
        QVERIFY(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), expected);

        if (wasSet)
            qputenv("QT_XCB_GL_INTEGRATION", saved);
        else
            qunsetenv("QT_XCB_GL_INTEGRATION");
    }

    // Qt reads the same configuration while or after the thread loads it.
    void fontsWorkAfterTheConfigurationIsLoadedAhead()
    {
        EarlyStart::loadFontConfigurationAhead();
        EarlyStart::loadFontConfigurationAhead();
        QVERIFY(!QFontDatabase().families().isEmpty());
        QFont font(QFontDatabase().families().first(), 14);
        QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("Strumvale")) > 0);
    }

    // A program that ends while the thread may still be loading ends
    // cleanly: the thread is waited for, not torn down.
    void programEndingAtOnceEndsCleanly()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(kQuitAtOnce) });
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kQuitAtOnce) == 0) {
        EarlyStart::loadFontConfigurationAhead();
        return 0;
    }
    QApplication app(argc, argv);
    tst_EarlyStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EarlyStart.moc"
