// Every chord table checked by ear: the notes a row sounds, worked out from
// the instrument's tuning and the row's frets (or, for the piano, its keys),
// must be the chord its root and type name. A table compared only with the
// file it was made from would repeat any slip in it; this check does not.

#include <QMMusic/ChordNaming.h>

#include <TableFile.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QtTest>

namespace {

// One chord table and how its rows sound. A table lists one row per chord,
// "index,root,type," and then either one column per string, in the order the
// tuning gives the strings' open notes ("X" for a string not played), or,
// with an empty tuning, one column of piano keys ("C4 E4 G4", or twelve
// characters "0"/"X" for the pitch classes C to B). Each instrument's table
// joins the check with one row here.
//
// A full table must sound, in every row, the root (save the rows listed as
// rootless) and the tones that make the chord what it is. A thin table is
// voiced for fewer strings or by other hands: its rows may leave out root,
// third or seventh, as its players do, but must still sound two notes and
// nothing foreign to the chord.
enum class Voicing { Full, Thin };

struct ChordTable {
    const char* file; // below the source folder
    const char* tuning; // open notes of the string columns; empty for keys
    Voicing voicing;
};

const ChordTable kTables[] = {
    { "libs/cpp/QMMusic/BanjoChords.csv", "G4 D3 G3 B3 D4", Voicing::Full },
    { "libs/cpp/QMMusic/GuitarChords.csv", "E2 A2 D3 G3 B3 E4", Voicing::Thin },
    { "libs/cpp/QMMusic/BalalaikaChords.csv", "E4 E4 A4", Voicing::Thin },
    { "libs/cpp/QMMusic/MandolinChords.csv", "G3 D4 A4 E5", Voicing::Thin },
    { "libs/cpp/QMMusic/UkuleleChords.csv", "G4 C4 E4 A4", Voicing::Thin },
    { "libs/cpp/QMMusic/BassChords.csv", "E1 A1 D2 G2", Voicing::Thin },
    { "libs/cpp/QMMusic/Bass2Chords.csv", "E1 A1 D2 G2", Voicing::Thin },
    { "libs/cpp/QMMusic/PianoChords.csv", "", Voicing::Full },
};

// Rows that leave the root out on purpose. Players voice these chords
// without it: the three upper strings carry the colour of a major seventh
// or a ninth, and the root comes from the bass or is heard from the
// progression. Every other row must sound its root.
struct RootlessRow {
    const char* file;
    int index;
};

const RootlessRow kRootless[] = {
    { "libs/cpp/QMMusic/BanjoChords.csv", 7 }, // A maj7, X2122
    { "libs/cpp/QMMusic/BanjoChords.csv", 40 }, // B b maj7, X3233
    { "libs/cpp/QMMusic/BanjoChords.csv", 73 }, // D b maj7, XX113
    { "libs/cpp/QMMusic/BanjoChords.csv", 9 }, // A 9, X5422
    { "libs/cpp/QMMusic/BanjoChords.csv", 20 }, // A b 9, X4311
    { "libs/cpp/QMMusic/BanjoChords.csv", 31 }, // B 9, X1224
    { "libs/cpp/QMMusic/BanjoChords.csv", 42 }, // B b 9, X0113
};

const int kChordCount = 132;

// What each chord type is made of, in semitones above the root, and the
// tones without which it would be another chord: the third (for a suspended
// chord the fourth in its place) and the tone the type is named after. The
// fifth may always be left out.
struct Tone {
    int interval;
    const char* name;
};

struct ChordType {
    QSet<int> tones;
    QList<Tone> required;
};

const Tone kMinorThird { 3, "minor third" };
const Tone kMajorThird { 4, "major third" };

const QMap<QString, ChordType>& chordTypes()
{
    static const QMap<QString, ChordType> types = {
        { "", { { 0, 4, 7 }, { kMajorThird } } },
        { "m", { { 0, 3, 7 }, { kMinorThird } } },
        { "aug", { { 0, 4, 8 }, { kMajorThird, { 8, "augmented fifth" } } } },
        { "dim", { { 0, 3, 6, 9 }, { kMinorThird, { 6, "diminished fifth" } } } },
        { "6", { { 0, 4, 7, 9 }, { kMajorThird, { 9, "sixth" } } } },
        { "m6", { { 0, 3, 7, 9 }, { kMinorThird, { 9, "sixth" } } } },
        { "7", { { 0, 4, 7, 10 }, { kMajorThird, { 10, "minor seventh" } } } },
        { "maj7", { { 0, 4, 7, 11 }, { kMajorThird, { 11, "major seventh" } } } },
        { "m7", { { 0, 3, 7, 10 }, { kMinorThird, { 10, "minor seventh" } } } },
        { "9", { { 0, 4, 7, 10, 2 }, { kMajorThird, { 10, "minor seventh" }, { 2, "ninth" } } } },
        { "sus4", { { 0, 5, 7 }, { { 5, "fourth" } } } },
    };
    return types;
}

// The pitch class (C = 0) of a note or root spelling: a letter, then "b",
// " b", "#", " #" or "d" (the sample files' sharp), then an optional octave.
// -1 for anything else.
int pitchClass(const QString& spelling)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-G])( ?b| ?#|d)?(-?\\d+)?$"));
    const QRegularExpressionMatch match = pattern.match(spelling);
    if (!match.hasMatch())
        return -1;
    static const QMap<QChar, int> naturals = { { 'C', 0 }, { 'D', 2 }, { 'E', 4 }, { 'F', 5 },
                                               { 'G', 7 }, { 'A', 9 }, { 'B', 11 } };
    int pc = naturals.value(match.captured(1).at(0));
    const QString accidental = match.captured(2).trimmed();
    if (accidental == "b")
        --pc;
    else if (accidental == "#" || accidental == "d")
        ++pc;
    return (pc + 12) % 12;
}

QString noteName(int pc)
{
    static const char* const names[] = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
    return names[pc];
}

QString describe(const QSet<int>& pcs)
{
    QList<int> sorted = pcs.values();
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (int pc : sorted)
        names << noteName(pc);
    return names.join(' ');
}

struct Row {
    int line = 0;
    int index = -1;
    QString root;
    QString type;
    QStringList cells; // the fingering or key cells
};

QList<Row> readTable(QTextStream& in, int cellCount, QStringList* problems)
{
    QList<Row> rows;
    for (const tables::Row& line : tables::parseTable(in).rows) {
        const QStringList& fields = line.cells;
        if (fields.size() != 3 + cellCount) {
            *problems << QString("line %1: %2 fields, expected %3").arg(line.line).arg(fields.size()).arg(3 + cellCount);
            continue;
        }
        Row row;
        row.line = line.line;
        bool ok = false;
        row.index = fields.at(0).toInt(&ok);
        if (!ok)
            row.index = -1;
        row.root = fields.at(1);
        row.type = fields.at(2);
        row.cells = fields.mid(3);
        rows << row;
    }
    return rows;
}

// The pitch classes a row sounds, or an explanation of why it cannot be read.
QSet<int> soundingPitchClasses(const Row& row, const QList<int>& openStrings, QString* error)
{
    QSet<int> pcs;
    if (openStrings.isEmpty()) {
        const QString keys = row.cells.first().trimmed();
        if (QRegularExpression(QStringLiteral("^[0X]{12}$")).match(keys).hasMatch()) {
            for (int pc = 0; pc < 12; ++pc)
                if (keys.at(pc) == '0')
                    pcs.insert(pc);
            return pcs;
        }
        for (const QString& key : keys.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts)) {
            const int pc = pitchClass(key);
            if (pc < 0) {
                *error = "unreadable key \"" + key + "\"";
                return {};
            }
            pcs.insert(pc);
        }
        return pcs;
    }
    for (int string = 0; string < openStrings.size(); ++string) {
        const QString cell = row.cells.at(string).trimmed();
        if (cell == "X")
            continue;
        bool ok = false;
        const int fret = cell.toInt(&ok);
        if (!ok || fret < 0 || fret > 24) {
            *error = "unreadable fret \"" + cell + "\"";
            return {};
        }
        pcs.insert((openStrings.at(string) + fret) % 12);
    }
    return pcs;
}

// Everything wrong with a table, one line per fault; `tuning` as in
// kTables, `rootless` the indices that may leave their root out. `indices`
// receives the chord indices the table holds.
QStringList tableProblems(QTextStream& in, const QString& tuning, const QSet<int>& rootless,
                          QSet<int>* indices = nullptr, Voicing voicing = Voicing::Full)
{
    QStringList problems;
    QList<int> openStrings;
    for (const QString& note : tuning.split(' ', Qt::SkipEmptyParts)) {
        openStrings << pitchClass(note);
        if (openStrings.last() < 0)
            return { "unreadable tuning note " + note };
    }
    const QList<Row> rows = readTable(in, openStrings.isEmpty() ? 1 : openStrings.size(), &problems);
    QSet<int> seen;
    for (const Row& row : rows) {
        const QString where = QString("line %1, chord %2 \"%3%4\" %5")
                                  .arg(row.line)
                                  .arg(row.index)
                                  .arg(row.root, row.type, row.cells.join(""));
        // The row's name and its place in the table agree.
        const int rootSlot = QMMusic::chordRootSlot(row.root);
        const int typeSlot = QMMusic::chordTypeSlot(row.type);
        if (rootSlot < 0 || typeSlot < 0 || row.index != rootSlot * 11 + typeSlot) {
            problems << where + ": the name does not belong at this index";
            continue;
        }
        if (seen.contains(row.index)) {
            problems << where + ": the index is given twice";
            continue;
        }
        seen.insert(row.index);
        if (indices)
            indices->insert(row.index);

        QString error;
        const QSet<int> pcs = soundingPitchClasses(row, openStrings, &error);
        if (!error.isEmpty()) {
            problems << where + ": " + error;
            continue;
        }
        const int root = pitchClass(row.root);
        const ChordType& type = chordTypes()[row.type];
        QSet<int> intervals;
        for (int pc : pcs)
            intervals.insert((pc - root + 12) % 12);
        const QString heard = " (sounds " + describe(pcs) + ")";

        QSet<int> foreign = intervals;
        foreign.subtract(type.tones);
        if (!foreign.isEmpty()) {
            QSet<int> notes;
            for (int interval : foreign)
                notes.insert((root + interval) % 12);
            problems << where + ": " + describe(notes) + (notes.size() == 1 ? " does" : " do")
                            + " not belong to the chord" + heard;
        }
        if (voicing == Voicing::Thin) {
            if (pcs.size() < 2)
                problems << where + ": a single note is no chord" + heard;
            continue;
        }
        for (const Tone& tone : type.required)
            if (!intervals.contains(tone.interval))
                problems << where + ": " + noteName((root + tone.interval) % 12) + ", its " + tone.name
                                + ", is missing" + heard;
        if (rootless.contains(row.index)) {
            if (intervals.contains(0))
                problems << where + ": sounds its root, so it should leave the list of rootless rows";
        } else if (!intervals.contains(0)) {
            problems << where + ": the root " + noteName(root) + " is missing" + heard;
        }
    }
    return problems;
}

QSet<int> flaggedChords(const QStringList& problems)
{
    static const QRegularExpression chord(QStringLiteral("chord (\\d+)"));
    QSet<int> flagged;
    for (const QString& problem : problems)
        flagged.insert(chord.match(problem).captured(1).toInt());
    return flagged;
}

} // namespace

class tst_ChordTables : public QObject
{
    Q_OBJECT
private slots:
    void everyTypeHasItsTones();
    void everyRowSoundsItsChord_data();
    void everyRowSoundsItsChord();
    void wrongRowsAreCaught();
    void thinVoicingsStillHearForeignNotes();
};

void tst_ChordTables::everyTypeHasItsTones()
{
    for (const QString& type : QMMusic::chordTypeTexts())
        QVERIFY2(chordTypes().contains(type), qPrintable("no tones for the type \"" + type + "\""));
    QCOMPARE(chordTypes().size(), QMMusic::chordTypeTexts().size());
}

void tst_ChordTables::everyRowSoundsItsChord_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("tuning");
    QTest::addColumn<bool>("thin");
    for (const ChordTable& table : kTables)
        QTest::newRow(table.file) << QString(table.file) << QString(table.tuning)
                                  << (table.voicing == Voicing::Thin);
}

void tst_ChordTables::everyRowSoundsItsChord()
{
    QFETCH(QString, file);
    QFETCH(QString, tuning);
    QFETCH(bool, thin);
    QSet<int> rootless;
    for (const RootlessRow& allowed : kRootless)
        if (file == allowed.file)
            rootless.insert(allowed.index);

    QFile table(QStringLiteral(STRUMVALE_SOURCE_DIR "/") + file);
    QVERIFY2(table.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(table.errorString()));
    QTextStream in(&table);
    QSet<int> indices;
    QStringList problems = tableProblems(in, tuning, rootless, &indices, thin ? Voicing::Thin : Voicing::Full);
    // Every chord of the vocabulary, once.
    if (indices.size() != kChordCount)
        problems << QString("%1 chords in the table, expected %2").arg(indices.size()).arg(kChordCount);
    QVERIFY2(problems.isEmpty(), qPrintable("\n" + problems.join('\n')));
}

void tst_ChordTables::wrongRowsAreCaught()
{
    // Fingerings that once stood in the banjo table under these names, and
    // what a player hears wrong in each.
    QString text = "index,root,type,5th,4th,3rd,2nd,1st\n"
                   "26,B,6,X,3,1,0,1\n" // F in place of F#
                   "41,B b,m7,X,3,3,2,3\n" // no Ab: only B b minor
                   "48,C,6,0,0,2,5,5\n" // no C, and a D
                   "70,D b,6,X,1,3,2,3\n" // Eb in place of Ab
                   "76,D b,sus4,X,4,4,5,4\n" // B sus4
                   "94,E b,7,X,3,3,2,5\n" // no Eb
                   "96,E b,m7,X,3,3,2,5\n" // a G in a minor chord, no Eb
                   "7,A,maj7,X,2,1,2,2\n" // rootless on purpose: not a fault
                   "0,A,,X,2,2,2,2\n"; // right
    QTextStream in(&text);
    QCOMPARE(flaggedChords(tableProblems(in, "G4 D3 G3 B3 D4", { 7 })),
             (QSet<int>{ 26, 41, 48, 70, 76, 94, 96 }));

    // A rootless row must really be one, and keys are read like frets.
    QString piano = "index,root,type,keys\n"
                    "0,A,,A3 C#4 E4\n"
                    "1,A,m,A3 C4 E4\n"
                    "2,A,aug,A3 C#4 F4\n"
                    "44,C,,000010010000\n" // E and G: no C
                    "45,C,m,X0XX0XX0XX0X\n"; // C# E G A#: not C minor
    QTextStream keys(&piano);
    QCOMPARE(flaggedChords(tableProblems(keys, "", { 0 })), (QSet<int>{ 0, 44, 45 }));
}

void tst_ChordTables::thinVoicingsStillHearForeignNotes()
{
    // Three strings, E4 E4 A4: leaving out root or third is the instrument's
    // way, a foreign note or a lone note is a slip.
    QString text = "index,root,type,E4,E4,A4\n"
                   "77,E,,0,0,2\n" // E and B only: no third, allowed
                   "85,E,m7,0,0,2\n" // no root needed either way
                   "0,A,,5,0,4\n" // complete
                   "28,B,7,2,5,3\n" // C in place of B
                   "1,A,m,0,0,0\n" // E and A: the third left out, allowed
                   "2,A,aug,1,1,1\n" // F and A# : A# is foreign
                   "33,B b,,1,1,X\n"; // a lone F
    QTextStream in(&text);
    QCOMPARE(flaggedChords(tableProblems(in, "E4 E4 A4", {}, nullptr, Voicing::Thin)),
             (QSet<int>{ 28, 2, 33 }));
}

QTEST_APPLESS_MAIN(tst_ChordTables)
#include "tst_ChordTables.moc"
