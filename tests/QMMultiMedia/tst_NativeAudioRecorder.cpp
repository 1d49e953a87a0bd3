/*
 * Pins down a NativeAudioRecorder that keeps its settings and output location but records nothing.
 * Whatever slots are called, the state stays 0, no file appears and finished() is not emitted. The
 * tests cover the starting values, the copying of settings in and out, and a full round of start,
 * suspend, resume and stop.
 */
#include <QMMultiMedia/NativeAudioRecorder.h>

#include <QtTest>

using QMMultiMedia::AudioEncodingSettings;
using QMMultiMedia::NativeAudioRecorder;

class tst_NativeAudioRecorder : public QObject
{
    Q_OBJECT
private slots:
    void newRecorderDefaults();
    void settingsAreCopiedWhole();
    void startOnlyRemembersTheLocation();
};

void tst_NativeAudioRecorder::newRecorderDefaults()
{
    NativeAudioRecorder recorder;
    const AudioEncodingSettings s = recorder.encodingSettings();
    QCOMPARE(s.codec, QString("WAV"));
    QCOMPARE(s.sampleRate, 44100);
    QCOMPARE(s.channelCount, 2);
    QCOMPARE(s.sampleSize, 16);
    QCOMPARE(s.bitRate, 128000);
    QCOMPARE(s.quality, 3);
    QVERIFY(recorder.outputLocation().isEmpty());
    QCOMPARE(recorder.state(), 0);
    QCOMPARE(recorder.duration(), qint64(0));
    // The input lists are static and empty, so a caller must cope with having no device to offer.
    QVERIFY(NativeAudioRecorder::availableInputs().isEmpty());
    QVERIFY(NativeAudioRecorder::defaultInput().isEmpty());
}

void tst_NativeAudioRecorder::settingsAreCopiedWhole()
{
    NativeAudioRecorder recorder;
    AudioEncodingSettings s;
    s.codec = "MP3";
    s.sampleRate = 22050;
    s.channelCount = 1;
    s.sampleSize = 8;
    s.bitRate = 64000;
    s.quality = 5;
    recorder.setEncodingSettings(s);
    // Changing the caller's struct after the call must not reach the recorder, which has to hold a
    // copy of its own.
    s.codec = "changed afterwards";
    const AudioEncodingSettings back = recorder.encodingSettings();
    QCOMPARE(back.codec, QString("MP3"));
    QCOMPARE(back.sampleRate, 22050);
    QCOMPARE(back.channelCount, 1);
    QCOMPARE(back.sampleSize, 8);
    QCOMPARE(back.bitRate, 64000);
    QCOMPARE(back.quality, 5);
    recorder.setOutputLocation("/tmp/elsewhere.wav");
    QCOMPARE(recorder.outputLocation(), QString("/tmp/elsewhere.wav"));
}

void tst_NativeAudioRecorder::startOnlyRemembersTheLocation()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("take one.wav");
    NativeAudioRecorder recorder;
    QSignalSpy finished(&recorder, SIGNAL(finished()));
    recorder.setInput("anything");
    // An input name that matches no device must not keep the start from storing the path.
    recorder.slotStart(path);
    QCOMPARE(recorder.outputLocation(), path);
    recorder.slotSuspend();
    recorder.slotResume();
    recorder.slotStop();
    // Starting without a path keeps the location from the earlier start instead of clearing it.
    recorder.slotStart();
    QCOMPARE(recorder.outputLocation(), path);
    // Lets queued events run first, so a late signal or file would still be noticed by the checks
    // below.
    QCoreApplication::processEvents();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(recorder.state(), 0);
}

QTEST_GUILESS_MAIN(tst_NativeAudioRecorder)
#include "tst_NativeAudioRecorder.moc"
