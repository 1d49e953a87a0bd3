// The eleven reference-tone pages, from one table written out here: what each
// shows, which file each string plays at 440 and 415 Hz, and the pages' own
// twists (the bass guitar's fifth string, the balalaika's two E4 strings).

#include "AppTestMain.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMusic/BalalaikaTuner.h>
#include <QMMusic/BanjoTuner.h>
#include <QMMusic/BassGuitarTuner.h>
#include <QMMusic/ButtonsPanel.h>
#include <QMMusic/CelloTuner.h>
#include <QMMusic/DombraTuner.h>
#include <QMMusic/DoubleBassTuner.h>
#include <QMMusic/GuitarTuner.h>
#include <QMMusic/MandolinTuner.h>
#include <QMMusic/ModesPanel.h>
#include <QMMusic/TuneButton.h>
#include <QMMusic/TunerStringTable.h>
#include <QMMusic/UkuleleTuner.h>
#include <QMMusic/ViolaTuner.h>
#include <QMMusic/ViolinTuner.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <memory>

using QMMultiMedia::AudioPoolPlayer;
using QMMusic::TunerBasePage;
using QMWidgets::App;

namespace {

using Factory = std::function<TunerBasePage*()>;

// What one page is expected to be: the key it is looked up by, a way to make it, and the parts its
// file names are built from. The tests here read their expectations from these rows and compare
// the pages against them.
struct PageRow
{
    const char* name;
    // Gives a new page at each call, and the caller owns it; everyPage puts it straight into a
    // unique_ptr.
    Factory make;
    // First part of the tone's file name. It need not match the page: violin and viola both use
    // violine, so their A4 strings ask for the same file.
    const char* prefix;
    QStringList strings; // button 0 first, as the instrument is tuned
};

// Written from the instruments' tunings, independently of the table the
// pages read.
const QList<PageRow>& pageRows()
{
    // Built at the first call and kept until the program ends, so references into it, such as
    // those rowOf returns, stay valid.
    static const QList<PageRow> rows = {
        {"ViolinTuner", [] { return new QMMusic::ViolinTuner; }, "violine", {"G3", "D4", "A4", "E5"}},
        {"ViolaTuner", [] { return new QMMusic::ViolaTuner; }, "violine", {"C3", "G3", "D4", "A4"}},
        {"CelloTuner", [] { return new QMMusic::CelloTuner; }, "cello", {"C2", "G2", "D3", "A3"}},
        {"DoubleBassTuner", [] { return new QMMusic::DoubleBassTuner; }, "doublebass", {"E1", "A1", "D2", "G2"}},
        {"GuitarTuner", [] { return new QMMusic::GuitarTuner; }, "guitar", {"E2", "A2", "D3", "G3", "B3", "E4"}},
        {"BassGuitarTuner", [] { return new QMMusic::BassGuitarTuner; }, "bassguitar", {"B0", "E1", "A1", "D2", "G2"}},
        {"UkuleleTuner", [] { return new QMMusic::UkuleleTuner; }, "ukulele", {"G4", "C4", "E4", "A4"}},
        {"BanjoTuner", [] { return new QMMusic::BanjoTuner; }, "banjo", {"G4", "D3", "G3", "B3", "D4"}},
        {"BalalaikaTuner", [] { return new QMMusic::BalalaikaTuner; }, "balalaika", {"E4", "E4", "A4"}},
        {"MandolinTuner", [] { return new QMMusic::MandolinTuner; }, "mandolin", {"G3", "D4", "A4", "E5"}},
        {"DombraTuner", [] { return new QMMusic::DombraTuner; }, "dombra", {"D3", "G3"}},
    };
    return rows;
}

// Finds a row by the page's name. The names everyPage passes come from pageRows itself, so the
// empty fallback is not met there; its factory is empty and must not be called.
const PageRow& rowOf(const QString& name)
{
    for (const PageRow& row : pageRows())
        if (name == row.name)
            return row;
    // Static because the function returns a reference; a local row would be gone by the time the
    // caller reads it.
    static const PageRow none{};
    return none;
}

// Clicks buttons 0 to count - 1 and returns the files asked for, in the order of the requests.
// Nothing waits between the clicks and the reading, so only requests raised during the clicks
// count. A button that stays silent or asks twice changes the list's length and fails the caller's
// comparison.
QStringList pressAll(TunerBasePage& page, int count)
{
    // Connected before the first click, since a spy records only what is emitted after it exists.
    QSignalSpy spy(AudioPoolPlayer::instance(), &AudioPoolPlayer::playRequested);
    for (int id = 0; id < count; ++id)
        QTest::mouseClick(page.button(id), Qt::LeftButton);
    QStringList files;
    for (const QList<QVariant>& call : spy)
        files << call.at(0).toString();
    return files;
}

// First entry of the Modes menu with exactly this text, or null. The Modes button must already
// have its menu, which on a new ModesPanel it does not.
QAction* modesEntry(TunerBasePage& page, const QString& text)
{
    for (QAction* action : page.modesPanel()->modesButton()->menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Pages are driven through their real buttons, and the sound is judged by the playRequested signal
// of the one shared player: its first argument is the file asked for. Because the player and the
// settings outlive a page, spies are made just before the step they watch.
class tst_TunerPages : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. everyPage leaves 415 in the settings, and
    // without the clearing the next row's first presses would ask for 415 files instead of 440.
    void init() { App::instance()->settings()->clear(); }

    void tableMatchesTheTunings()
    {
        // The loop below walks only the rows written here, so a surplus row in the pages' table
        // would go unnoticed without this comparison of sizes.
        QCOMPARE(QMMusic::TunerStringTable::rows().size(), pageRows().size());
        for (const PageRow& row : pageRows()) {
            const QMMusic::TunerStringTable::Row r = QMMusic::TunerStringTable::row(row.name);
            QCOMPARE(r.prefix, QString(row.prefix));
            QCOMPARE(r.strings, row.strings);
        }
    }

    // One data row for each page, named after it so that a failure tells which instrument it was.
    // Only the name is passed on; everyPage gets the rest through rowOf.
    void everyPage_data()
    {
        QTest::addColumn<QString>("name");
        for (const PageRow& row : pageRows())
            QTest::newRow(row.name) << QString(row.name);
    }

    // Takes one page through its life: built, shown, played at two pitches, hidden. The buttons'
    // state is checked before the page is shown, the sound after, because a page plays only while
    // it is visible.
    void everyPage()
    {
        QFETCH(QString, name);
        const PageRow& row = rowOf(name);
        std::unique_ptr<TunerBasePage> page(row.make());
        QCOMPARE(page->objectName(), QString("TunerPage"));
        // The bass guitar starts with four strings; its B0 waits hidden.
        const int first = name == "BassGuitarTuner" ? 1 : 0;
        const int count = row.strings.size();
        // Every page has ten buttons and hides those it does not need. The guitar shows 0 to 5 and
        // hides 6 to 9; the bass guitar hides 0, shows 1 to 4 and hides 5 to 9. isHidden is asked
        // rather than isVisible, which would be false for all of them until the page is shown.
        for (int id = 0; id < 10; ++id) {
            const bool used = id >= first && id < count;
            QCOMPARE(page->button(id)->isHidden(), !used);
            if (id < count)
                QCOMPARE(page->button(id)->text(), row.strings[id]);
        }
        // An id past the last button gives null, not a neighbour.
        QVERIFY(!page->button(10));

        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QStringList at440, at415;
        // For the cello's G2 this gives Resources/cello_440_G2.mp3 and Resources/cello_415_G2.mp3.
        for (const QString& note : row.strings) {
            at440 << "Resources/" + QString(row.prefix) + "_440_" + note + ".mp3";
            at415 << "Resources/" + QString(row.prefix) + "_415_" + note + ".mp3";
        }
        // All strings are pressed, including the bass guitar's hidden button 0, whose B0 file is
        // expected first in the list.
        QCOMPARE(pressAll(*page, count), at440);
        // Changed behind the open page's back, through the settings alone. A page that kept the
        // pitch it was built with would go on asking for 440 files.
        App::instance()->setValue("Pitch", 415);
        QCOMPARE(pressAll(*page, count), at415);

        // A page that is not shown stays silent.
        page->hide();
        // A new spy, so the requests made while the page was visible are not counted. emitPlay is
        // called on the buttons directly, which leaves the silence to the playing code rather than
        // to clicks that miss.
        QSignalSpy silent(AudioPoolPlayer::instance(), &AudioPoolPlayer::playRequested);
        for (int id = 0; id < count; ++id)
            page->button(id)->emitPlay();
        QCOMPARE(silent.count(), 0);

        // Six shop and encyclopedia entries close the More menu.
        QPushButton* more = nullptr;
        for (QPushButton* b : page->modesPanel()->findChildren<QPushButton*>())
            if (b->text() == "More")
                more = b;
        // Separators are written as a dash, so their places are compared along with the entries.
        QStringList texts;
        for (const QAction* a : more->menu()->actions())
            texts << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(texts, (QStringList{"-", "Must Have", "Nice to Have", "Read", "Hear", "See", "-", "Wikipedia"}));
        QCOMPARE(page->modesPanel()->modesButton()->isHidden(), name != "BassGuitarTuner");
    }

    // The two entries work as commands: one shows button 0, the other hides it, and the other
    // strings stay as they are.
    void bassGuitarModes()
    {
        QMMusic::BassGuitarTuner page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QPushButton* modes = page.modesPanel()->modesButton();
        QVERIFY(modes->isVisible());
        QStringList texts;
        for (const QAction* a : modes->menu()->actions()) {
            texts << a->text();
            QVERIFY(!a->isCheckable());
        }
        QCOMPARE(texts, (QStringList{"5 Strings", "4 Strings"}));

        QVERIFY(!page.button(0)->isVisible());
        modesEntry(page, "5 Strings")->trigger();
        QVERIFY(page.button(0)->isVisible());
        // Choosing the mode already in force changes nothing. An entry that toggled the string
        // would hide it here.
        modesEntry(page, "5 Strings")->trigger();
        QVERIFY(page.button(0)->isVisible());
        // The low string was mapped while hidden and plays once shown.
        QCOMPARE(pressAll(page, 1), QStringList{"Resources/bassguitar_440_B0.mp3"});
        // Once shown, the lowest string stands left of E1, in the order of the ids.
        QVERIFY(page.button(0)->x() < page.button(1)->x());
        modesEntry(page, "4 Strings")->trigger();
        QVERIFY(!page.button(0)->isVisible());
        QVERIFY(page.button(1)->isVisible());
    }

    // Both buttons lead to the same file, yet each press has to make its own request. The count of
    // two is checked before the list is indexed and shows that the second press is not dropped as
    // a repeat of the first.
    void balalaikaTwinStrings()
    {
        QMMusic::BalalaikaTuner page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.button(0)->text(), page.button(1)->text());
        const QStringList files = pressAll(page, 2);
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0], files[1]);
        QCOMPARE(files[0], QString("Resources/balalaika_440_E4.mp3"));
    }

    // In repeat mode a click leaves the string checked, and a timer plays the checked string
    // again. The pitch changes after the click, so the file shows whether the repeat reads it
    // anew.
    void repeatPlaysTheCheckedStringWithTheCurrentPitch()
    {
        QMMusic::GuitarTuner page;
        page.slotSetRepeatMode(true);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(page.button(2), Qt::LeftButton);
        QVERIFY(page.button(2)->isChecked());
        App::instance()->setValue("Pitch", 442);
        // Made after the click, so the click's own request at 440 is not recorded and the first
        // entry is the timer's.
        QSignalSpy spy(AudioPoolPlayer::instance(), &AudioPoolPlayer::playRequested);
        QVERIFY(spy.wait(3000));
        QCOMPARE(spy.first().at(0).toString(), QString("Resources/guitar_442_D3.mp3"));
    }

    // The instrument is read at the size it is drawn: fitted into twice the
    // page and drawn at half that, centred, black around it. Rows where the
    // drawn size is exactly half the picture, a little over half (read at
    // half and scaled up the rest), larger than half, and small.
    void pictureAtTheSizeShown_data()
    {
        QTest::addColumn<QSize>("pageSize");
        QTest::addColumn<QRect>("drawn");
        // The picture is 800 x 1200. Twice the page is 840 x 1200, which holds it at 800 x 1200;
        // half of that is 400 x 600, and (420 - 400) / 2 leaves 10 on the left.
        QTest::newRow("half") << QSize(420, 600) << QRect(10, 0, 400, 600);
        // Twice the page is 824 x 1280. The width limits, giving 824 x 1236, drawn at 412 x 618
        // with (640 - 618) / 2 = 11 above.
        QTest::newRow("a little over half") << QSize(412, 640) << QRect(0, 11, 412, 618);
        // Here the height limits: 1600 high makes it about 1066 wide, drawn at 533, and the odd
        // remainder of 167 is rounded down to 83 on the left.
        QTest::newRow("larger") << QSize(700, 800) << QRect(83, 0, 533, 800);
        QTest::newRow("small") << QSize(300, 500) << QRect(0, 25, 300, 450);
    }

    void pictureAtTheSizeShown()
    {
        QFETCH(QSize, pageSize);
        QFETCH(QRect, drawn);
        QMMusic::ViolinTuner page;
        // Both panels lie over the picture and would spoil the comparison of pixels, so they are
        // hidden before the grab.
        page.modesPanel()->hide();
        page.findChild<QMMusic::ButtonsPanel*>()->hide();
        page.resize(pageSize);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The aspect ratio can be ignored because the expected rectangle already fixes both sides.
        const QImage reference = QImage(":/Violin.jpg")
                                     .scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB32);
        // The second round grabs the page after it was hidden and shown again, which must not
        // change what is drawn.
        for (const char* when : {"first", "shown again"}) {
            const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The coordinates below need one pixel of the grab for each unit of the page; on a
            // scaled display the sizes would differ and the test stops here.
            QCOMPARE(shot.size(), pageSize);
            qint64 difference = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb a = shot.pixel(drawn.x() + x, drawn.y() + y), b = reference.pixel(x, y);
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                                  + std::abs(qBlue(a) - qBlue(b));
                }
            // Average difference of one colour channel on the scale of 0 to 255. For the small row
            // there are 3 x 300 x 450 = 405000 channel values, so the sum has to stay below
            // 405000.
            const double mean = double(difference) / (3.0 * drawn.width() * drawn.height());
            // As sharp as the whole picture scaled smoothly to that size.
            QVERIFY2(mean < 1, qPrintable(QString("%1: mean difference %2").arg(when).arg(mean)));
            // Black where the picture does not reach, on the side it leaves.
            const QPoint outside = drawn.x() > 0 ? QPoint(drawn.x() - 2, drawn.center().y())
                                                 : QPoint(drawn.center().x(), drawn.y() - 2);
            // The data rows leave a margin either at the sides or above and below. The half row is
            // probed at (8, 299), the small one at (149, 23), two pixels off the picture.
            QCOMPARE(shot.pixelColor(outside), QColor(Qt::black));
            page.hide();
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
        }
    }

    // The picture scaled for the page is kept for its size: a repaint after a
    // press shows the same pixels as the first paint.
    void paintsPictureCentred()
    {
        QMMusic::ViolinTuner page;
        page.resize(400, 600);
        const QImage first = page.grab().toImage();
        // The button is still held down when the second picture is taken, so that paint comes from
        // a changed page.
        QTest::mousePress(page.button(0), Qt::LeftButton);
        const QImage second = page.grab().toImage();
        QTest::mouseRelease(page.button(0), Qt::LeftButton);
        // The middle column is the instrument, not the black around it.
        const QColor middle = first.pixelColor(200, 300);
        QVERIFY(middle != QColor(Qt::black));
        QCOMPARE(first.pixelColor(200, 300), second.pixelColor(200, 300));

        // A null picture is allowed. The centre turning black also shows that the scaled copy kept
        // from before is dropped when the picture changes.
        page.setInstrumentPixmap(QPixmap());
        const QImage blank = page.grab().toImage();
        QCOMPARE(blank.pixelColor(200, 300), QColor(Qt::black));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file;
// without it the class would have no meta-object code and would not link.
STRUMVALE_APP_TEST_MAIN(tst_TunerPages)
#include "tst_TunerPages.moc"
