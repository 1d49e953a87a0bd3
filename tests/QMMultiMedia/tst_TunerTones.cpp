// The tuners' reference tones as a musician would check them: one file for
// every string of every tuner page at every concert pitch of the menu, each
// in tune with equal temperament from its A4, starting at once without a
// click, ending in silence, the bowed ones holding their tone, and every page
// as loud as the others and as the chord pages' notes.

#include "SoundMeasures.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

QString tonePath(const QString& fileName) { return QStringLiteral(STRUMVALE_RESOURCES_DIR) + "/" + fileName; }

struct Tone
{
    QString prefix;
    QString note;
    int midi = 0;
};

// The distinct (prefix, note) pairs the pages play.
QList<Tone> tones()
{
    QList<Tone> list;
    QSet<QString> seen;
    for (const QStringList& row : sound::readTableRows(QStringLiteral(STRUMVALE_TUNER_STRINGS))) {
        for (const QString& note : row.value(3).split(' ', Qt::SkipEmptyParts)) {
            const QString key = row.value(2) + "_" + note;
            if (!seen.contains(key)) {
                seen.insert(key);
                list.append({row.value(2), note, sound::midiOf(note)});
            }
        }
    }
    return list;
}

QList<int> pitches()
{
    QList<int> list;
    for (const QStringList& row : sound::readTableRows(QStringLiteral(STRUMVALE_TUNER_PITCHES)))
        list << row.value(0).toInt();
    return list;
}

QString fileName(const QString& prefix, int a4, const QString& note)
{
    return prefix + "_" + QString::number(a4) + "_" + note + ".mp3";
}

double equalTempered(int midi, int a4) { return a4 * std::pow(2.0, (midi - 69) / 12.0); }

bool bowed(const QString& prefix) { return prefix == "violine" || prefix == "cello" || prefix == "doublebass"; }

} // namespace

class tst_TunerTones : public QObject
{
    Q_OBJECT
private slots:
    void tables()
    {
        QCOMPARE(tones().size(), 41);
        QCOMPARE(pitches(), (QList<int>{415, 430, 435, 439, 440, 442, 443, 445, 452, 460}));
    }

    void everyFileExists()
    {
        int count = 0;
        for (const Tone& tone : tones()) {
            for (int a4 : pitches()) {
                const QFileInfo info(tonePath(fileName(tone.prefix, a4, tone.note)));
                QVERIFY2(info.isFile() && info.size() > 1000, qPrintable(info.filePath()));
                ++count;
            }
        }
        QCOMPARE(count, 410);
    }

    // Every file: mono 44.1 kHz, sounding within 3 ms, rising from silence
    // and fading to silence before its end.
    void startsAndEnds_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const Tone& tone : tones())
            for (int a4 : pitches())
                QTest::newRow(qPrintable(fileName(tone.prefix, a4, tone.note)))
                    << fileName(tone.prefix, a4, tone.note);
    }

    void startsAndEnds()
    {
        QFETCH(QString, fileName);
        const sound::Decoded s = sound::decode(tonePath(fileName));
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(s.channels, 1);
        QCOMPARE(s.rate, 44100);
        const double top = sound::peak(s);
        // Not silent: the tones sound at the note samples' level, at which
        // even a bowed tone peaks above -20 dBFS; and not clipped.
        QVERIFY2(top > 0.1 && top < 1.0, qPrintable(QString("peak %1").arg(top)));
        const double onset = sound::onsetMs(s);
        QVERIFY2(onset <= 3.0, qPrintable(QString("onset %1 ms").arg(onset)));
        QVERIFY2(std::fabs(s.samples[0]) < 0.1 * top, qPrintable(QString("starts at %1").arg(s.samples[0])));
        const double end = sound::peak(s, s.seconds() - 0.005);
        QVERIFY2(end < std::min(0.005, 0.02 * top), qPrintable(QString("ends at %1").arg(end)));
        sound::levelCache().insert(tonePath(fileName), sound::levelOf(s));
    }

    // Going from one tuner page to another, or from a chord page to the
    // tuners (the plucked pages' tones at 440 Hz are the chord pages' notes),
    // keeps the volume, at every concert pitch: each page's typical tone
    // lies within 3 dB of every other's, by a level meter and by a loudness
    // meter. A page holds only its open strings, the bass guitar's all low
    // and mostly fundamental, the balalaika's all high, so the pages spread
    // a little wider than whole instruments do.
    void pagesEquallyLoud_data()
    {
        QTest::addColumn<bool>("weightedMeter");
        QTest::newRow("plain level over the first second") << false;
        QTest::newRow("loudness over the first second") << true;
    }

    void pagesEquallyLoud()
    {
        QFETCH(bool, weightedMeter);
        QMap<QString, double> typical;
        for (const QStringList& row : sound::readTableRows(QStringLiteral(STRUMVALE_TUNER_STRINGS))) {
            for (int a4 : pitches()) {
                std::vector<double> values;
                for (const QString& note : row.value(3).split(' ', Qt::SkipEmptyParts)) {
                    sound::Level level;
                    QString error;
                    QVERIFY2(sound::cachedLevel(tonePath(fileName(row.value(2), a4, note)), &level, &error),
                             qPrintable(error));
                    values.push_back(weightedMeter ? level.loudness : level.plain);
                }
                typical.insert(row.value(0) + " at " + QString::number(a4), sound::median(values));
            }
        }
        QCOMPARE(typical.size(), 110);
        const sound::Spread spread = sound::spreadOf(typical);
        QVERIFY2(spread.db <= 3.0, qPrintable(QString("%1 is %2 dB louder than %3")
                                                  .arg(spread.loudest)
                                                  .arg(spread.db, 0, 'f', 1)
                                                  .arg(spread.quietest)));
    }

    // Each instrument's lowest and highest string at the lowest, the usual
    // and the highest pitch: the coarse period first, so that a tone an
    // octave off cannot pass on a partial, then the first partial over the
    // whole tone (at least half a second) to a small part of a cent.
    void inTune_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<double>("frequency");
        QMap<QString, QPair<Tone, Tone>> extremes;
        for (const Tone& tone : tones()) {
            if (!extremes.contains(tone.prefix)) {
                extremes.insert(tone.prefix, {tone, tone});
                continue;
            }
            auto& range = extremes[tone.prefix];
            if (tone.midi < range.first.midi)
                range.first = tone;
            if (tone.midi > range.second.midi)
                range.second = tone;
        }
        QCOMPARE(extremes.size(), 10);
        for (const auto& range : extremes) {
            for (const Tone& tone : {range.first, range.second}) {
                for (int a4 : {415, 440, 460}) {
                    const QString name = fileName(tone.prefix, a4, tone.note);
                    QTest::newRow(qPrintable(name)) << name << equalTempered(tone.midi, a4);
                }
            }
        }
    }

    void inTune()
    {
        QFETCH(QString, fileName);
        QFETCH(double, frequency);
        const sound::Decoded s = sound::decode(tonePath(fileName));
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        const double coarse = sound::coarsePitch(s, 0.2);
        QVERIFY2(std::fabs(sound::cents(coarse, frequency)) < 50,
                 qPrintable(QString("period says %1 Hz, expected %2 Hz").arg(coarse).arg(frequency)));
        QVERIFY(s.seconds() - 0.35 >= 0.5);
        const double fine = sound::partialFrequency(s, frequency, 0.05, s.seconds() - 0.3);
        const double off = sound::cents(fine, frequency);
        QVERIFY2(std::fabs(off) < 1.0, qPrintable(QString("%1 Hz is %2 cents from %3 Hz")
                                                      .arg(fine, 0, 'f', 4)
                                                      .arg(off)
                                                      .arg(frequency)));
    }

    // A bowed tone holds: after 2 s it is still at least half as loud as
    // just after its swell, and it swells rather than strikes.
    void bowedTonesHold_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const Tone& tone : tones())
            if (bowed(tone.prefix))
                QTest::newRow(qPrintable(fileName(tone.prefix, 440, tone.note))) << fileName(tone.prefix, 440, tone.note);
    }

    void bowedTonesHold()
    {
        QFETCH(QString, fileName);
        const sound::Decoded s = sound::decode(tonePath(fileName));
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QVERIFY2(s.seconds() >= 2.8, qPrintable(QString::number(s.seconds())));
        const double early = sound::rms(s, 0.3, 0.6);
        const double late = sound::rms(s, 2.0, 2.3);
        QVERIFY2(late >= 0.5 * early, qPrintable(QString("%1 dB after 2 s").arg(sound::decibels(late / early))));
        // Soft attack: the first 30 ms are clearly below the held level.
        QVERIFY2(sound::rms(s, 0.0, 0.03) < 0.7 * early,
                 qPrintable(QString("attack at %1 dB").arg(sound::decibels(sound::rms(s, 0.0, 0.03) / early))));
    }
};

QTEST_MAIN(tst_TunerTones)
#include "tst_TunerTones.moc"
