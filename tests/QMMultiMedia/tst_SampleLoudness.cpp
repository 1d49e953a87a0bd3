// How loud every sound file the build makes is, decoded as the program's
// sample engine decodes it (libsndfile): each instrument's notes and each
// tuner page's tones at the loudness of ordinary desktop sound, one
// loudness for all instruments, peaks below full scale even where decoding
// overshoots, and the metronome's tick as loud as a note.

#include "SoundFileLevels.h"
#include "SoundMeasures.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// A single note's plain RMS over its first second, in dBFS: near -20, as
// desktop sound plays.
constexpr double kQuietestDb = -23.0;
constexpr double kLoudestDb = -18.0;
// The instruments' typical notes (their medians) lie this close together.
constexpr double kInstrumentsSpreadDb = 2.0;
// No decoded sample comes nearer full scale than this: an MP3 decoder's
// ringing around an attack must not clip.
constexpr double kPeakDb = -1.0;
// The tick, heard as the ear sums a short sound, lies this close to the
// instruments' typical note.
constexpr double kTickFromNotesDb = 3.0;

struct Measured
{
    QString error;
    double rmsDb = 0;     // plain RMS over the first second
    double peakDb = 0;    // the highest decoded sample
    double heardDb = 0;   // weighted over the loudest 400 ms
};

// The ear's sum of a short sound is asked of the instruments' notes and
// the tick only.
Measured measureFile(const QString& fileName, bool heard)
{
    Measured m;
    const QString path = QStringLiteral(STRUMVALE_RESOURCES_DIR) + "/" + fileName;
    const sound::FileLevels levels = sound::readFileLevels(QFile::encodeName(path).toStdString(), heard);
    if (!levels.error.empty()) {
        m.error = fileName + ": " + QString::fromStdString(levels.error);
        return m;
    }
    m.rmsDb = sound::decibels(levels.meter.firstSecondRms());
    m.peakDb = sound::decibels(levels.meter.peak());
    m.heardDb = sound::decibels(levels.meter.momentary());
    return m;
}

// A row of the table: an instrument's notes or a tuner page's tones.
struct Group
{
    QString name;
    QStringList files;
};

} // namespace

class tst_SampleLoudness : public QObject
{
    Q_OBJECT

    QList<Group> m_instruments;
    QList<Group> m_tunerPages;
    QHash<QString, Measured> m_measured;
    QMap<QString, double> m_typicalRms;   // per instrument
    QMap<QString, double> m_typicalHeard; // per instrument

    const Measured& measured(const QString& fileName) const { return m_measured.find(fileName).value(); }

private slots:
    // Every file is decoded once, on all processors: the whole set is a
    // thousand notes.
    void initTestCase()
    {
        QString error;
        const std::vector<sound::SampleSet> sets = sound::readSampleList(QStringLiteral(STRUMVALE_SAMPLE_LIST), &error);
        QVERIFY2(!sets.empty(), qPrintable(error));
        for (const sound::SampleSet& set : sets) {
            Group g{set.prefix, {}};
            for (int midi = set.lowest; midi <= set.highest; ++midi)
                g.files << set.fileName(midi);
            m_instruments << g;
        }
        QList<int> pitches;
        for (const QStringList& row : sound::readTableRows(QStringLiteral(STRUMVALE_TUNER_PITCHES)))
            pitches << row.value(0).toInt();
        QVERIFY(!pitches.isEmpty());
        for (const QStringList& row : sound::readTableRows(QStringLiteral(STRUMVALE_TUNER_STRINGS))) {
            Group g{row.value(0), {}};
            for (const QString& note : row.value(3).split(' ', Qt::SkipEmptyParts))
                for (int a4 : pitches)
                    g.files << row.value(2) + "_" + QString::number(a4) + "_" + note + ".mp3";
            g.files.removeDuplicates();
            m_tunerPages << g;
        }
        QVERIFY(m_tunerPages.size() >= 11);

        QStringList all{"tick.wav", "bell.wav"};
        for (const Group& g : m_instruments)
            all << g.files;
        const int heard = all.size();
        QSet<QString> listed(all.cbegin(), all.cend());
        for (const Group& g : m_tunerPages)
            for (const QString& f : g.files)
                if (!listed.contains(f)) {
                    listed.insert(f);
                    all << f;
                }
        std::vector<Measured> results(size_t(all.size()));
        std::atomic<int> next{0};
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
            workers.emplace_back([&] {
                for (int i; (i = next++) < all.size();)
                    results[size_t(i)] = measureFile(all[i], i < heard);
            });
        for (std::thread& w : workers)
            w.join();
        for (int i = 0; i < all.size(); ++i) {
            QVERIFY2(results[size_t(i)].error.isEmpty(), qPrintable(results[size_t(i)].error));
            m_measured.insert(all[i], results[size_t(i)]);
        }

        for (const Group& g : m_instruments) {
            std::vector<double> rms, heard;
            for (const QString& f : g.files) {
                rms.push_back(measured(f).rmsDb);
                heard.push_back(measured(f).heardDb);
            }
            m_typicalRms.insert(g.name, sound::median(rms));
            m_typicalHeard.insert(g.name, sound::median(heard));
        }
    }

    // Per instrument and per tuner page: the quietest, typical and loudest
    // note by a level meter over its first second, and the highest peak.
    void table_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("tuner");
        for (int i = 0; i < m_instruments.size(); ++i)
            QTest::newRow(qPrintable(m_instruments[i].name + " notes")) << i << false;
        for (int i = 0; i < m_tunerPages.size(); ++i)
            QTest::newRow(qPrintable(m_tunerPages[i].name + " tones")) << i << true;
    }

    void table()
    {
        QFETCH(int, group);
        QFETCH(bool, tuner);
        const Group& g = (tuner ? m_tunerPages : m_instruments)[group];
        std::vector<double> rms;
        QString quietest, loudest, highest;
        for (const QString& f : g.files) {
            const Measured& m = measured(f);
            rms.push_back(m.rmsDb);
            if (quietest.isEmpty() || m.rmsDb < measured(quietest).rmsDb)
                quietest = f;
            if (loudest.isEmpty() || m.rmsDb > measured(loudest).rmsDb)
                loudest = f;
            if (highest.isEmpty() || m.peakDb > measured(highest).peakDb)
                highest = f;
        }
        qInfo("%-16s %4d files  RMS %6.1f %6.1f %6.1f dBFS  peak %5.1f dBFS", qPrintable(g.name), int(g.files.size()),
              measured(quietest).rmsDb, sound::median(rms), measured(loudest).rmsDb, measured(highest).peakDb);
        QVERIFY2(measured(quietest).rmsDb >= kQuietestDb,
                 qPrintable(QString("%1 at %2 dBFS").arg(quietest).arg(measured(quietest).rmsDb, 0, 'f', 1)));
        QVERIFY2(measured(loudest).rmsDb <= kLoudestDb,
                 qPrintable(QString("%1 at %2 dBFS").arg(loudest).arg(measured(loudest).rmsDb, 0, 'f', 1)));
        QVERIFY2(measured(highest).peakDb <= kPeakDb,
                 qPrintable(QString("%1 peaks at %2 dBFS").arg(highest).arg(measured(highest).peakDb, 0, 'f', 2)));
    }

    // Going from one instrument to another keeps the volume.
    void instrumentsAlike()
    {
        const auto [quietest, loudest] = std::minmax_element(m_typicalRms.cbegin(), m_typicalRms.cend());
        QVERIFY2(*loudest - *quietest <= kInstrumentsSpreadDb,
                 qPrintable(QString("the %1's typical note is %2 dB louder than the %3's")
                                .arg(loudest.key())
                                .arg(*loudest - *quietest, 0, 'f', 1)
                                .arg(quietest.key())));
    }

    // The tick is a click, not a note: as the ear sums it with the silence
    // after it, it is as loud as a typical note (also summed over 400 ms),
    // and its peak stays below full scale.
    void tickAmongTheNotes()
    {
        const double typical = sound::median(std::vector<double>(m_typicalHeard.cbegin(), m_typicalHeard.cend()));
        const Measured& tick = measured("tick.wav");
        qInfo("tick heard at %.1f dB, the instruments' typical note at %.1f dB, peak %.1f dBFS", tick.heardDb, typical,
              tick.peakDb);
        QVERIFY2(std::fabs(tick.heardDb - typical) <= kTickFromNotesDb,
                 qPrintable(QString("tick %1 dB from a typical note").arg(tick.heardDb - typical, 0, 'f', 1)));
        QVERIFY2(tick.peakDb <= kPeakDb, qPrintable(QString("tick peaks at %1 dBFS").arg(tick.peakDb, 0, 'f', 2)));
        QVERIFY2(measured("bell.wav").peakDb <= kPeakDb,
                 qPrintable(QString("bell peaks at %1 dBFS").arg(measured("bell.wav").peakDb, 0, 'f', 2)));
    }
};

QTEST_GUILESS_MAIN(tst_SampleLoudness)
#include "tst_SampleLoudness.moc"
