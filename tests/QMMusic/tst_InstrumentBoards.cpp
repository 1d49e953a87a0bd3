/*
 * Runs one set of checks over five instrument boards, with the expected counts, tunings and orders
 * held in the table that kinds() returns. A _data slot lists the instruments by word, the test
 * fetches one word, and kindOf finds its Kind. That Kind makes either a real board for presses and
 * scans, or a Probe whose inner lists are copied into a BoardState. Points come from BoardTestKit
 * and sample ranges from a list file. Press positions equal table coordinates at 800 x 194.
 */
#include "AppTestMain.h"
#include "StringBoardChecks.h"

#include <QMMusic/BalalaikaBoard.h>
#include <QMMusic/BanjoBoard.h>
#include <QMMusic/BassBoard.h>
#include <QMMusic/MandolinBoard.h>
#include <QMMusic/NoteNames.h>
#include <QMMusic/UkuleleBoard.h>


#include <functional>
#include <memory>

using BoardTestKit::Point;
using QMMusic::BoardBase;

namespace {

// What the tests read from a board beyond its public face.
struct BoardState
{
    QStringList names;
    QStringList training;
    QMap<QString, QString> paths;
    bool hasPicture = false;
};

// Reads members that are out of reach for a test holding a BoardBase pointer. The this-> is
// required because the base class depends on the template parameter, so the compiler would not
// look the bare names up there.
template <typename Board>
class Probe : public Board
{
public:
    Probe()
        : Board(nullptr)
    {
    }
    BoardState state() const
    {
        return {this->overlayNames, this->trainingNotes.toList(), this->overlayPaths,
                !this->boardPixmap.isNull()};
    }
};

// The orders the boards keep their two note lists in.
enum class Order {
    Chromatic,           // rising pitch
    Letters,             // A to G, each natural before its sharp, octaves rising within each
    NaturalsThenSharps,  // naturals C D E F G A B, then sharps G A C D F, octaves rising within each
};

// One row of expectations per board. The fields are filled by position in kinds(), so a new field
// in the middle shifts all those after it.
struct Kind
{
    const char* word;
    // Size of the point table, where a note counts once per place; runs below counts each distinct
    // note once. For the bass, E1 up to D4# is 35 semitones, hence 36 runs.
    int points;
    int runs;
    QStringList tuning;  // top row first
    QStringList last;    // notes the table keeps after all the others
    Order overlayOrder;
    Order trainingOrder;
    // Map keys sort as text, whatever order the lists have: the ukulele's first is A4 though it
    // also has the lower C4, and "Gd5" follows "G5" because 'd' sorts after the digits.
    const char* firstPath;  // the overlay map's first and last keys
    const char* lastPath;
    // Hands over a new board without a parent, so the caller's unique_ptr is its only owner.
    std::function<std::unique_ptr<BoardBase>()> make;
    // Builds a probe for the call and throws it away, so each call gives the state of a newly made
    // board.
    std::function<BoardState()> state;
};

// Fills in the two factories, which is why the rows in kinds() end in two empty braces. Neither
// lambda creates a board until it is called, so building the table needs no widgets.
template <typename Board>
Kind kind(Kind k)
{
    k.make = [] { return std::unique_ptr<BoardBase>(new Board(nullptr)); };
    k.state = [] { return Probe<Board>().state(); };
    return k;
}

const QVector<Kind>& kinds()
{
    // Built once, on first use, and constant from then on; references from kindOf stay valid while
    // the tests run.
    static const QVector<Kind> all = {
        kind<QMMusic::UkuleleBoard>({"Ukulele", 79, 25, {"A4", "E4", "C4", "G4"}, {},
                                     Order::Chromatic, Order::NaturalsThenSharps,
                                     ":/Ukulele_A4.png", ":/Ukulele_Gd5.png", {}, {}}),
        // "A6" comes after the sharps.
        kind<QMMusic::MandolinBoard>({"Mandolin", 84, 39, {"E5", "A4", "D4", "G3"}, {"A6"},
                                      Order::Letters, Order::Letters,
                                      ":/Mandolin_A3.png", ":/Mandolin_Gd6.png", {}, {}}),
        kind<QMMusic::BalalaikaBoard>({"Balalaika", 63, 25, {"A4", "E4", "E4"}, {},
                                       Order::Letters, Order::Letters,
                                       ":/Balalaika_A4.png", ":/Balalaika_Gd5.png", {}, {}}),
        // The short fifth string begins at the fifth fret, as its open G4.
        kind<QMMusic::BanjoBoard>({"Banjo", 115, 35, {"D4", "B3", "G3", "D3", "G4"}, {},
                                   Order::Letters, Order::Letters,
                                   ":/Banjo_A3.png", ":/Banjo_Gd5.png", {}, {}}),
        kind<QMMusic::BassBoard>({"Bass", 88, 36, {"G2", "D2", "A1", "E1"}, {},
                                  Order::Letters, Order::NaturalsThenSharps,
                                  ":/Bass_A1.png", ":/Bass_Gd3.png", {}, {}}),
    };
    return all;
}

const Kind& kindOf(const QString& word)
{
    for (const Kind& k : kinds())
        if (k.word == word)
            return k;
    qFatal("no board %s", qPrintable(word));
    return kinds().first();
}

void addWords()
{
    QTest::addColumn<QString>("word");
    // The word serves as row name and as data, so a failure names the instrument and one board can
    // be run alone.
    for (const Kind& k : kinds())
        QTest::newRow(k.word) << QString(k.word);
}

// The board notes in the given order, worked out from their pitches.
QStringList ordered(QStringList notes, Order order)
{
    // Turns a note into a text whose alphabetical order is the wanted order. The name must be a
    // letter, one octave digit and perhaps '#'. By Letters, A5 becomes "A05" and A4# becomes
    // "A14", so the natural A of every octave comes before the sharps.
    auto key = [order](const QString& note) {
        const int pitch = BoardTestKit::pitchOf(note);
        const bool sharp = note.endsWith('#');
        const int octave = note.at(1).digitValue();
        switch (order) {
        // Padded to three digits because texts are compared: without the zeros, 100 would sort
        // before 99.
        case Order::Chromatic: return QString("%1").arg(pitch, 3, 10, QChar('0'));
        case Order::Letters: return QString("%1%2%3").arg(note.at(0)).arg(int(sharp)).arg(octave);
        // The sharp flag comes first and splits the list in two; the position in the letter row
        // comes next. C5 gives "005", D4 "014" and G4# "104".
        case Order::NaturalsThenSharps: {
            const QString letters = sharp ? "GACDF" : "CDEFGAB";
            return QString("%1%2%3").arg(int(sharp)).arg(letters.indexOf(note.at(0))).arg(octave);
        }
        }
        return QString();
    };
    std::sort(notes.begin(), notes.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
    return notes;
}

QStringList fileNames(const QStringList& notes)
{
    QStringList names;
    for (const QString& note : notes)
        names << QMMusic::boardNoteToFileName(note);
    return names;
}

// The sample files the build makes, as prefix -> lowest and highest pitch.
QMap<QString, QPair<int, int>> sampleRanges()
{
    QMap<QString, QPair<int, int>> ranges;
    QFile file(QStringLiteral(STRUMVALE_SAMPLE_LIST));
    // An unreadable list gives an empty map, which everyNoteHasASample then reports as a missing
    // prefix.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ranges;
    // "Cd3" is the board note "C3#".
    auto pitch = [](const QString& fileNote) {
        // "Cd3" has three characters with 'd' in the middle, so it gives "C" + "3" + "#"; "E2" has
        // two and passes through unchanged.
        const bool sharp = fileNote.size() == 3 && fileNote.at(1) == 'd';
        return BoardTestKit::pitchOf(fileNote.left(1) + fileNote.right(1) + (sharp ? "#" : ""));
    };
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(',');
        // Keeps rows of five cells and skips '#' lines and the heading that starts with "prefix".
        // Cells 3 and 4, counted from zero, are the lowest and highest note; a repeated prefix
        // overwrites the earlier range.
        if (!line.startsWith('#') && cells.size() == 5 && cells.at(0) != "prefix")
            ranges.insert(cells.at(0), {pitch(cells.at(3)), pitch(cells.at(4))});
    }
    return ranges;
}

} // namespace

// The ukulele, mandolin, balalaika, banjo and bass boards: their tables
// checked by what they mean, their note lists, and what a press on each
// gives, including where boxes overlap.
class tst_InstrumentBoards : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs the _data slot of the same name first, and then the test once for each row it
    // added.
    void eachIsABoardOfItsInstrument_data() { addWords(); }
    void eachIsABoardOfItsInstrument();
    void tableMeansWhatItSays_data() { addWords(); }
    void tableMeansWhatItSays();
    void listsHoldTheTableNotesInTheirOrder_data() { addWords(); }
    void listsHoldTheTableNotesInTheirOrder();
    void everyPointNamesItsNote_data() { addWords(); }
    void everyPointNamesItsNote();
    void placesKeepTheirFrets_data() { addWords(); }
    void placesKeepTheirFrets();
    void scanNamesTheTrainingNotesOnly_data() { addWords(); }
    void scanNamesTheTrainingNotesOnly();
    void everyNoteHasASample_data() { addWords(); }
    void everyNoteHasASample();
    void pressSoundsTheInstrument_data();
    void pressSoundsTheInstrument();
    void examples_data();
    void examples();
};

void tst_InstrumentBoards::eachIsABoardOfItsInstrument()
{
    QFETCH(QString, word);
    const Kind& k = kindOf(word);
    std::unique_ptr<BoardBase> board = k.make();
    const QMetaObject* meta = board->metaObject();
    QCOMPARE(QString(meta->className()), "QMMusic::" + word + "Board");
    // The superclass must be BoardBase directly; a class in between, with its own Q_OBJECT, would
    // fail here.
    QCOMPARE(meta->superClass(), &BoardBase::staticMetaObject);
    // Data only: no signals, slots or properties of its own.
    QCOMPARE(meta->methodCount(), BoardBase::staticMetaObject.methodCount());
    // Both counts include inherited entries, so equal totals mean the board class adds none.
    QCOMPARE(meta->propertyCount(), BoardBase::staticMetaObject.propertyCount());
    QVERIFY(k.state().hasPicture);
}

void tst_InstrumentBoards::tableMeansWhatItSays()
{
    QFETCH(QString, word);
    const Kind& k = kindOf(word);
    const QVector<Point> points = StringBoardChecks::checkedTable(word, k.tuning, k.last);
    // A failed check inside checkedTable leaves only that function, so the test has to ask for the
    // failure and stop itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(points.size(), k.points);
    QCOMPARE(BoardTestKit::distinctNotes(points).size(), k.runs);
}

void tst_InstrumentBoards::listsHoldTheTableNotesInTheirOrder()
{
    QFETCH(QString, word);
    const Kind& k = kindOf(word);
    const BoardState state = k.state();
    StringBoardChecks::listsHoldTheTableNotes(BoardTestKit::readPoints(word), state.names, state.training);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(state.training, ordered(state.training, k.trainingOrder));
    // Overlay names are checked against the training notes, put in overlay order and spelled as
    // files. The ukulele needs this, with naturals first for training but rising pitch for
    // overlays.
    QCOMPARE(state.names, fileNames(ordered(state.training, k.overlayOrder)));

    // One overlay per name, each lookup name leading to its "@2x" picture.
    QCOMPARE(state.paths.size(), state.names.size());
    for (const QString& name : state.names)
        QCOMPARE(state.paths.value(":/" + word + "_" + name + ".png"), ":/" + word + "_" + name + "@2x.png");
    QCOMPARE(state.paths.firstKey(), QString(k.firstPath));
    QCOMPARE(state.paths.lastKey(), QString(k.lastPath));
}

void tst_InstrumentBoards::everyPointNamesItsNote()
{
    QFETCH(QString, word);
    const Kind& k = kindOf(word);
    std::unique_ptr<BoardBase> board = k.make();
    StringBoardChecks::everyPointNamesItsNote(*board, BoardTestKit::readPoints(word));
}

void tst_InstrumentBoards::placesKeepTheirFrets()
{
    QFETCH(QString, word);
    std::unique_ptr<BoardBase> board = kindOf(word).make();
    StringBoardChecks::placesKeepTheirFrets(*board, BoardTestKit::readPoints(word));
}

void tst_InstrumentBoards::scanNamesTheTrainingNotesOnly()
{
    QFETCH(QString, word);
    const Kind& k = kindOf(word);
    std::unique_ptr<BoardBase> board = k.make();
    StringBoardChecks::scanNamesTheTrainingNotes(*board, k.state().training);
}

void tst_InstrumentBoards::everyNoteHasASample()
{
    QFETCH(QString, word);
    const QMap<QString, QPair<int, int>> ranges = sampleRanges();
    const QString prefix = word.toLower();
    // Checked first, since operator[] on this const map returns {0, 0} for a missing prefix, and
    // the loop would blame a note instead of the missing row.
    QVERIFY2(ranges.contains(prefix), qPrintable(prefix));
    // The loop holds a reference to a member of a temporary BoardState, which keeps that whole
    // object alive until the loop ends.
    for (const QString& note : kindOf(word).state().training) {
        const int pitch = BoardTestKit::pitchOf(note);
        QVERIFY2(pitch >= ranges[prefix].first && pitch <= ranges[prefix].second, qPrintable(note));
    }
}

void tst_InstrumentBoards::pressSoundsTheInstrument_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("accidental");
    QTest::addColumn<QString>("sample");
    // The signal carries the natural and the accidental apart, while the file name joins them: C4
    // with 1 is "Cd4".
    QTest::newRow("Ukulele") << "Ukulele" << QPoint(148, 119) << "C4" << 1 << "ukulele_440_Cd4.mp3";
    QTest::newRow("Mandolin") << "Mandolin" << QPoint(699, 63) << "A6" << 0 << "mandolin_440_A6.mp3";
    QTest::newRow("Balalaika") << "Balalaika" << QPoint(228, 101) << "F4" << 1 << "balalaika_440_Fd4.mp3";
    QTest::newRow("Banjo") << "Banjo" << QPoint(547, 111) << "D5" << 0 << "banjo_440_D5.mp3";
    QTest::newRow("Bass") << "Bass" << QPoint(759, 58) << "D4" << 1 << "bass_440_Dd4.mp3";
}

void tst_InstrumentBoards::pressSoundsTheInstrument()
{
    QFETCH(QString, word);
    QFETCH(QPoint, press);
    QFETCH(QString, note);
    QFETCH(int, accidental);
    QFETCH(QString, sample);
    std::unique_ptr<BoardBase> board = kindOf(word).make();
    board->setFixedSize(800, 194);
    QSignalSpy changed(board.get(), &BoardBase::noteChanged);
    BoardTestKit::PlayRecorder played;
    QTest::mousePress(board.get(), Qt::LeftButton, {}, press);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), note);
    QCOMPARE(changed.at(0).at(1).toInt(), accidental);
    // Comparing the whole list also proves that the press plays one sample and no more.
    QCOMPARE(played.files(), QStringList{QMWidgets::App::instance()->resourcesPath() + sample});
}

namespace {
struct Example
{
    const char* word;
    BoardTestKit::PressRow press;
};
} // namespace

// Rows name instrument, width, x, y and the expected note, empty for a miss. Halving cuts off
// fractions: on the bass, (1569, 225) at 1600 becomes (784, 112). The banjo's fifth string starts
// at fret 5 with G4, so fret 22 is 17 semitones up, C6. Its G3 string shows the nearest-place rule
// at y 88: x 715 is D5, 716 to 732 D5#, and 733 E5, which are frets 19, 20 and 21.
void tst_InstrumentBoards::examples_data()
{
    // Presses on a board of the given width (the height in the frame's
    // proportions); at 800 the press is the scaled point itself.
    const Example rows[] = {
        // Halved and truncated at 1600 x 388.
        {"Ukulele", {1600, 216, 238, "C4"}},
        {"Ukulele", {1600, 256, 238, ""}},  // between the open string and the first fret
        {"Ukulele", {1600, 1410, 128, "A4"}},
        // At 1000 x 242, x 134 scales to 107.2 (inside the box), 135 to 108.
        {"Ukulele", {1000, 134, 112, "E4"}},
        {"Ukulele", {1000, 135, 112, ""}},
        // Box edges are inclusive.
        {"Ukulele", {800, 76, 62, "A4"}},
        {"Ukulele", {800, 107, 71, "A4"}},
        {"Ukulele", {800, 75, 67, ""}},
        {"Ukulele", {800, 92, 72, ""}},
        {"Ukulele", {800, 717, 62, "A4"}},
        {"Ukulele", {800, 718, 62, ""}},
        {"Ukulele", {800, 719, 62, "A4"}},
        {"Ukulele", {800, 782, 154, "G4"}},
        {"Ukulele", {800, 782, 155, ""}},
        // Where boxes overlap, the nearer place wins: fret 15 or the body.
        {"Ukulele", {800, 680, 120, "D5#"}},
        {"Ukulele", {800, 681, 120, "C4"}},
        {"Ukulele", {800, 570, 119, "B4"}},
        // Past the last fret, the open string.
        {"Ukulele", {800, 770, 92, "E4"}},
        {"Ukulele", {800, 770, 62, "A4"}},
        {"Ukulele", {800, 770, 120, "C4"}},
        {"Ukulele", {800, 743, 149, "G4"}},
        {"Ukulele", {800, 300, 78, ""}},  // between rows

        {"Mandolin", {1600, 380, 222, "G3"}},
        {"Mandolin", {1600, 1412, 258, "C5"}},  // (706, 129): nearer fret 17 than the body
        {"Mandolin", {1600, 1420, 258, "G3"}},
        {"Mandolin", {1600, 1410, 260, "C5"}},
        {"Mandolin", {800, 712, 130, "G3"}},
        {"Mandolin", {800, 699, 63, "A6"}},
        {"Mandolin", {800, 690, 63, "A6"}},
        {"Mandolin", {800, 689, 63, "G6#"}},
        {"Mandolin", {800, 174, 106, "G3"}},
        {"Mandolin", {800, 173, 111, ""}},
        {"Mandolin", {800, 190, 116, ""}},
        {"Mandolin", {800, 206, 111, ""}},
        {"Mandolin", {800, 760, 63, "E5"}},
        {"Mandolin", {800, 760, 83, "A4"}},
        {"Mandolin", {800, 760, 105, "D4"}},
        {"Mandolin", {800, 760, 129, "G3"}},
        {"Mandolin", {800, 300, 88, ""}},

        {"Balalaika", {1600, 254, 252, "E4"}},
        {"Balalaika", {1600, 1544, 196, "B5"}},  // (772, 98): nearer fret 19 than the body
        {"Balalaika", {800, 769, 98, "B5"}},
        {"Balalaika", {800, 773, 98, "B5"}},
        {"Balalaika", {800, 774, 98, "E4"}},
        {"Balalaika", {800, 177, 99, "F4"}},
        {"Balalaika", {800, 177, 126, "F4"}},
        {"Balalaika", {800, 611, 98, "E5"}},
        {"Balalaika", {800, 611, 129, "E5"}},
        {"Balalaika", {800, 106, 95, "E4"}},
        {"Balalaika", {800, 105, 100, ""}},
        {"Balalaika", {800, 775, 63, "A4"}},
        {"Balalaika", {800, 786, 63, "A4"}},
        {"Balalaika", {800, 761, 63, "E6"}},
        {"Balalaika", {800, 300, 86, ""}},
        {"Balalaika", {800, 300, 113, ""}},

        {"Banjo", {1600, 1560, 202, "D3"}},
        {"Banjo", {1600, 1561, 203, "D3"}},
        {"Banjo", {800, 80, 99, "D3"}},
        {"Banjo", {800, 780, 101, "D3"}},
        {"Banjo", {800, 781, 64, "D4"}},
        {"Banjo", {800, 80, 88, "G3"}},
        // The fifth string: G4 where it begins at the fifth fret, a semitone
        // more a fret from there, nothing before it, open again at the body.
        {"Banjo", {800, 305, 111, "G4"}},
        {"Banjo", {800, 387, 112, "A4"}},
        {"Banjo", {800, 547, 111, "D5"}},
        {"Banjo", {800, 758, 114, "C6"}},
        {"Banjo", {800, 780, 113, "G4"}},
        {"Banjo", {800, 289, 111, "G4"}},
        {"Banjo", {800, 288, 111, ""}},
        // The first string's frets 20 to 22, the second string's 21.
        {"Banjo", {800, 724, 64, "A5#"}},
        {"Banjo", {800, 741, 65, "B5"}},
        {"Banjo", {800, 757, 65, "C6"}},
        {"Banjo", {800, 741, 77, "G5#"}},
        // Where boxes overlap, the nearer place wins; midway, the natural.
        {"Banjo", {800, 755, 102, "C5"}},
        {"Banjo", {800, 730, 77, "G5"}},
        {"Banjo", {800, 705, 65, "A5"}},
        {"Banjo", {800, 758, 78, "A5"}},
        {"Banjo", {800, 715, 88, "D5"}},
        {"Banjo", {800, 716, 88, "D5#"}},
        {"Banjo", {800, 724, 88, "D5#"}},
        {"Banjo", {800, 732, 88, "D5#"}},
        {"Banjo", {800, 733, 88, "E5"}},
        {"Banjo", {800, 64, 88, "G3"}},
        {"Banjo", {800, 63, 88, ""}},
        {"Banjo", {800, 300, 40, ""}},
        {"Banjo", {800, 300, 150, ""}},

        {"Bass", {1600, 1568, 224, "E1"}},
        {"Bass", {1600, 1569, 225, "E1"}},
        {"Bass", {800, 73, 103, "E1"}},
        {"Bass", {800, 785, 112, "E1"}},
        {"Bass", {800, 785, 56, "G2"}},
        {"Bass", {800, 57, 103, "E1"}},
        {"Bass", {800, 56, 103, ""}},
        {"Bass", {800, 719, 59, "C4#"}},
        {"Bass", {800, 747, 58, "D4"}},
        {"Bass", {800, 748, 58, "D4#"}},
        {"Bass", {800, 748, 114, "B2"}},
        {"Bass", {800, 749, 114, "C3"}},
        {"Bass", {800, 300, 85, ""}},
    };
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QString>("note");
    // The name is built from the row's own numbers, such as "Banjo 800: (547, 111)", so a failure
    // can be found in the table above.
    for (const Example& r : rows)
        QTest::addRow("%s %d: (%d, %d)", r.word, r.press.width, r.press.x, r.press.y)
            << QString(r.word) << r.press.width << QPoint(r.press.x, r.press.y) << QString(r.press.note);
}

void tst_InstrumentBoards::examples()
{
    QFETCH(QString, word);
    QFETCH(int, width);
    QFETCH(QPoint, press);
    QFETCH(QString, note);
    std::unique_ptr<BoardBase> board = kindOf(word).make();
    // Multiplying first matters in whole numbers: 1000 * 194 / 800 is 242, whereas 1000 / 800
    // would already be cut to 1.
    board->setFixedSize(width, width * 194 / 800);
    QCOMPARE(board->noteAt(press.x(), press.y()), note);
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output is included here, after the
// definition.
STRUMVALE_APP_TEST_MAIN(tst_InstrumentBoards)

#include "tst_InstrumentBoards.moc"
