#include <QMMusic/NoteNames.h>

#include <QtTest>

using namespace QMMusic;

// The note spellings shared by boards, staff, trainer and chord pages.
class tst_NoteNames : public QObject
{
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void foldingAgreesWithTheKeyboard();
};

void tst_NoteNames::conversions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("accidental");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedAccidental");

    struct Row
    {
        const char* function;
        const char* input;
        int accidental;
        const char* expected;
        int expectedAccidental;
    };
    const Row rows[] = {
        // Folding onto naturals and sharps; only C flat and B sharp cross
        // the octave, and anything but an upper-case letter keeps its name.
        {"fold", "A4", -1, "Gd4", 0},   {"fold", "A4", 0, "A4", 0},     {"fold", "A4", 1, "Ad4", 0},
        {"fold", "B3", -1, "Ad3", 0},   {"fold", "B3", 1, "C4", 0},     {"fold", "B9", 1, "C10", 0},
        {"fold", "C4", -1, "B3", 0},    {"fold", "C0", -1, "B-1", 0},   {"fold", "D5", -1, "Cd5", 0},
        {"fold", "E4", -1, "Dd4", 0},   {"fold", "E4", 1, "F4", 0},     {"fold", "F2", -1, "E2", 0},
        {"fold", "F2", 1, "Fd2", 0},    {"fold", "G3", -1, "Fd3", 0},   {"fold", "G3", 2, "Gd3", 0},
        {"fold", "G3", -2, "Fd3", 0},   {"fold", "G3#", 0, "G3", 0},    {"fold", "B", 1, "C1", 0},
        {"fold", "C", -1, "B-1", 0},    {"fold", "G", 1, "Gd", 0},      {"fold", "", 1, "", 0},
        {"fold", "H4", 1, "H4", 0},     {"fold", "a4", -1, "a4", 0},
        // Board notes to a note with its accidental, and to file names.
        {"toNote", "G3#", 0, "G3", 1},  {"toNote", "G3", 0, "G3", 0},   {"toNote", "C6#", 0, "C6", 1},
        {"toNote", "", 0, "", 0},       {"toNote", "G", 0, "G", 0},     {"toNote", "g3#", 0, "g3", 1},
        {"toFile", "G3#", 0, "Gd3", 0}, {"toFile", "G3", 0, "G3", 0},   {"toFile", "A0#", 0, "Ad0", 0},
        {"toFile", "C8", 0, "C8", 0},   {"toFile", "", 0, "", 0},       {"toFile", "E", 0, "E", 0},
        // Key numbers, unclamped; other letters count 0 and drop the accidental.
        {"key", "A0", 0, "1", 0},       {"key", "C8", 0, "88", 0},      {"key", "A4", 0, "49", 0},
        {"key", "B4", -1, "50", 0},     {"key", "E4", 1, "45", 0},      {"key", "C4", -1, "39", 0},
        {"key", "B3", 1, "40", 0},      {"key", "A0#", 0, "1", 0},      {"key", "a4", 1, "36", 0},
        {"key", "", 0, "-12", 0},       {"key", "C9", 0, "100", 0},     {"key", "A", 0, "1", 0},
        {"key", "Gx", 1, "0", 0},
    };
    for (const Row& r : rows)
        QTest::addRow("%s %s %d", r.function, r.input, r.accidental)
            << r.function << r.input << r.accidental << r.expected << r.expectedAccidental;
}

void tst_NoteNames::conversions()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(int, accidental);
    QFETCH(QString, expected);
    QFETCH(int, expectedAccidental);

    if (function == "fold") {
        QCOMPARE(enharmonicFolding(input, accidental), expected);
    } else if (function == "toNote") {
        int result = -7;
        QCOMPARE(boardNoteToNote(input, &result), expected);
        QCOMPARE(result, expectedAccidental);
        QCOMPARE(boardNoteToNote(input), expected);
    } else if (function == "toFile") {
        QCOMPARE(boardNoteToFileName(input), expected);
    } else {
        QCOMPARE(pianoKeyNumber(input, accidental), expected.toInt());
    }
}

// A flat or sharp folded onto a file name must land on the key a semitone
// below or above, for every note the keyboard holds.
void tst_NoteNames::foldingAgreesWithTheKeyboard()
{
    for (int octave = 0; octave <= 8; ++octave) {
        for (QChar letter : QString("CDEFGAB")) {
            const QString note = QString(letter) + QString::number(octave);
            for (int accidental = -1; accidental <= 1; ++accidental) {
                const QString file = enharmonicFolding(note, accidental);
                // A file name spells a sharp with "d" between letter and octave.
                const bool sharp = file.mid(1, 1) == "d";
                const QString natural = file.left(1) + file.mid(sharp ? 2 : 1);
                const int key = natural.size() == 2 ? pianoKeyNumber(natural, sharp ? 1 : 0)
                                                    : 12 * natural.mid(1).toInt() - 12
                                                        + (natural.startsWith('B') ? 15 : 4);
                QVERIFY2(key == pianoKeyNumber(note, accidental),
                         qPrintable(QString("%1 %2 -> %3").arg(note).arg(accidental).arg(file)));
            }
        }
    }
}

QTEST_APPLESS_MAIN(tst_NoteNames)

#include "tst_NoteNames.moc"
