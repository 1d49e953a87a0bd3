// The note samples the build synthesises, listened to through Qt's decoder
// as the program plays them: every file of the sample list there, of the
// agreed format and length, sounding at once and ending in silence, in tune,
// evenly loud with peaks below full scale, every instrument as loud as the
// others, and each instrument with its own character.

#include "SoundMeasures.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QtTest>

#include <algorithm>
#include <iterator>

namespace {

QString samplePath(const QString& fileName)
{
    return QStringLiteral(STRUMVALE_RESOURCES_DIR) + "/" + fileName;
}

using sound::Level;

struct Meter
{
    const char* name;
    double Level::*value;
};
const Meter kMeters[] = {{"plain level over the first half second", &Level::plainHalf},
                            {"plain level over the first second", &Level::plain},
                            {"loudness over the first second", &Level::loudness}};

enum class Measure {
    RingBrightness,     // share of energy above 2 kHz from 0.15 s to 1 s
    AttackBrightness,   // the same over the first 0.15 s
    DecaySeconds,       // time to fall by 60 dB, over the whole note
    LateOverEarlyDecay, // decay time after 1 s over that of the first 0.4 s
    LevelChangeDb,      // level at 1.2 to 1.5 s against 0.3 to 0.6 s
    BeatDepthDb,        // swing of the first partial's level about its decay
    SecondPartialCents, // the second partial against twice the first
    BelowNoteShare,     // share of energy below 0.8 times the note
};

double noteFrequency(const QString& fileName)
{
    const QString note = fileName.section('_', 2).section('.', 0, 0);
    return 440 * std::pow(2.0, (sound::midiOf(note) - 69) / 12.0);
}

double measure(Measure m, const sound::Decoded& s, double f0)
{
    const double end = s.seconds();
    switch (m) {
    case Measure::RingBrightness:
        return sound::energyShare(s, 0.15, 1.0, 2000);
    case Measure::AttackBrightness:
        return sound::energyShare(s, 0, 0.15, 2000);
    case Measure::DecaySeconds:
        return sound::decaySeconds(s, 0.1, end - 0.5);
    case Measure::LateOverEarlyDecay:
        return sound::decaySeconds(s, 1.0, end - 0.45) / sound::decaySeconds(s, 0.05, 0.4);
    case Measure::LevelChangeDb:
        return sound::decibels(sound::rms(s, 1.2, 1.5) / sound::rms(s, 0.3, 0.6));
    case Measure::BeatDepthDb:
        return sound::beatDepth(s, f0, 0.05, 1.2);
    case Measure::SecondPartialCents: {
        const double first = sound::partialFrequency(s, f0, 0.05, end - 0.3);
        return sound::cents(sound::partialFrequency(s, 2 * first, 0.05, end - 0.3), 2 * first);
    }
    case Measure::BelowNoteShare:
        return sound::energyShare(s, 0, 1.0, 0.8 * f0, true);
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
        QTest::newRow("banjo board") << "banjo" << "D3" << "C6";
        QTest::newRow("guitar page and board") << "guitar" << "E2" << "D6";
        QTest::newRow("balalaika page and board") << "balalaika" << "E4" << "E6";
        QTest::newRow("mandolin page and board") << "mandolin" << "G3" << "A6";
        QTest::newRow("ukulele page and board") << "ukulele" << "C4" << "D6";
        QTest::newRow("bass pages and board") << "bass" << "B0" << "Dd4";
        QTest::newRow("piano page and keyboard") << "piano" << "A0" << "C8";
        QTest::newRow("violin board") << "violin" << "G3" << "B5";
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

        // Not silent: every note sounds at the instruments' one level, at
        // which even a bowed note, whose peaks stand least above its level,
        // peaks above -20 dBFS.
        const double top = sound::peak(s);
        QVERIFY2(top > 0.1, qPrintable(QString("peak %1").arg(top)));
        // The tone starts with the file: no lead-in, no encoder delay.
        const double onset = sound::onsetMs(s);
        QVERIFY2(onset <= 3.0, qPrintable(QString("onset %1 ms").arg(onset)));
        // ...yet without a click: it rises from silence rather than starting
        // in the middle of a wave (the encoder's noise around the attack is
        // all that is left at the first sample).
        QVERIFY2(std::fabs(s.samples[0]) < 0.1 * top, qPrintable(QString("starts at %1").arg(s.samples[0])));
        // ...and fades to silence before the file ends.
        const double end = sound::peak(s, s.seconds() - 0.005);
        QVERIFY2(end < std::min(0.005, 0.02 * top), qPrintable(QString("ends at %1").arg(end)));

        sound::levelCache().insert(samplePath(fileName), sound::levelOf(s));
    }

    // The notes of an instrument are equally loud, within 3 dB of each other
    // by a level meter and by a loudness meter, and even the loudest peak
    // stays below full scale with room for the decoder's ringing. A chord's
    // notes together are kept below it by the player's mix.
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
        std::vector<Level> levels;
        QStringList names;
        for (int midi = samples.lowest; midi <= samples.highest; ++midi) {
            Level level;
            QString error;
            QVERIFY2(sound::cachedLevel(samplePath(samples.fileName(midi)), &level, &error), qPrintable(error));
            levels.push_back(level);
            names << samples.fileName(midi);
        }
        for (const Meter& m : kMeters) {
            QMap<QString, double> byFile;
            for (size_t i = 0; i < levels.size(); ++i)
                byFile.insert(names[int(i)], levels[i].*m.value);
            const sound::Spread spread = sound::spreadOf(byFile);
            QVERIFY2(spread.db <= 3.0, qPrintable(QString("by %1, %2 is %3 dB louder than %4")
                                                      .arg(m.name, spread.loudest)
                                                      .arg(spread.db, 0, 'f', 1)
                                                      .arg(spread.quietest)));
        }
        const auto loudest = std::max_element(levels.begin(), levels.end(),
                                              [](const Level& a, const Level& b) { return a.peak < b.peak; });
        QVERIFY2(loudest->peak < 0.9, qPrintable(QString("%1 peaks at %2 dBFS")
                                                     .arg(names[int(loudest - levels.begin())])
                                                     .arg(sound::decibels(loudest->peak), 0, 'f', 2)));
    }

    // Going from one instrument's page or board to another keeps the
    // volume: the instruments' typical notes (their medians) lie within
    // 2 dB of each other, by a level meter and by a loudness meter.
    void instrumentsEquallyLoud_data()
    {
        QTest::addColumn<int>("measure");
        for (size_t m = 0; m < std::size(kMeters); ++m)
            if (kMeters[m].value != &Level::plainHalf)
                QTest::newRow(kMeters[m].name) << int(m);
    }

    void instrumentsEquallyLoud()
    {
        QFETCH(int, measure);
        const Meter& m = kMeters[measure];
        QMap<QString, double> typical;
        for (const sound::SampleSet& set : m_sets) {
            std::vector<double> values;
            for (int midi = set.lowest; midi <= set.highest; ++midi) {
                Level level;
                QString error;
                QVERIFY2(sound::cachedLevel(samplePath(set.fileName(midi)), &level, &error), qPrintable(error));
                values.push_back(level.*m.value);
            }
            typical.insert(set.prefix, sound::median(values));
        }
        QVERIFY(typical.size() >= 8);
        const sound::Spread spread = sound::spreadOf(typical);
        QVERIFY2(spread.db <= 2.0, qPrintable(QString("the %1 is %2 dB louder than the %3")
                                                  .arg(spread.loudest)
                                                  .arg(spread.db, 0, 'f', 1)
                                                  .arg(spread.quietest)));
    }

    // The first partial within a cent of the equal-tempered pitch, measured
    // over the whole note (the average, for a vibrato or a pair of strings);
    // the coarse period first, so that a note an octave off cannot pass on
    // one of its partials. The extremes of every instrument are here.
    void soundsItsNote_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<double>("frequency");
        QTest::newRow("banjo A3") << "banjo_440_A3.mp3" << 220.0;
        QTest::newRow("banjo D4") << "banjo_440_D4.mp3" << 293.6648;
        QTest::newRow("banjo G4") << "banjo_440_G4.mp3" << 391.9954;
        QTest::newRow("banjo lowest C#3") << "banjo_440_Cd3.mp3" << 138.5913;
        QTest::newRow("banjo highest C#6") << "banjo_440_Cd6.mp3" << 1108.7305;
        QTest::newRow("piano lowest A0") << "piano_440_A0.mp3" << 27.5;
        QTest::newRow("piano A4") << "piano_440_A4.mp3" << 440.0;
        QTest::newRow("piano highest C8") << "piano_440_C8.mp3" << 4186.0090;
        QTest::newRow("bass lowest B0") << "bass_440_B0.mp3" << 30.8677;
        QTest::newRow("bass open E1") << "bass_440_E1.mp3" << 41.2034;
        QTest::newRow("bass D#4") << "bass_440_Dd4.mp3" << 311.1270;
        QTest::newRow("guitar open E2") << "guitar_440_E2.mp3" << 82.4069;
        QTest::newRow("guitar D6") << "guitar_440_D6.mp3" << 1174.6591;
        QTest::newRow("balalaika E4") << "balalaika_440_E4.mp3" << 329.6276;
        QTest::newRow("balalaika E6") << "balalaika_440_E6.mp3" << 1318.5102;
        QTest::newRow("mandolin G3") << "mandolin_440_G3.mp3" << 195.9977;
        QTest::newRow("mandolin A6") << "mandolin_440_A6.mp3" << 1760.0;
        QTest::newRow("ukulele C4") << "ukulele_440_C4.mp3" << 261.6256;
        QTest::newRow("ukulele D6") << "ukulele_440_D6.mp3" << 1174.6591;
        QTest::newRow("violin G3") << "violin_440_G3.mp3" << 195.9977;
        QTest::newRow("violin B5") << "violin_440_B5.mp3" << 987.7666;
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
        const double any = 1e9;
        QTest::newRow("guitar rings on for seconds") << "guitar_440_E2.mp3" << int(Measure::DecaySeconds) << 2.5 << any;
        QTest::newRow("guitar fades as plucked strings do")
            << "guitar_440_E4.mp3" << int(Measure::LevelChangeDb) << -any << -6.0;
        QTest::newRow("balalaika dies away in about a second")
            << "balalaika_440_A4.mp3" << int(Measure::DecaySeconds) << 0.8 << 1.6;
        QTest::newRow("balalaika is bright") << "balalaika_440_A4.mp3" << int(Measure::RingBrightness) << 0.15 << 1.0;
        QTest::newRow("mandolin course beats") << "mandolin_440_A5.mp3" << int(Measure::BeatDepthDb) << 10.0 << any;
        QTest::newRow("mandolin low course beats") << "mandolin_440_D4.mp3" << int(Measure::BeatDepthDb) << 3.0 << any;
        QTest::newRow("a single guitar string does not beat")
            << "guitar_440_A5.mp3" << int(Measure::BeatDepthDb) << 0.0 << 3.0;
        QTest::newRow("mandolin sustain is short") << "mandolin_440_D4.mp3" << int(Measure::DecaySeconds) << 0.5 << 1.8;
        QTest::newRow("ukulele is soft") << "ukulele_440_C4.mp3" << int(Measure::AttackBrightness) << 0.0 << 0.05;
        QTest::newRow("ukulele is short") << "ukulele_440_A4.mp3" << int(Measure::DecaySeconds) << 0.5 << 1.5;
        QTest::newRow("bass has no rumble below B0") << "bass_440_B0.mp3" << int(Measure::BelowNoteShare) << 0.0 << 0.01;
        QTest::newRow("bass has no rumble below E1") << "bass_440_E1.mp3" << int(Measure::BelowNoteShare) << 0.0 << 0.01;
        QTest::newRow("bass sustains") << "bass_440_E1.mp3" << int(Measure::DecaySeconds) << 3.0 << any;
        QTest::newRow("bass is round") << "bass_440_E2.mp3" << int(Measure::AttackBrightness) << 0.0 << 0.02;
        QTest::newRow("piano A0 partials stretch")
            << "piano_440_A0.mp3" << int(Measure::SecondPartialCents) << 0.5 << 5.0;
        QTest::newRow("piano A1 partials stretch")
            << "piano_440_A1.mp3" << int(Measure::SecondPartialCents) << 0.5 << 5.0;
        QTest::newRow("a guitar string's partials do not stretch")
            << "guitar_440_E2.mp3" << int(Measure::SecondPartialCents) << -0.2 << 0.2;
        QTest::newRow("piano C4 decays in two stages")
            << "piano_440_C4.mp3" << int(Measure::LateOverEarlyDecay) << 2.5 << any;
        QTest::newRow("piano A4 decays in two stages")
            << "piano_440_A4.mp3" << int(Measure::LateOverEarlyDecay) << 2.5 << any;
        QTest::newRow("piano bass rings long") << "piano_440_C2.mp3" << int(Measure::DecaySeconds) << 6.0 << any;
        QTest::newRow("piano top octave is short") << "piano_440_C8.mp3" << int(Measure::DecaySeconds) << 0.0 << 2.0;
        QTest::newRow("violin G3 holds its level") << "violin_440_G3.mp3" << int(Measure::LevelChangeDb) << -2.0 << 2.0;
        QTest::newRow("violin B5 holds its level") << "violin_440_B5.mp3" << int(Measure::LevelChangeDb) << -2.0 << 2.0;
    }

    void character()
    {
        QFETCH(QString, fileName);
        QFETCH(int, what);
        QFETCH(double, low);
        QFETCH(double, high);
        const sound::Decoded s = sound::decode(samplePath(fileName));
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        const double value = measure(Measure(what), s, noteFrequency(fileName));
        QVERIFY2(value >= low && value <= high,
                 qPrintable(QString("%1, expected %2 to %3").arg(value).arg(low).arg(high)));
    }
};

QTEST_GUILESS_MAIN(tst_NoteSamples)
#include "tst_NoteSamples.moc"
