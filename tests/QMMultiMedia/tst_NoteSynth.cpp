// The note synthesiser the build runs: a note or voice it does not know
// fails instead of making a silent or mistuned file, the same note always
// comes out the same, and the concert pitch moves the tuning.

#include "SoundMeasures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// exitCode stays -1 unless the program ended by itself, so a check for a code above 0 tells a
// deliberate refusal from a crash or a hang.
struct Run
{
    int exitCode = -1;
    QString errors;
};

// Blocks until the synthesiser ends, for at most 30 seconds. A program that cannot be started
// takes the early return too, since waitForFinished() is false for it as well.
Run notesynth(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(STRUMVALE_NOTESYNTH), arguments);
    Run run;
    if (!process.waitForFinished(30000)) {
        // kill() does not wait; the second wait lets the process end before its QProcess is
        // destroyed.
        process.kill();
        process.waitForFinished();
        run.errors = "did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

class tst_NoteSynth : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString out(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void refusesWhatItDoesNotKnow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // A bare name; refusesWhatItDoesNotKnow() turns it into a path in the temporary directory.
        const QString mp3 = "refused.mp3";
        QTest::newRow("no such letter") << QStringList{"banjo", "H4", mp3};
        // The d after a letter marks a sharp, as in Cd4 for C#4; E sharp would be a second name
        // for F.
        QTest::newRow("E sharp is no file name") << QStringList{"banjo", "Ed4", mp3};
        QTest::newRow("B sharp is no file name") << QStringList{"banjo", "Bd3", mp3};
        QTest::newRow("flats are folded onto sharps") << QStringList{"banjo", "Db4", mp3};
        QTest::newRow("lower-case letter") << QStringList{"banjo", "c4", mp3};
        QTest::newRow("no octave") << QStringList{"banjo", "A", mp3};
        QTest::newRow("two octave digits") << QStringList{"banjo", "A44", mp3};
        QTest::newRow("octave out of range") << QStringList{"piano", "C9", mp3};
        QTest::newRow("empty note") << QStringList{"banjo", "", mp3};
        QTest::newRow("unknown voice") << QStringList{"harp", "A4", mp3};
        QTest::newRow("concert pitch not a number") << QStringList{"--a4", "high", "banjo", "A4", mp3};
        QTest::newRow("concert pitch out of range") << QStringList{"--a4", "4400", "banjo", "A4", mp3};
        QTest::newRow("an option it does not know") << QStringList{"--loud", "banjo", "A4", mp3};
        // The last argument is the note here, so no path is put in and the program really gets
        // only two arguments.
        QTest::newRow("missing output") << QStringList{"banjo", "A4"};
    }

    void refusesWhatItDoesNotKnow()
    {
        QFETCH(QStringList, arguments);
        if (arguments.last().endsWith(".mp3"))
            arguments.last() = out(arguments.last());
        const Run run = notesynth(arguments);
        QVERIFY2(run.exitCode > 0, qPrintable(QString::number(run.exitCode) + " " + run.errors));
        QVERIFY(!run.errors.isEmpty());
        // The rows share this name and directory, so a file left by one row would fail the later
        // rows as well.
        QVERIFY(!QFile::exists(out("refused.mp3")));
    }

    void sameNoteSameFile_data()
    {
        QTest::addColumn<QString>("voice");
        QString error;
        const std::vector<sound::SampleSet> sets =
            sound::readSampleList(QStringLiteral(STRUMVALE_SAMPLE_LIST), &error);
        QVERIFY2(!sets.empty(), qPrintable(error));
        for (const sound::SampleSet& set : sets)
            QTest::newRow(qPrintable(set.voice)) << set.voice;
    }

    void sameNoteSameFile()
    {
        QFETCH(QString, voice);
        QByteArray made[2];
        for (QByteArray& bytes : made) {
            const QString path = out(voice + ".mp3");
            // Without this the second round could read the first round's file and compare it with
            // itself. Both rounds write to one path, so a differing name cannot explain a
            // difference.
            QFile::remove(path);
            const Run run = notesynth({voice, "A4", path});
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            bytes = file.readAll();
        }
        // Two empty files would be equal too.
        QVERIFY(made[0].size() > 10000);
        QVERIFY(made[0] == made[1]);
    }

    // The tuners play reference tones at concert pitches from 415 to 460 Hz.
    void concertPitchMovesTheTuning_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("a4");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("frequency");
        // The expected values scale with the concert pitch: A2 lies two octaves below A4, so 415 /
        // 4 = 103.75; E1 is 41.2034 Hz at 440, so 41.2034 * 432 / 440 = 40.4543.
        QTest::newRow("guitar A2 at 415") << "guitar" << "415" << "A2" << 103.75;
        QTest::newRow("violin A4 at 460") << "violin" << "460" << "A4" << 460.0;
        QTest::newRow("bass E1 at 432") << "bass" << "432" << "E1" << 40.4543;
    }

    void concertPitchMovesTheTuning()
    {
        QFETCH(QString, voice);
        QFETCH(QString, a4);
        QFETCH(QString, note);
        QFETCH(double, frequency);
        const QString path = out(voice + a4 + ".wav");
        const Run run = notesynth({"--a4", a4, voice, note, path});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const sound::Decoded s = sound::decode(path);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        // The window leaves out the first 50 ms and the last 0.3 s. A run that ignored --a4 would
        // be about 101 cents off at 415, 77 at 460 and 32 at 432, far beyond the one cent allowed.
        const double f = sound::partialFrequency(s, frequency, 0.05, s.seconds() - 0.3);
        QVERIFY2(std::fabs(sound::cents(f, frequency)) < 1.0,
                 qPrintable(QString("%1 Hz, expected %2 Hz").arg(f, 0, 'f', 4).arg(frequency)));
    }
};

QTEST_GUILESS_MAIN(tst_NoteSynth)
#include "tst_NoteSynth.moc"
