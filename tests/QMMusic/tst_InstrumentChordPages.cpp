// The chord pages of the guitar, balalaika, mandolin, ukulele, both bass
// set-ups and the piano, checked side by side: what each page shows on
// opening, the samples its chords sound, its table against the CSV it is
// built from, and its shop entries.

#include "AppTestMain.h"

#include <QMMusic/BalalaikaChordsMainPage.h>
#include <QMMusic/BassChordsMainPage.h>
#include <QMMusic/BassChordsMainPage2.h>
#include <QMMusic/ChordBaseView.h>
#include <QMMusic/ChordNaming.h>
#include <QMMusic/ChordPhotoView.h>
#include <QMMusic/GuitarChordsMainPage.h>
#include <QMMusic/MandolinChordsMainPage.h>
#include <QMMusic/PianoChordsMainPage.h>
#include <QMMusic/UkuleleChordsMainPage.h>
#include <QMWidgets/PromoMenuBar.h>

#include <TableFile.h>

#include <QImage>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <memory>
#include <utility>

namespace {

// What a test needs to read from any of the pages.
class PageAccess
{
public:
    // The factories below hand out std::unique_ptr<PageAccess>, so a page is deleted through this
    // base. Without the virtual destructor that delete would be undefined behaviour and the widget
    // part would not be torn down properly.
    virtual ~PageAccess() = default;
    virtual QMMusic::ChordsMainPage* page() = 0;
    // Tables come back by value, so a caller can keep one as a snapshot and compare it after later
    // add() calls.
    virtual QVector<QStringList> samples() const = 0;
    virtual QVector<QVector<int>> fingerings() const = 0;
    virtual int parameter() const = 0;
    virtual int current() const = 0;
    virtual QString resources() const = 0;
    // Calls the page's own addChord with the values spread over its arguments.
    virtual void add(int index, const QVector<int>& values) = 0;
};

// Deriving from the page gives access to its protected tables and to addChord. N is the number of
// values that addChord takes after the index. A template class cannot carry Q_OBJECT, so
// metaObject() still answers with the page's own class, which opensOnA relies on.
template <typename Page, int N>
class Probe : public Page, public PageAccess
{
public:
    Probe()
        : Page(nullptr)
    {
    }
    QMMusic::ChordsMainPage* page() override { return this; }
    // The base class depends on a template parameter, so its members are found only through this->
    // or a qualified name.
    QVector<QStringList> samples() const override { return this->chordSamples; }
    QVector<QVector<int>> fingerings() const override { return this->chordFingerings; }
    int parameter() const override { return this->instrumentParameter; }
    int current() const override { return this->currentChord; }
    QString resources() const override { return this->resourcesPath; }
    void add(int index, const QVector<int>& values) override
    {
        // A failing QCOMPARE returns from add() alone, not from the calling test. The wrong count
        // is recorded as a failure, the page is left unchanged, and values.at() below is never
        // reached with an index past the end.
        QCOMPARE(values.size(), N);
        spread(index, values, std::make_index_sequence<N>());
    }

private:
    template <size_t... I>
    void spread(int index, const QVector<int>& values, std::index_sequence<I...>)
    {
        // With N = 3 this expands to addChord(index, values.at(0), values.at(1), values.at(2)),
        // which lets one add() serve pages whose addChord functions have different argument
        // counts.
        Page::addChord(index, values.at(int(I))...);
    }
};

// Each page: its instrument word, the sample prefix, its table and the
// values per chord (24 key flags for the piano).
struct PageKind {
    const char* id;
    // Kept apart from the id because the two can differ: "bass2" is a page of its own but plays
    // files that begin with "bass".
    const char* prefix;
    const char* table;
    // Helpers and tests also take the value 24 as the sign of the piano, so a fretted instrument
    // must not use that number.
    int values;
    // Builds a new page on each call. A test can therefore overwrite chords with add() without
    // touching the page another row sees, and no widget exists before a test asks for one.
    std::function<std::unique_ptr<PageAccess>()> make;
};

// The list is built on first use and lives until the program ends, so the references that kind()
// returns stay valid throughout a test.
const QList<PageKind>& pageKinds()
{
    static const QList<PageKind> kinds = {
        { "guitar", "guitar", "GuitarChords.csv", 6,
          [] { return std::make_unique<Probe<QMMusic::GuitarChordsMainPage, 6>>(); } },
        { "balalaika", "balalaika", "BalalaikaChords.csv", 3,
          [] { return std::make_unique<Probe<QMMusic::BalalaikaChordsMainPage, 3>>(); } },
        { "mandolin", "mandolin", "MandolinChords.csv", 4,
          [] { return std::make_unique<Probe<QMMusic::MandolinChordsMainPage, 4>>(); } },
        { "ukulele", "ukulele", "UkuleleChords.csv", 4,
          [] { return std::make_unique<Probe<QMMusic::UkuleleChordsMainPage, 4>>(); } },
        { "bass", "bass", "BassChords.csv", 4,
          [] { return std::make_unique<Probe<QMMusic::BassChordsMainPage, 4>>(); } },
        { "bass2", "bass", "Bass2Chords.csv", 4,
          [] { return std::make_unique<Probe<QMMusic::BassChordsMainPage2, 4>>(); } },
        { "piano", "piano", "PianoChords.csv", 24,
          [] { return std::make_unique<Probe<QMMusic::PianoChordsMainPage, 24>>(); } },
    };
    return kinds;
}

// Looks the page up by its id, not by its sample prefix, which two entries share. An unknown id
// ends the whole run.
const PageKind& kind(const QString& id)
{
    for (const PageKind& k : pageKinds())
        if (k.id == id)
            return k;
    qFatal("no page %s", qPrintable(id));
    // Not reached, since qFatal ends the program; it gives the function a return value on its last
    // path.
    return pageKinds().first();
}

// The piano's keys, C3 to B4, by sample note name.
QString keyName(int key)
{
    // A trailing "d" marks a sharp, as in the sample file names. Key 13 gives names[1] and octave
    // 3 + 13 / 12 = 4, so "Cd4".
    static const char* const names[] = { "C", "Cd", "D", "Dd", "E", "F", "Fd", "G", "Gd", "A", "Ad", "B" };
    return QString(names[key % 12]) + QString::number(3 + key / 12);
}

// A fingering written as in the tables: values separated by blanks, "x"
// for -1; or, for the piano, the pressed keys' names.
QVector<int> parseValues(const QString& text, int count)
{
    const QStringList cells = text.split(QRegularExpression("[\\s,]+"), Qt::SkipEmptyParts);
    QVector<int> values;
    // Piano text lists just the pressed keys, in whatever order, and is turned into one flag per
    // key: "A3 Cd4 E4" puts 0 at keys 9, 13 and 16 and -1 at the other 21.
    if (count == 24) {
        for (int key = 0; key < 24; ++key)
            values << (cells.contains(keyName(key)) ? 0 : -1);
        return values;
    }
    // The number of cells is not compared with count, and a cell that is not a number becomes 0,
    // so the expected texts have to be complete and correctly typed.
    for (const QString& cell : cells)
        values << (cell.compare("x", Qt::CaseInsensitive) == 0 ? -1 : cell.toInt());
    return values;
}

// The sample paths a page should hold for notes written "E2 - A2 ...", "-"
// for a silent string.
QStringList paths(const QString& resources, const QString& prefix, const QString& notes)
{
    // The list keeps one entry per note in the order written, with an empty string in the place of
    // a silent one. That way position s still means string s: "- A2" for the guitar gives "" and
    // then the path ending in "guitar_440_A2.mp3".
    QStringList list;
    for (const QString& note : notes.split(' ', Qt::SkipEmptyParts))
        list << (note == "-" ? QString() : resources + prefix + "_440_" + note + ".mp3");
    return list;
}

// The pitch class of a sample file ("..._440_Cd4.mp3") or a root text.
int pitchClass(const QString& spelling)
{
    // Anchored at the end only, so letters in the folder part of a path cannot be taken for the
    // note. The accidental may be "d" as in file names, or " b" or " #" as in root texts; the
    // octave digits are matched but dropped.
    static const QRegularExpression pattern("([A-G])(d| b| #)?\\d*(\\.mp3)?$");
    const QRegularExpressionMatch m = pattern.match(spelling);
    if (!m.hasMatch())
        return -1;
    // The blanks stand for the black keys, so a letter's position is its distance from C in
    // semitones: D is 2, F is 5, A is 9 and B is 11.
    static const QString letters = "C D EF G A B";
    int pc = letters.indexOf(m.captured(1));
    if (m.captured(2) == "d" || m.captured(2) == " #")
        ++pc;
    else if (m.captured(2) == " b")
        --pc;
    // Wraps at both ends: C flat comes to -1 and becomes 11, B sharp comes to 12 and becomes 0.
    return (pc + 12) % 12;
}

// Makes fingerings readable in failure messages; a string that is not played appears as -1, not as
// "x".
QString shown(const QVector<int>& values)
{
    QStringList cells;
    for (int v : values)
        cells << QString::number(v);
    return cells.join(' ');
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot's _data partner first to get its rows.
// The tests share no page: each run builds its own through kind(id).make().
class tst_InstrumentChordPages : public QObject
{
    Q_OBJECT
private slots:
    void opensOnA_data();
    void opensOnA();
    void chordSamples_data();
    void chordSamples();
    void everyChordSoundsOnlyItsTones_data();
    void everyChordSoundsOnlyItsTones();
    void tableMatchesItsFile_data();
    void tableMatchesItsFile();
    void addChordBounds_data();
    void addChordBounds();
    void indexOutsideTheTableIsIgnored_data();
    void indexOutsideTheTableIsIgnored();
    void bassPagesShareTheirSamples();
    void photographNames_data();
    void photographNames();
    void pianoChordsOfTheSameNotesShareKeys();
    void pianoKeyPicturesForEveryChord();
    void createShopAddsTheEntries_data();
    void createShopAddsTheEntries();

private:
    // Declared outside the slots section so that it is not run as a test. It has to be called from
    // a _data function, because columns and rows are added to the table of the test being
    // prepared.
    void eachPage();
};

void tst_InstrumentChordPages::eachPage()
{
    QTest::addColumn<QString>("id");
    for (const PageKind& k : pageKinds())
        QTest::newRow(k.id) << QString(k.id);
}

void tst_InstrumentChordPages::opensOnA_data()
{
    // The chord0 texts use the notation of parseValues: frets in string order for the fretted
    // instruments, key names for the piano.
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QString>("chord0");
    QTest::addColumn<QString>("className");
    QTest::newRow("guitar") << "guitar" << 30 << "0 0 2 2 2 0" << "QMMusic::GuitarChordsMainPage";
    QTest::newRow("balalaika") << "balalaika" << 40 << "5 0 4" << "QMMusic::BalalaikaChordsMainPage";
    QTest::newRow("mandolin") << "mandolin" << 30 << "2 2 4 0" << "QMMusic::MandolinChordsMainPage";
    QTest::newRow("ukulele") << "ukulele" << 30 << "2 1 0 0" << "QMMusic::UkuleleChordsMainPage";
    QTest::newRow("bass") << "bass" << 80 << "0 4 2 2" << "QMMusic::BassChordsMainPage";
    QTest::newRow("bass2") << "bass2" << 50 << "9 7 7 6" << "QMMusic::BassChordsMainPage2";
    QTest::newRow("piano") << "piano" << 40 << "A3 Cd4 E4" << "QMMusic::PianoChordsMainPage";
}

void tst_InstrumentChordPages::opensOnA()
{
    QFETCH(QString, id);
    QFETCH(int, parameter);
    QFETCH(QString, chord0);
    QFETCH(QString, className);
    const PageKind& k = kind(id);
    const std::unique_ptr<PageAccess> probe = k.make();
    const QVector<int> expected = parseValues(chord0, k.values);

    // Nothing of the page's own in its meta-object: the base does the work.
    const QMetaObject* meta = probe->page()->metaObject();
    QCOMPARE(QString(meta->className()), className);
    QCOMPARE(QString(meta->superClass()->className()), QString("QMMusic::ChordsMainPage"));
    // The counts include inherited entries and the offsets are where the class's own begin, so
    // equal numbers mean that the page adds no signals, slots, properties or enumerators.
    QCOMPARE(meta->methodCount(), meta->methodOffset());
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    QCOMPARE(meta->enumeratorCount(), meta->enumeratorOffset());
    QCOMPARE(probe->parameter(), parameter);
    QCOMPARE(probe->current(), 0);
    QVERIFY(probe->page()->findChild<QFrame*>("InstrumentLabel_" + id));

    // Every chord is filled, with one path and one value per string or key.
    QCOMPARE(probe->samples().size(), 132);
    QCOMPARE(probe->fingerings().size(), 132);
    for (int i = 0; i < 132; ++i) {
        // Silent strings and unpressed keys count too, as empty paths, which keeps the two tables
        // parallel position by position.
        QCOMPARE(probe->samples().at(i).size(), k.values);
        QCOMPARE(probe->fingerings().at(i).size(), k.values);
    }

    // The three views show A major and draw by the instrument word.
    QCOMPARE(probe->fingerings().at(0), expected);
    const QList<QMMusic::ChordBaseView*> views = probe->page()->findChildren<QMMusic::ChordBaseView*>();
    QCOMPARE(views.size(), 3);
    for (QMMusic::ChordBaseView* view : views) {
        QCOMPARE(view->currentInstrument(), id);
        QCOMPARE(view->currentIndex(), 0);
        QCOMPARE(view->currentName(), QString("A"));
        QCOMPARE(view->currentFingering(), expected);
    }
}

void tst_InstrumentChordPages::chordSamples_data()
{
    QTest::addColumn<QString>("id");
    // The index is the root's slot times 11 plus the type's slot. C has root slot 4, so C major is
    // 44; B has slot 2 and "7" has type slot 6, so B 7 is 28.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("notes"); // one per string, "-" silent; piano: pressed keys
    QTest::newRow("guitar A") << "guitar" << 0 << "E2 A2 E3 A3 Cd4 E4";
    QTest::newRow("guitar C") << "guitar" << 44 << "G2 C3 E3 G3 C4 E4";
    QTest::newRow("guitar D, low string silent") << "guitar" << 55 << "- A2 D3 A3 D4 Fd4";
    QTest::newRow("guitar A dim") << "guitar" << 3 << "- A2 Dd3 A3 C4 Fd4";
    QTest::newRow("balalaika A") << "balalaika" << 0 << "A4 E4 Cd5";
    QTest::newRow("balalaika B 7") << "balalaika" << 28 << "Fd4 A4 B4";
    QTest::newRow("balalaika B m6") << "balalaika" << 27 << "Fd4 Gd4 B4";
    // The notes are not sorted by pitch: G4 comes before E4 because the list follows the strings.
    QTest::newRow("balalaika A 7, string order") << "balalaika" << 6 << "G4 E4 Cd5";
    QTest::newRow("mandolin A") << "mandolin" << 0 << "A3 E4 Cd5 E5";
    QTest::newRow("mandolin C") << "mandolin" << 44 << "G3 E4 C5 G5";
    QTest::newRow("mandolin B, low course silent") << "mandolin" << 22 << "- Dd4 B4 Fd5";
    QTest::newRow("mandolin G b 6, highest frets") << "mandolin" << 125 << "Cd4 Fd4 Dd5 Ad5";
    // A4 is expected at both ends, so a page that dropped repeated files would fail here.
    QTest::newRow("ukulele A, one file twice") << "ukulele" << 0 << "A4 Cd4 E4 A4";
    QTest::newRow("ukulele C, re-entrant") << "ukulele" << 44 << "G4 C4 E4 C5";
    QTest::newRow("ukulele G b maj7") << "ukulele" << 128 << "Ad4 F4 Fd4 Cd5";
    QTest::newRow("bass A") << "bass" << 0 << "E1 Cd2 E2 A2";
    QTest::newRow("bass B, high string silent") << "bass" << 22 << "Fd1 B1 Dd2 -";
    QTest::newRow("bass2 A") << "bass2" << 0 << "Cd2 E2 A2 Cd3";
    QTest::newRow("bass2 C, open G") << "bass2" << 44 << "C2 E2 C3 G2";
    QTest::newRow("piano A") << "piano" << 0 << "A3 Cd4 E4";
    QTest::newRow("piano B 9, a key below the root") << "piano" << 31 << "Cd3 B3 Dd4 Fd4 A4";
    QTest::newRow("piano A b 7, root on top") << "piano" << 17 << "C3 Dd3 Fd3 Gd4";
}

void tst_InstrumentChordPages::chordSamples()
{
    QFETCH(QString, id);
    QFETCH(int, index);
    QFETCH(QString, notes);
    const PageKind& k = kind(id);
    const std::unique_ptr<PageAccess> probe = k.make();
    QStringList expected;
    // paths() does not fit these rows, since they name just the pressed keys while the page holds
    // an entry for each of the 24.
    if (k.values == 24) {
        // The list follows the keys from C3 up; keys not pressed are "".
        const QStringList pressed = notes.split(' ');
        for (int key = 0; key < 24; ++key)
            expected << (pressed.contains(keyName(key)) ? probe->resources() + "piano_440_" + keyName(key) + ".mp3"
                                                        : QString());
    } else {
        expected = paths(probe->resources(), k.prefix, notes);
    }
    QCOMPARE(probe->samples().at(index), expected);
    // A silent string keeps -1 in the fingering.
    for (int s = 0; s < expected.size(); ++s)
        QCOMPARE(probe->fingerings().at(index).at(s) < 0, expected.at(s).isEmpty());
}

void tst_InstrumentChordPages::everyChordSoundsOnlyItsTones_data()
{
    eachPage();
}

void tst_InstrumentChordPages::everyChordSoundsOnlyItsTones()
{
    // Heard, not read: the notes of the sample files each chord plays must
    // belong to the chord its index names. This catches a slip in a table as
    // well as in a page's mapping from string and fret to sample.
    QFETCH(QString, id);
    // Semitones above the root, one list per chord type, in the order of chordTypeTexts(). Index
    // 6, the "7", is { 0, 4, 7, 10 }: on B, pitch class 11, that gives 11, 3, 6 and 9.
    static const QList<QList<int>> typeTones = {
        { 0, 4, 7 }, { 0, 3, 7 }, { 0, 4, 8 }, { 0, 3, 6, 9 }, { 0, 4, 7, 9 }, { 0, 3, 7, 9 },
        { 0, 4, 7, 10 }, { 0, 4, 7, 11 }, { 0, 3, 7, 10 }, { 0, 2, 4, 7, 10 }, { 0, 5, 7 },
    };
    // Catches a chord type added to or removed from the page's list but not here. It compares the
    // counts, not the order, so a reordering has to be carried over by hand.
    QCOMPARE(typeTones.size(), QMMusic::chordTypeTexts().size());
    const std::unique_ptr<PageAccess> probe = kind(id).make();
    const QStringList roots = { "A", "A b", "B", "B b", "C", "D", "D b", "E", "E b", "F", "G", "G b" };
    // Collected rather than failed at once, so that one run lists the bad chords of the whole
    // page.
    QStringList problems;
    for (int index = 0; index < 132; ++index) {
        const QString root = roots.at(index / 11);
        // Ties the local root order to the one the library uses; if they drifted apart, chords
        // would be judged against the wrong root.
        QCOMPARE(QMMusic::chordRootSlot(root), index / 11);
        QSet<int> chord;
        for (int interval : typeTones.at(index % 11))
            chord.insert((pitchClass(root) + interval) % 12);
        // Pitch classes ignore the octave, so doubled notes count once. A sample name that cannot
        // be parsed yields -1, which no chord contains, and is therefore reported as foreign.
        QSet<int> heard;
        for (const QString& sample : probe->samples().at(index))
            if (!sample.isEmpty())
                heard.insert(pitchClass(sample));
        const QString name = root + QMMusic::chordTypeTexts().at(index % 11);
        // Without this check a chord with no samples would pass, because an empty set has nothing
        // foreign in it.
        if (heard.size() < 2)
            problems << QString("%1 %2: fewer than two notes").arg(index).arg(name);
        // Missing tones are allowed. B 7 on the balalaika sounds Fd, A and B, which are 6, 9 and
        // 11, and passes without its third, Dd.
        if (!(heard - chord).isEmpty())
            problems << QString("%1 %2 (%3): %4 foreign to the chord")
                            .arg(index)
                            .arg(name, shown(probe->fingerings().at(index)))
                            .arg((heard - chord).size());
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void tst_InstrumentChordPages::tableMatchesItsFile_data()
{
    eachPage();
}

void tst_InstrumentChordPages::tableMatchesItsFile()
{
    QFETCH(QString, id);
    const PageKind& k = kind(id);
    const std::unique_ptr<PageAccess> probe = k.make();
    QVector<tables::ChordRow> rows;
    tables::Table table;
    QString error;
    // The path is joined from string literals at compile time and points into the source tree, so
    // the test needs the sources at the place they were built from.
    QVERIFY2(tables::readChordTable(QStringLiteral(STRUMVALE_SOURCE_DIR "/libs/cpp/QMMusic/") + k.table, &rows, &error, &table),
             qPrintable(error));
    // The piano table does not have a column per key: it has four columns in all. The others have
    // three plus one per string, so nine for the guitar.
    QCOMPARE(table.columns.size(), k.values == 24 ? 4 : 3 + k.values);
    QSet<int> seen;
    for (const tables::ChordRow& row : rows) {
        QVERIFY(row.index >= 0 && row.index < 132);
        // The index stored in the file must agree with the root and type beside it, so a row
        // cannot be right in its values yet filed under another chord.
        QCOMPARE(row.index, QMMusic::chordRootSlot(row.root) * 11 + QMMusic::chordTypeSlot(row.type));
        seen.insert(row.index);
        if (probe->fingerings().at(row.index) != row.values)
            QFAIL(qPrintable(QString("line %1 (%2%3): the page holds %4, the file %5")
                                 .arg(row.line)
                                 .arg(row.root, row.type, shown(probe->fingerings().at(row.index)), shown(row.values))));
    }
    // Since each index was checked to lie in 0 to 131, 132 distinct ones mean that no chord is
    // absent from the file. Repeated rows do not add to the set.
    QCOMPARE(seen.size(), 132);
}

void tst_InstrumentChordPages::addChordBounds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("notes");
    // These rows sit on both sides of each page's highest fret. For the guitar, fret 8 still
    // sounds (E4 raised by 8 is C5) while 9 is silent, as is anything below 0.
    QTest::newRow("guitar 8 and 9") << "guitar" << "-1 9 0 0 0 8" << "- - D3 G3 B3 C5";
    QTest::newRow("guitar below -1") << "guitar" << "-2 0 0 0 0 0" << "- A2 D3 G3 B3 E4";
    QTest::newRow("balalaika 9 and 10") << "balalaika" << "10 0 9" << "- E4 Fd5";
    QTest::newRow("mandolin 8 and 9") << "mandolin" << "9 0 0 8" << "- D4 A4 C6";
    QTest::newRow("ukulele 8 and beyond") << "ukulele" << "8 9 -1 0" << "Dd5 - - A4";
    QTest::newRow("bass 9 is past its frets") << "bass" << "9 8 0 14" << "- F2 D2 -";
    // The same call that is silent at fret 9 on the other bass page sounds here: the limit is 13,
    // with A1 raised by 13 giving Ad2, and 14 is silent.
    QTest::newRow("bass2 reaches 13") << "bass2" << "9 13 0 14" << "Cd2 Ad2 D2 -";
    // For the piano just 0 means pressed. The second flag is 1, not negative, and its key stays
    // silent all the same.
    QTest::newRow("piano flag 1 is no press")
        << "piano" << "0 1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 0"
        << "C3 - - - - - - - - - - - - - - - - - - - - - - B4";
}

void tst_InstrumentChordPages::addChordBounds()
{
    QFETCH(QString, id);
    QFETCH(QString, values);
    QFETCH(QString, notes);
    const PageKind& k = kind(id);
    const std::unique_ptr<PageAccess> probe = k.make();
    // Converted directly and not by parseValues, which would read the piano's flags as key names
    // and could not produce the 1 that row needs.
    QVector<int> given;
    for (const QString& v : values.split(' '))
        given << v.toInt();
    // Index 7 already holds a chord from the page's own table, so this also shows that addChord
    // replaces an entry.
    probe->add(7, given);
    // The values are kept as given, whether they sound or not.
    QCOMPARE(probe->fingerings().at(7), given);
    // paths() works for the piano here because its row spells out all 24 positions.
    QCOMPARE(probe->samples().at(7), paths(probe->resources(), k.prefix, notes));
}

void tst_InstrumentChordPages::indexOutsideTheTableIsIgnored_data()
{
    eachPage();
}

void tst_InstrumentChordPages::indexOutsideTheTableIsIgnored()
{
    QFETCH(QString, id);
    const PageKind& k = kind(id);
    const std::unique_ptr<PageAccess> probe = k.make();
    // Taken before the calls; later changes to the page do not reach these copies.
    const QVector<QStringList> samples = probe->samples();
    const QVector<QVector<int>> fingerings = probe->fingerings();
    // One below the first index, one past the last, and one far beyond. The values are all 0,
    // which each page accepts, so the index is the sole reason for the call to have no effect.
    for (int index : { -1, 132, 100000 })
        probe->add(index, QVector<int>(k.values, 0));
    QCOMPARE(probe->samples(), samples);
    QCOMPARE(probe->fingerings(), fingerings);
}

void tst_InstrumentChordPages::bassPagesShareTheirSamples()
{
    // Both bass pages sound the same files wherever their frets overlap.
    const std::unique_ptr<PageAccess> open = kind("bass").make();
    const std::unique_ptr<PageAccess> high = kind("bass2").make();
    // Fret 8 is the last that sounds on the first bass page; beyond it the lists would differ,
    // since the second goes on to 13.
    for (int fret = 0; fret <= 8; ++fret) {
        open->add(0, QVector<int>(4, fret));
        high->add(0, QVector<int>(4, fret));
        QCOMPARE(open->samples().at(0), high->samples().at(0));
        // Two lists of silent strings would also be equal, so each string must really have a file.
        QVERIFY(!open->samples().at(0).contains(QString()));
    }
}

void tst_InstrumentChordPages::photographNames_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("file");
    QTest::newRow("mandolin A") << "mandolin" << 0 << "mandolin_2240.jpg";
    // A value of -1 is written as X in the file name, and the frets follow each other in string
    // order.
    QTest::newRow("mandolin B, a string not played") << "mandolin" << 22 << "mandolin_X122.jpg";
    QTest::newRow("ukulele A") << "ukulele" << 0 << "ukulele_2100.jpg";
    // The frets 11, 11, 10 and 11 are written together without a separator.
    QTest::newRow("bass2 A b 7, two-digit frets") << "bass2" << 17 << "bass2_11111011.jpg";
    // The 24 keys fold into the 12 notes of one octave: A3, Cd4 and E4 are keys 9, 13 and 16,
    // which land at positions 9, 1 and 4.
    QTest::newRow("piano A, keys folded") << "piano" << 0 << "piano_X0XX0XXXX0XX.jpg";
}

void tst_InstrumentChordPages::photographNames()
{
    QFETCH(QString, id);
    QFETCH(int, index);
    QFETCH(QString, file);
    const std::unique_ptr<PageAccess> probe = kind(id).make();
    // Takes the id, not the sample prefix, so the two bass pages have photographs of their own.
    // Just the name is compared; the picture is not loaded.
    QCOMPARE(QMMusic::chordPhotoName("libs/cpp/QMMusic/", id, probe->fingerings().at(index)),
             ":/libs/cpp/QMMusic/_resources/imgs/Chords/" + file);
}

void tst_InstrumentChordPages::pianoChordsOfTheSameNotesShareKeys()
{
    const std::unique_ptr<PageAccess> probe = kind("piano").make();
    const QVector<QVector<int>> f = probe->fingerings();
    // A b, C and E aug; A, C, E b and G b dim; C 6 and A m7.
    const QList<QList<int>> groups = { { 13, 46, 79 }, { 3, 47, 91, 124 }, { 48, 8 } };
    for (const QList<int>& group : groups)
        for (int index : group)
            QCOMPARE(f.at(index), f.at(group.first()));
    // Every key plays in some chord.
    QSet<int> pressed;
    for (const QVector<int>& chord : f)
        for (int key = 0; key < 24; ++key)
            if (chord.at(key) == 0)
                pressed.insert(key);
    QCOMPARE(pressed.size(), 24);
}

void tst_InstrumentChordPages::pianoKeyPicturesForEveryChord()
{
    const std::unique_ptr<PageAccess> probe = kind("piano").make();
    // Keyed by pattern, because chords that share keys share a picture and need to be checked once
    // only.
    QMap<QString, QImage> diagrams;
    for (const QVector<int>& chord : probe->fingerings()) {
        const QString pattern = QMMusic::pianoKeyPattern(chord);
        if (diagrams.contains(pattern))
            continue;
        const QString folder = ":/libs/cpp/QMMusic/_resources/imgs/Chords/";
        const QImage diagram(folder + "a_" + pattern + ".png");
        const QImage named(folder + "b_" + pattern + ".png");
        // QImage reports a missing or unreadable file as a null image and not as an error, so this
        // has to come before the size and pixel checks.
        QVERIFY2(!diagram.isNull() && !named.isNull(), qPrintable(pattern));
        QCOMPARE(diagram.size(), QSize(300, 200));
        QCOMPARE(named.size(), QSize(300, 200));
        // Transparent around the keyboard, the names on top of the keys.
        for (const QImage& img : { diagram, named }) {
            // Alpha 0 is fully transparent and 255 fully opaque. The points are the first and last
            // pixel of a 300 by 200 picture and one in its middle.
            QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(img.pixel(299, 199)), 0);
            QCOMPARE(qAlpha(img.pixel(150, 120)), 255);
        }
        QVERIFY2(diagram != named, qPrintable(pattern));
        diagrams.insert(pattern, diagram);
    }
    // The 132 chords need 103 different patterns, so this number changes whenever an edit to the
    // piano table adds or removes one.
    QCOMPARE(diagrams.size(), 103);
    // Every pattern has a picture of its own.
    const QList<QImage> pictures = diagrams.values();
    // Starting b at a + 1 compares each pair once, 5253 pairs for 103 pictures. The map holds the
    // "a_" pictures, so those are the ones compared.
    for (int a = 0; a < pictures.size(); ++a)
        for (int b = a + 1; b < pictures.size(); ++b)
            QVERIFY(pictures.at(a) != pictures.at(b));
}

void tst_InstrumentChordPages::createShopAddsTheEntries_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("shop");
    QTest::newRow("guitar") << "guitar" << "QMMusic::GuitarShop";
    QTest::newRow("balalaika") << "balalaika" << "QMMusic::BalalaikaShop";
    QTest::newRow("mandolin") << "mandolin" << "QMMusic::MandolinShop";
    QTest::newRow("ukulele") << "ukulele" << "QMMusic::UkuleleShop";
    QTest::newRow("bass") << "bass" << "QMMusic::BassShop";
    // Both bass pages create the same shop class.
    QTest::newRow("bass2") << "bass2" << "QMMusic::BassShop";
    QTest::newRow("piano") << "piano" << "QMMusic::PianoShop";
}

void tst_InstrumentChordPages::createShopAddsTheEntries()
{
    QFETCH(QString, id);
    QFETCH(QString, shop);
    const std::unique_ptr<PageAccess> probe = kind(id).make();
    QMMusic::ChordsMainPage* page = probe->page();
    QMenu* more = page->promoMenuBar()->moreMenu();
    // The menu may already hold entries, so this count marks where those added by createShop()
    // begin.
    const int before = more->actions().size();
    for (QAction* action : more->actions())
        QVERIFY(action->text() != "Wikipedia");
    // The shop must not exist until createShop() is called; opening a page does not create it.
    QVERIFY(!page->shop());

    page->createShop();
    QVERIFY(page->shop());
    QCOMPARE(page->shop()->metaObject()->className(), qPrintable(shop));
    // As a child of the page the shop is deleted along with it, so the test has nothing to clean
    // up.
    QCOMPARE(page->shop()->parent(), page);
    QStringList texts;
    // Separators are written as "-", so the comparison below fixes their places as well as the
    // order of the entries.
    for (QAction* action : more->actions().mid(before))
        texts << (action->isSeparator() ? QString("-") : action->text());
    QCOMPARE(texts, QStringList({ "-", "Must Have", "Nice to Have", "Read", "Hear", "See", "-", "Wikipedia" }));
}

// The class with Q_OBJECT is defined in a source file and not in a header, so the moc output has
// to be included at the end, after the class is complete.
STRUMVALE_APP_TEST_MAIN(tst_InstrumentChordPages)
#include "tst_InstrumentChordPages.moc"
