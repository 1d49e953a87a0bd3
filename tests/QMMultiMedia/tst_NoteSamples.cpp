// The note samples the build synthesises, listened to through Qt's decoder
// as the program plays them: every file of the sample list there, of the
// agreed format and length, sounding at once and ending in silence, in tune,
// evenly loud with room for a full chord, and each instrument with its own
// character.

#include "SoundMeasures.h"

#include <QFileInfo>
#include <QHash>
#include <QtTest>

#include <algorithm>

namespace {

QString samplePath(const QString& fileName)
{
    return QStringLiteral(STRUMVALE_RESOURCES_DIR) + "/" + fileName;
}

// Loudness and peak per file, filled by the file test and reused by the level
// test so that each file is decoded once per run.
struct Level
{
    double loudness = 0;
    double peak = 0;
};
QHash<QString, Level>& levelCache()
{
    static QHash<QString, Level> cache;
    return cache;
}

enum class Measure {
    RingBrightness,   // share of energy above 2 kHz from 0.15 s to 1 s
    AttackBrightness, // the same over the first 0.15 s
};

double measure(Measure m, const sound::Decoded& s)
{
    switch (m) {
    case Measure::RingBrightness:
        return sound::energyShare(s, 0.15, 1.0, 2000);
    case Measure::AttackBrightness:
        return sound::energyShare(s, 0, 0.15, 2000);
    }
    return 0;
}

} // namespace

class tst_NoteSamples : public QObject
{
    Q_OBJECT

    std::vector<sound::SampleSet> m_sets;

private slots:
    void initTestCase()
    {
        QString error;
        m_sets = sound::readSampleList(QStringLiteral(STRUMVALE_SAMPLE_LIST), &error);
        QVERIFY2(!m_sets.empty(), qPrintable(error));
    }

    // What the chord pages and boards play must be in the list, at 440 Hz.
    void coversWhatThePagesPlay_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("lowest");
        QTest::addColumn<QString>("highest");
        QTest::newRow("banjo page") << "banjo" << "Cd3" << "Cd6";
        QTest::newRow("banjo board") << "banjo" << "D3" << "Cd6";
    }

    void coversWhatThePagesPlay()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, lowest);
        QFETCH(QString, highest);
        for (int midi = sound::midiOf(lowest); midi <= sound::midiOf(highest); ++midi) {
            const bool listed = std::any_of(m_sets.begin(), m_sets.end(), [&](const sound::SampleSet& set) {
                return set.prefix == prefix && set.a4 == 440 && set.lowest <= midi && midi <= set.highest;
            });
            QVERIFY2(listed, qPrintable(prefix + " " + sound::noteFileName(midi)));
        }
        // The banjo's lowest string is tuned no lower than C#3; nothing is
        // made below it.
        QVERIFY(!QFileInfo::exists(samplePath("banjo_440_C3.mp3")));
    }

    void everyFile_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const sound::SampleSet& set : m_sets)
            for (int midi = set.lowest; midi <= set.highest; ++midi)
                QTest::newRow(qPrintable(set.fileName(midi))) << set.fileName(midi);
    }

    void everyFile()
    {
        QFETCH(QString, fileName);
        const sound::Decoded s = sound::decode(samplePath(fileName));
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(s.channels, 1);
        QCOMPARE(s.rate, 44100);
        QVERIFY2(s.seconds() >= 1.5 && s.seconds() <= 3.0, qPrintable(QString::number(s.seconds())));

        const double top = sound::peak(s);
        QVERIFY2(top > 0.05, qPrintable(QString("peak %1").arg(top)));
        // The tone starts with the file: no lead-in, no encoder delay.
        const double onset = sound::onsetMs(s);
        QVERIFY2(onset <= 3.0, qPrintable(QString("onset %1 ms").arg(onset)));
        // ...yet without a click: it rises from silence...
        QVERIFY2(sound::peak(s, 0, 5.0 / s.rate) < 0.1 * top,
                 qPrintable(QString("starts at %1").arg(sound::peak(s, 0, 5.0 / s.rate))));
        // ...and fades to silence before the file ends.
        const double end = sound::peak(s, s.seconds() - 0.005);
        QVERIFY2(end < std::min(0.005, 0.02 * top), qPrintable(QString("ends at %1").arg(end)));

        levelCache().insert(fileName, {sound::weightedLoudness(s), top});
    }

    // The notes of an instrument are equally loud, and the loudest peaks of
    // a full chord summed stay below full scale, whichever notes it holds.
    void evenLevels_data()
    {
        QTest::addColumn<int>("set");
        for (size_t i = 0; i < m_sets.size(); ++i)
            QTest::newRow(qPrintable(m_sets[i].prefix + "_" + QString::number(m_sets[i].a4))) << int(i);
    }

    void evenLevels()
    {
        QFETCH(int, set);
        const sound::SampleSet& samples = m_sets[size_t(set)];
        std::vector<double> loudness, peaks;
        QStringList names;
        for (int midi = samples.lowest; midi <= samples.highest; ++midi) {
            const QString fileName = samples.fileName(midi);
            if (!levelCache().contains(fileName)) {
                const sound::Decoded s = sound::decode(samplePath(fileName));
                QVERIFY2(s.error.isEmpty(), qPrintable(fileName + ": " + s.error));
                levelCache().insert(fileName, {sound::weightedLoudness(s), sound::peak(s)});
            }
            loudness.push_back(levelCache()[fileName].loudness);
            peaks.push_back(levelCache()[fileName].peak);
            names << fileName;
        }
        std::vector<double> sorted = loudness;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        for (size_t i = 0; i < loudness.size(); ++i) {
            const double db = sound::decibels(loudness[i] / median);
            QVERIFY2(std::fabs(db) <= 1.0, qPrintable(QString("%1 is %2 dB from the others").arg(names[int(i)]).arg(db)));
        }
        std::sort(peaks.rbegin(), peaks.rend());
        double chord = 0;
        for (int i = 0; i < samples.together && i < int(peaks.size()); ++i)
            chord += peaks[size_t(i)];
        QVERIFY2(chord < 1.0, qPrintable(QString("a full chord may reach %1").arg(chord)));
    }

    // The first partial within a cent of the equal-tempered pitch, measured
    // over the whole note; the coarse period first, so that a note an octave
    // off cannot pass on one of its partials.
    void soundsItsNote_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<double>("frequency");
        QTest::newRow("banjo A3") << "banjo_440_A3.mp3" << 220.0;
        QTest::newRow("banjo D4") << "banjo_440_D4.mp3" << 293.6648;
        QTest::newRow("banjo G4") << "banjo_440_G4.mp3" << 391.9954;
        QTest::newRow("banjo lowest C#3") << "banjo_440_Cd3.mp3" << 138.5913;
        QTest::newRow("banjo highest C#6") << "banjo_440_Cd6.mp3" << 1108.7305;
    }

    void soundsItsNote()
    {
        QFETCH(QString, fileName);
        QFETCH(double, frequency);
        const sound::Decoded s = sound::decode(samplePath(fileName));
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));

        const double coarse = sound::coarsePitch(s, 0.2);
        QVERIFY2(std::fabs(sound::cents(coarse, frequency)) < 50,
                 qPrintable(QString("period says %1 Hz, expected %2 Hz").arg(coarse).arg(frequency)));
        const double fine = sound::partialFrequency(s, frequency, 0.05, s.seconds() - 0.3);
        const double off = sound::cents(fine, frequency);
        QVERIFY2(std::fabs(off) < 1.0,
                 qPrintable(QString("%1 Hz is %2 cents from %3 Hz").arg(fine, 0, 'f', 4).arg(off).arg(frequency)));
    }

    // Each voice sounds like its instrument, measured as a spectrum analyser
    // or a level meter would show it.
    void character_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("what");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // A banjo's head keeps the ring bright and twangy: at least twice the
        // share above 2 kHz that a mellow synthetic string had (3 to 5 %),
        // and an attack at least as bright as that string's (16 to 29 %).
        struct Banjo
        {
            const char* note;
            double mellowRing, mellowAttack;
        };
        for (const Banjo& b : {Banjo{"B3", 0.037, 0.270}, Banjo{"C4", 0.050, 0.296}, Banjo{"D4", 0.052, 0.289},
                               Banjo{"E4", 0.024, 0.162}, Banjo{"G4", 0.045, 0.211}, Banjo{"A4", 0.034, 0.159}}) {
            const QString file = QString("banjo_440_%1.mp3").arg(b.note);
            QTest::addRow("banjo %s rings bright", b.note)
                << file << int(Measure::RingBrightness) << 2 * b.mellowRing << 1.0;
            QTest::addRow("banjo %s attacks bright", b.note)
                << file << int(Measure::AttackBrightness) << b.mellowAttack << 1.0;
        }
    }

    void character()
    {
        QFETCH(QString, fileName);
        QFETCH(int, what);
        QFETCH(double, low);
        QFETCH(double, high);
        const sound::Decoded s = sound::decode(samplePath(fileName));
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        const double value = measure(Measure(what), s);
        QVERIFY2(value >= low && value <= high,
                 qPrintable(QString("%1, expected %2 to %3").arg(value).arg(low).arg(high)));
    }
};

QTEST_GUILESS_MAIN(tst_NoteSamples)
#include "tst_NoteSamples.moc"
