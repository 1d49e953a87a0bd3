// The user hears once, and why, that nothing can be heard: from the engine
// when no sound device plays, and from the platform when the sound module is
// missing; and the window goes on playing while the notice is up. This
// program loads its sound code later, as the application does.

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/SoundNotice.h>
#include <QMMultiMedia/SoundPlatform.h>
#include <QMWidgets/MMessageBox.h>

#include "WavFixture.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using QMMultiMedia::SoundNotice;

class tst_SoundNotice : public QObject
{
    Q_OBJECT
private slots:
    // A notice comes while the user plays, and stays until it is read: the
    // window's play button goes on sounding beside it, press after press.
    // Clicked as the window system delivers clicks, where a box that held
    // the window would take them.
    void pressesSoundWhileANoticeIsUp_data()
    {
        QTest::addColumn<bool>("missing"); // else: sound unavailable
        QTest::newRow("a sound file missing or damaged") << true;
        QTest::newRow("sound unavailable") << false;
    }

    void pressesSoundWhileANoticeIsUp()
    {
        QFETCH(bool, missing);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString note = dir.filePath(QStringLiteral("note.wav"));
        QVERIFY(wav::writeSquare(note, 4410));
        QWidget window;
        window.resize(300, 200);
        auto* play = new QPushButton(QStringLiteral("Play"), &window);
        play->setGeometry(100, 80, 100, 40);
        connect(play, &QPushButton::clicked, [note] { QMMultiMedia::AudioPoolPlayer::instance()->play(note); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &window);

        SoundNotice::tellTheUser();
        SoundNotice* notice = SoundNotice::instance();
        if (missing) {
            // As reportMissing() tells it the first time in a process (which
            // missingSoundNamedOnce() is about).
            emit notice->soundMissing(SoundNotice::missingMessage(dir.filePath(QStringLiteral("banjo_440_G3.mp3"))));
        } else {
            notice->withdraw();
            notice->report(QStringLiteral("PulseAudio: the sound server closed the connection"));
        }
        const auto box = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMWidgets::MMessageBox*>(w) && w->isVisible())
                    return w;
            return static_cast<QWidget*>(nullptr);
        };
        QTRY_VERIFY(box());

        QSignalSpy asked(QMMultiMedia::AudioPoolPlayer::instance(), &QMMultiMedia::AudioPoolPlayer::playRequested);
        for (int press = 0; press < 6; ++press) {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, play->geometry().center());
            QTest::qWait(50);
        }
        QCOMPARE(asked.count(), 6);
        // The notice is still there to be read.
        QVERIFY(box());
        box()->close();
        notice->withdraw();
    }

    void reportGoesOutOnceWithItsReason()
    {
        SoundNotice* notice = SoundNotice::instance();
        QSignalSpy told(notice, &SoundNotice::soundUnavailable);
        SoundNotice::tellTheUser();
        SoundNotice::tellTheUser();
        notice->report(QStringLiteral("PulseAudio: no sound server; ALSA: No such file or directory"));
        notice->report(QStringLiteral("ALSA: it took no sound for a second"));
        QCOMPARE(told.count(), 1);
        const QString text = told.at(0).at(0).toString();
        QVERIFY(text.startsWith(QStringLiteral("Sound is unavailable")));
        QVERIFY(text.contains(QStringLiteral("PulseAudio: no sound server; ALSA: No such file or directory")));
        // One box, which does not hold the program up.
        QTRY_COMPARE(QApplication::topLevelWidgets().count(), 1);
        auto* box = qobject_cast<QMWidgets::MMessageBox*>(QApplication::topLevelWidgets().first());
        QVERIFY(box);
        QVERIFY(box->isVisible());
        box->close();
    }

    void toldAgainOnlyAfterSoundReturned()
    {
        // Sound came back: the notice is taken back, its box closed, and a
        // later loss is told again.
        SoundNotice* notice = SoundNotice::instance();
        QSignalSpy told(notice, &SoundNotice::soundUnavailable);
        QSignalSpy back(notice, &SoundNotice::soundAvailable);
        notice->withdraw();
        notice->withdraw();
        QCOMPARE(back.count(), 1);
        notice->report(QStringLiteral("PulseAudio: the sound server closed the connection"));
        QCOMPARE(told.count(), 1);
        const auto visibleBoxes = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += qobject_cast<QMWidgets::MMessageBox*>(w) && w->isVisible() ? 1 : 0;
            return n;
        };
        QTRY_COMPARE(visibleBoxes(), 1);
        notice->withdraw();
        QCOMPARE(back.count(), 2);
        QTRY_COMPARE(visibleBoxes(), 0);
    }

    void missingSoundNamedOnce()
    {
        // The first sound that cannot be played is named to the user; the
        // rest of the session's only go to the console.
        SoundNotice* notice = SoundNotice::instance();
        QSignalSpy missing(notice, &SoundNotice::soundMissing);
        notice->reportMissing(QStringLiteral("/somewhere/Resources/banjo_440_G3.mp3"));
        notice->reportMissing(QStringLiteral("/somewhere/Resources/banjo_440_G3.mp3"));
        notice->reportMissing(QStringLiteral("/somewhere/Resources/tick.wav"));
        QCOMPARE(missing.count(), 1);
        QVERIFY(missing.at(0).at(0).toString().contains(QStringLiteral("\"banjo_440_G3.mp3\"")));
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
    }

    void missingModuleIsToldOnce()
    {
        // A copy of this program where no sound module lies beside it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("bin/tst_SoundNotice"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(copy, {QStringLiteral("--play-without-module")});
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("told 1:")) && out.contains(QStringLiteral("libStrumvaleSound.so")),
                 qPrintable(out));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--play-without-module"))) {
        // Two sounds, as two presses would ask: the user hears of it once.
        int told = 0;
        QString text;
        QObject::connect(SoundNotice::instance(), &SoundNotice::soundUnavailable, [&](const QString& t) {
            ++told;
            text = t;
        });
        QMMultiMedia::AudioPoolPlayer::instance()->play(QStringLiteral("a.wav"));
        QMMultiMedia::AudioPoolPlayer::instance()->play(QStringLiteral("b.wav"));
        QTest::qWait(500);
        std::printf("told %d: %s\n", told, qPrintable(text));
        return 0;
    }
    tst_SoundNotice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SoundNotice.moc"
