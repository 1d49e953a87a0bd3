// The eight note-finding pages as a host shows them: each main page with its
// staff, board, side pictures and shop entries, read against the pages' and
// the staff's tables; the piano page's keyboard reaching the staff; and the
// side pictures the build draws.

#include "AppTestMain.h"
#include "LaidOut.h"
#include "MessageLog.h"
#include "UrlCatcher.h"

#include <QMMusic/AppStyleSheet.h>
#include <QMMusic/BalalaikaMarendelMainPage.h>
#include <QMMusic/BanjoMarendel.h>
#include <QMMusic/BanjoMarendelMainPage.h>
#include <QMMusic/BassMarendelMainPage.h>
#include <QMMusic/DecoratedNotesWidget.h>
#include <QMMusic/GuitarMarendelMainPage.h>
#include <QMMusic/MandolinMarendelMainPage.h>
#include <QMMusic/NoteFindingPage.h>
#include <QMMusic/NotesTrainerWidget.h>
#include <QMMusic/NotesWidget.h>
#include <QMMusic/PianoBoard.h>
#include <QMMusic/PianoMarendel.h>
#include <QMMusic/PianoMarendelMainPage.h>
#include <QMMusic/StaffGeometry.h>
#include <QMMusic/StaffPositionTable.h>
#include <QMMusic/UkuleleMarendelMainPage.h>
#include <QMMusic/ViolinMarendelMainPage.h>
#include <QMWidgets/Label.h>
#include <QMWidgets/WindowFit.h>

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

using QMMusic::BaseMainPage;

namespace {

// Ties an instrument's word to what the tests need to build its page and recognise it. The test
// with one row per page takes its words from the library's own table and looks them up here.
struct PageKind
{
    // Has to match, letter for letter, the instrument words in the library's page names and staff
    // table, because the tests compare them directly.
    const char* word;
    // Returns a new page without a parent; the caller owns it and puts it in a unique_ptr.
    std::function<BaseMainPage*()> make;
    // Compared with the meta-object's class name, which includes the namespace.
    const char* boardClass;
    const char* article;  // the encyclopedia article's title in English
};

// Built once and kept for the whole run, so the pointers that kind() hands out stay valid.
const QVector<PageKind>& pageKinds()
{
    static const QVector<PageKind> kinds = {
        {"piano", [] { return new QMMusic::PianoMarendelMainPage(nullptr); }, "QMMusic::PianoBoard", "Piano"},
        {"ukulele", [] { return new QMMusic::UkuleleMarendelMainPage(nullptr); }, "QMMusic::UkuleleBoard",
         "Ukulele"},
        {"guitar", [] { return new QMMusic::GuitarMarendelMainPage(nullptr); }, "QMMusic::GuitarBoard", "Guitar"},
        {"violin", [] { return new QMMusic::ViolinMarendelMainPage(nullptr); }, "QMMusic::ViolinBoard", "Violin"},
        {"bass", [] { return new QMMusic::BassMarendelMainPage(nullptr); }, "QMMusic::BassBoard", "Bass_guitar"},
        {"balalaika", [] { return new QMMusic::BalalaikaMarendelMainPage(nullptr); }, "QMMusic::BalalaikaBoard",
         "Balalaika"},
        {"banjo", [] { return new QMMusic::BanjoMarendelMainPage(nullptr); }, "QMMusic::BanjoBoard", "Banjo"},
        {"mandolin", [] { return new QMMusic::MandolinMarendelMainPage(nullptr); }, "QMMusic::MandolinBoard",
         "Mandolin"},
    };
    return kinds;
}

// Null for a word that is not in the table. everyPageAsTheHostShowsIt() checks for that, since its
// words come from elsewhere; the other tests take theirs from this table or name one that is in
// it.
const PageKind* kind(const QString& word)
{
    for (const PageKind& k : pageKinds())
        if (QLatin1String(k.word) == word)
            return &k;
    return nullptr;
}

// The page below the promotion bar (in the area that scrolls it), and the
// board below the page's row.
QWidget* findingPageOf(BaseMainPage* main) { return QMMusic::noteFindingArea(main)->widget(); }
// Goes by position in the page's layout, where item 0 is the row with the staff and item 1 the
// board. Inserting anything above the board shifts it.
QWidget* boardOf(BaseMainPage* main) { return findingPageOf(main)->layout()->itemAt(1)->widget(); }

// Separators have no useful text, so they are written as "-". That lets one list comparison check
// the grouping along with the entries.
QStringList shopTexts(const QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    return texts;
}

// A note of the instrument's row whose head position no other row shares,
// so that finding it proves which row the staff reads.
const QMMusic::StaffPosition* distinctiveEntry(const QString& instrument)
{
    // The table is searched with the lower-case word, so callers may pass the instrument in any
    // case.
    const QString wanted = instrument.toLower();
    for (const QMMusic::StaffPositionRow& row : QMMusic::staffPositionTable()) {
        if (QLatin1String(row.instrument) != wanted)
            continue;
        for (const QMMusic::StaffPosition& entry : row.entries) {
            // An entry counts as shared when another row has the same note at the same reference
            // height. The same note at a different height still tells the rows apart.
            bool shared = false;
            for (const QMMusic::StaffPositionRow& other : QMMusic::staffPositionTable()) {
                if (&other == &row)
                    continue;
                for (const QMMusic::StaffPosition& o : other.entries)
                    shared = shared || (qstrcmp(o.note, entry.note) == 0 && o.reference == entry.reference);
            }
            // The first entry that no other row repeats is enough. If every entry is shared the
            // search ends with null, which the caller reports as a failure of its own.
            if (!shared)
                return &entry;
        }
    }
    return nullptr;
}

QImage pictureOf(const char* path) { return QImage(QString::fromLatin1(path)); }

// A point outside the picture counts as light, so callers may probe past an edge. Dark means a
// grey value under 128, the middle of the 0 to 255 scale.
bool darkAt(const QImage& image, int x, int y)
{
    return image.valid(x, y) && qGray(image.pixel(x, y)) < 128;
}

} // namespace

// Each test makes its own pages and sizes them itself, then reads positions from the live widgets
// or compares grabbed pixels. Anything measured on screen comes after the window is exposed and
// the layouts have run, since earlier geometry is not final.
class tst_NoteFindingPage : public QObject
{
    Q_OBJECT
private slots:
    void everyPageAsTheHostShowsIt_data();
    void everyPageAsTheHostShowsIt();
    void pianoKeyReachesTheStaffAndTheHiddenTrainer();
    void pianoPageHasNoSlotsOthersTheTwoModes();
    void sidePicturesArePortraitAndDistinct();
    void sidePicturesCoverTheirLabels_data();
    void sidePicturesCoverTheirLabels();
    void headsStayWholeAndClearOfTheClefs_data();
    void headsStayWholeAndClearOfTheClefs();
    void namesStayClearOfTheHeadsAndLedgerLines_data();
    void namesStayClearOfTheHeadsAndLedgerLines();
    void fitsScaledScreensWithoutOverlap_data();
    void fitsScaledScreensWithoutOverlap();

private:
    // Shared by all the tests of the class, so it is cleared right before the click whose link is
    // to be counted.
    UrlCatcher m_catcher;
};

// The rows come from the library's table and not from pageKinds(). A page added there without an
// entry in this file fails at the lookup instead of going untested.
void tst_NoteFindingPage::everyPageAsTheHostShowsIt_data()
{
    QTest::addColumn<QString>("word");
    for (const QMMusic::NoteFindingPageNames& names : QMMusic::noteFindingPages())
        QTest::newRow(names.instrument) << QString::fromLatin1(names.instrument);
}

void tst_NoteFindingPage::everyPageAsTheHostShowsIt()
{
    QFETCH(QString, word);
    const PageKind* k = kind(word);
    QVERIFY(k);
    const QMMusic::NoteFindingPageNames& names = QMMusic::noteFindingPage(word);
    QCOMPARE(QLatin1String(names.instrument), word);
    const QMMusic::StaffGeometry& geometry = QMMusic::staffGeometry(word);

    std::unique_ptr<BaseMainPage> main(k->make());
    QCOMPARE(main->objectName(), QString::fromLatin1(names.mainPageName));
    QCOMPARE(main->layout()->itemAt(0)->widget(), static_cast<QWidget*>(main->promoMenuBar()));
    QVERIFY(findingPageOf(main.get())->objectName().isEmpty());

    // No shop entries until the host asks for them.
    QMenu* more = main->promoMenuBar()->moreMenu();
    // Remembers the menu as it was, so that the later comparison looks just at the entries
    // createShop() has appended.
    const QStringList before = shopTexts(more);
    QVERIFY(!before.contains("Must Have"));
    QVERIFY(!before.contains("Wikipedia"));
    QVERIFY(!main->shop());

    main->resize(1000, 760);
    main->show();
    // The visibility and height checks below mean nothing until the window is on screen and laid
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));

    auto* decorated = main->findChild<QMMusic::DecoratedNotesWidget*>();
    QVERIFY(decorated);
    // The staff's name is optional in the table; a page that gives none is expected to keep the
    // name DecoratedNotesWidget.
    QCOMPARE(decorated->objectName(),
             names.staffName ? QString::fromLatin1(names.staffName) : QString("DecoratedNotesWidget"));

    // The row: left picture, staff, right picture.
    const char* labelNames[] = {names.leftLabel, names.rightLabel};
    auto* row = findingPageOf(main.get())->layout()->itemAt(0)->layout();
    QVERIFY(row);
    QCOMPARE(row->itemAt(1)->widget(), static_cast<QWidget*>(decorated));
    // The staff sits at item 1, so i * 2 reaches items 0 and 2, the pictures on either side of it.
    for (int i = 0; i < 2; ++i) {
        QWidget* side = row->itemAt(i * 2)->widget();
        QVERIFY(side);
        QCOMPARE(side->objectName(), QString::fromLatin1(labelNames[i]));
        QVERIFY(qobject_cast<QMWidgets::Label*>(side));
        QCOMPARE(side->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(side->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QVERIFY(side->isVisible());
    }

    QCOMPARE(boardOf(main.get())->metaObject()->className(), k->boardClass);

    auto* staff = decorated->findChild<QMMusic::NotesWidget*>();
    auto* trainer = decorated->findChild<QMMusic::NotesTrainerWidget*>();
    QVERIFY(staff && trainer);
    QVERIFY(staff->isVisible());
    // The trainer exists from the start but stays hidden while the page is in its note-finding
    // state, leaving the staff alone on view.
    QVERIFY(!trainer->isVisible());
    QVERIFY(staff->height() > 0);
    // The page's spacing, closed up a little at most where its lowest note
    // would otherwise hang below the staff.
    const float spacing = float(staff->height()) * geometry.scale / float(geometry.linesCount);
    // The nominal spacing is the staff's height times the page's scale, divided by its line count.
    // The staff may draw up to 5% tighter but never wider: a nominal 20 pixels allows 19 to 20.
    QVERIFY(staff->lineSpacing() <= spacing && staff->lineSpacing() >= 0.95f * spacing);
    const QMMusic::StaffPosition* entry = distinctiveEntry(word);
    QVERIFY2(entry, "the instrument's row has no head position of its own");
    const float s = float(staff->height()) / float(QMMusic::StaffReferenceHeight);
    // The table gives head positions for a staff of StaffReferenceHeight and the widget scales
    // them to its own height, so at half that height a reference of 100 lands at 50. The cast
    // drops the fraction, and the expected value has to do the same to match to the pixel.
    QCOMPARE(staff->notePosition(QString::fromLatin1(entry->note)).y(), int(s * float(entry->reference)));

    main->createShop();
    QVERIFY(main->shop());
    QCOMPARE(main->shop()->parent(), main.get());
    // Skips the entries that were there before, so the new ones must stand together at the end of
    // the menu in this order.
    QCOMPARE(shopTexts(more).mid(before.size()),
             QStringList({"-", "Must Have", "Nice to Have", "Read", "Hear", "See", "-", "Wikipedia"}));

    m_catcher.clear();
    // The list just compared ends with Wikipedia, so the last action is that entry.
    more->actions().last()->trigger();
    QCOMPARE(m_catcher.links.size(), 1);
    // Checks the end of the address alone: the article has to be the instrument's own, while the
    // host in front of it is left open.
    QVERIFY2(m_catcher.links.first().endsWith(QString("/wiki/") + k->article), qPrintable(m_catcher.links.first()));
}

void tst_NoteFindingPage::pianoKeyReachesTheStaffAndTheHiddenTrainer()
{
    QMMusic::PianoMarendel page(nullptr);
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* board = page.findChild<QMMusic::PianoBoard*>();
    auto* staff = page.findChild<QMMusic::NotesWidget*>();
    QVERIFY(board && staff);

    // Some key right of the board's middle.
    QPoint at;
    // Searches upward from the bottom edge and rightward from the middle in steps of two pixels,
    // and stops at the first point that has a note. A null point serves as "not found yet", which
    // works because x starts at half the width and a found point is therefore never (0, 0).
    for (int y = board->height() - 1; y >= 0 && at.isNull(); y -= 2)
        for (int x = board->width() / 2; x < board->width() && at.isNull(); x += 2)
            if (!board->noteAt(x, y).isEmpty())
                at = QPoint(x, y);
    QVERIFY(!at.isNull());
    const QString note = board->noteAt(at.x(), at.y());

    // The spy and the log are set up before the press, so they catch whatever it causes. The log
    // must stay empty, which shows that the note passes along without a warning.
    QSignalSpy fromBoard(board, &QMMusic::PianoBoard::noteChanged);
    const MessageLog log;
    QTest::mousePress(board, Qt::LeftButton, {}, at);
    QCOMPARE(log.messages(), QStringList());
    QCOMPARE(fromBoard.count(), 1);
    const QString sent = fromBoard.at(0).at(0).toString();
    // The name read from the board may be longer than the one it sends, so the sent text is
    // required to be its beginning and not its equal.
    QVERIFY(note.startsWith(sent));
    auto* label = staff->findChild<QLabel*>("NoteLabel");
    QVERIFY(label);
    QVERIFY2(label->text().contains(sent), qPrintable(label->text()));
}

void tst_NoteFindingPage::pianoPageHasNoSlotsOthersTheTwoModes()
{
    const QMetaObject& piano = QMMusic::PianoMarendel::staticMetaObject;
    // The count less the offset leaves the methods a class declares itself, signals and slots
    // together. Zero means that the piano classes add neither.
    QCOMPARE(piano.methodCount() - piano.methodOffset(), 0);
    QCOMPARE(QMMusic::PianoMarendelMainPage::staticMetaObject.methodCount()
                 - QMMusic::PianoMarendelMainPage::staticMetaObject.methodOffset(),
             0);

    const QMetaObject& banjo = QMMusic::BanjoMarendel::staticMetaObject;
    QCOMPARE(banjo.methodCount() - banjo.methodOffset(), 2);
    QCOMPARE(banjo.method(banjo.methodOffset()).methodSignature(), QByteArray("slotSetFindNoteMode()"));
    QCOMPARE(banjo.method(banjo.methodOffset() + 1).methodSignature(), QByteArray("slotSetTraningMode()"));
    // The meta-object keeps the access a slot was declared with, so making this one public would
    // be noticed.
    QCOMPARE(banjo.method(banjo.methodOffset()).access(), QMetaMethod::Private);
}

void tst_NoteFindingPage::sidePicturesArePortraitAndDistinct()
{
    // Runs in step with paths: the picture at an index was read from the path at the same index,
    // and the failure message uses that to name both files.
    QList<QImage> seen;
    QStringList paths;
    for (const QMMusic::NoteFindingPageNames& names : QMMusic::noteFindingPages()) {
        for (const char* path : {names.rightPicture, names.leftPicture}) {
            const QImage picture = pictureOf(path);
            QVERIFY2(!picture.isNull(), path);
            // Sets a least size of 600 by 900, which is itself 2 : 3. The ratio check below allows
            // 0.05 either way: 640 by 900 is 0.711 and passes, 700 by 900 is 0.778 and does not.
            QVERIFY2(picture.width() >= 600 && picture.height() >= 900, path);
            // About 2 : 3.
            QVERIFY2(qAbs(double(picture.width()) / picture.height() - 2.0 / 3.0) < 0.05, path);
            // Compares the new picture with every earlier one, across instruments as well as
            // between the two sides of a page.
            for (int i = 0; i < seen.size(); ++i)
                QVERIFY2(seen.at(i) != picture, qPrintable(paths.at(i) + " and " + path));
            seen << picture;
            paths << QString::fromLatin1(path);
        }
    }
    // Eight pages with two pictures each. The loop would pass on a shorter table, so the total is
    // checked as well.
    QCOMPARE(seen.size(), 16);
}

void tst_NoteFindingPage::sidePicturesCoverTheirLabels_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("banjo, JPEG") << "banjo";
    QTest::newRow("piano, PNG") << "piano";
}

// Each side picture covers its label from the top-left corner, read for the
// label's size when the page shows and read again when the window grows.
void tst_NoteFindingPage::sidePicturesCoverTheirLabels()
{
    QFETCH(QString, word);
    const QMMusic::NoteFindingPageNames& names = QMMusic::noteFindingPage(word);
    std::unique_ptr<BaseMainPage> main(kind(word)->make());
    // The second size is larger in both directions. A picture scaled once for the first size would
    // have to be stretched and would look softer than one read anew.
    for (const QSize& size : {QSize(900, 500), QSize(1600, 1000)}) {
        main->resize(size);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        for (auto [label, path] : {std::make_pair(names.leftLabel, names.leftPicture),
                                   std::make_pair(names.rightLabel, names.rightPicture)}) {
            auto* side = main->findChild<QMWidgets::Label*>(QString::fromLatin1(label));
            QVERIFY(side);
            QVERIFY(side->width() > 50 && side->height() > 50);
            // Both images are brought to the same format without transparency, so the pixels can
            // be compared channel by channel.
            const QImage shown = side->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The picture is scaled until it covers the label in both directions, and the surplus
            // is cut off at the right or the bottom. A 600 by 900 picture on a 200 by 400 label
            // needs 4/9 and not 1/3: it becomes 267 by 400 and loses 67 columns on the right.
            const QImage expected = pictureOf(path)
                                        .scaled(side->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                        .copy(QRect(QPoint(0, 0), side->size()))
                                        .convertToFormat(QImage::Format_RGB32);
            qint64 difference = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                                  + std::abs(qBlue(a) - qBlue(b));
                }
            // Averages over the three channels of every pixel, on the 0 to 255 scale. Allowing a
            // small mean instead of demanding equality leaves room for rounding in the scaling.
            const double mean = double(difference) / (3.0 * shown.width() * shown.height());
            // A picture read once and scaled up afterwards differs by 1.7 and more.
            QVERIFY2(mean < 1.5, qPrintable(QString("%1 at %2 x %3: mean difference %4")
                                              .arg(label).arg(side->width()).arg(side->height()).arg(mean)));
        }
    }
}

void tst_NoteFindingPage::headsStayWholeAndClearOfTheClefs_data()
{
    QTest::addColumn<QString>("word");
    for (const PageKind& k : pageKinds())
        QTest::newRow(k.word) << QString(k.word);
}

namespace {
// Every note of the page's instrument on its staff at the page's present
// size: the head whole inside the staff and off the clefs, and so is its
// sharp.
void checkHeads(QMMusic::NotesWidget* staff, const QString& word)
{
    // Added to each failure message, since the same notes are checked again at several window
    // sizes.
    const QString at = QString(" at %1 x %2").arg(staff->window()->width()).arg(staff->window()->height());
    const QRect treble = staff->trebleClefRect();
    const QRect bass = staff->bassClefRect();
    // An empty rectangle intersects nothing, so with both clefs missing the checks below would
    // pass without testing anything. One clef may be absent.
    QVERIFY(!treble.isEmpty() || !bass.isEmpty());
    // The sign buttons and the note's label change with the note; the
    // comparisons below leave them out.
    QVector<QRect> children;
    // The geometry is collected once, before the notes change, and serves as a mask for every note
    // that follows.
    for (QWidget* child : staff->findChildren<QWidget*>())
        children << child->geometry();
    auto outsideChildren = [&](int x, int y) {
        return std::none_of(children.begin(), children.end(), [&](const QRect& r) { return r.contains(x, y); });
    };
    for (const QMMusic::StaffPositionRow& row : QMMusic::staffPositionTable()) {
        if (QLatin1String(row.instrument) != word)
            continue;
        for (const QMMusic::StaffPosition& entry : row.entries) {
            const QString note = QString::fromLatin1(entry.note);
            staff->slotShowNote(note, 0);
            const QRect head = staff->noteHeadRect();
            QVERIFY2(!head.isEmpty(), qPrintable(note + at + " shows no head"));
            QVERIFY2(staff->rect().contains(head), qPrintable(note + at + " is cut by the staff's edge"));
            QVERIFY2(!head.intersects(treble) && !head.intersects(bass), qPrintable(note + at + " sits on a clef"));
            // The head and, left of it, where its sharp goes, about as high.
            const QRect area = QRect(0, head.top() - 2 * head.height(), head.right() + 1, 4 * head.height())
                                   .intersected(staff->rect());
            // The grabbed image starts at the area's corner, so staff coordinates have the area's
            // left and top subtracted before a pixel is read. For a head at y 100 that is 10 high,
            // the area runs from y 80 to 119 unless the staff's edge cuts it short.
            const QImage natural = staff->grab(area).toImage();
            int ink = 0;
            for (int y = head.top(); y <= head.bottom(); ++y)
                for (int x = head.left(); x <= head.right(); ++x)
                    ink += darkAt(natural, x - area.left(), y - area.top()) ? 1 : 0;
            // At least a third of the head's rectangle has to be dark. A head of 12 by 9 has 108
            // pixels and needs 36, more than a staff line crossing an empty place would give.
            QVERIFY2(ink * 3 >= head.width() * head.height(), qPrintable(note + at + " is not drawn in its place"));

            // The sharp: whatever the sign adds to the drawing.
            staff->slotShowNote(note, 1);
            // The sharp must not move the head, because the search below uses the head's left edge
            // from the plain drawing as its limit.
            QCOMPARE(staff->noteHeadRect(), head);
            const QImage sharp = staff->grab(area).toImage();
            QRect sign;
            // Takes the pixels left of the head that are dark with the sharp and were not dark
            // without it, and grows one rectangle around them. Staff and clef lines are dark in
            // both drawings and so drop out.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x < head.left(); ++x)
                    if (darkAt(sharp, x - area.left(), y - area.top()) && !darkAt(natural, x - area.left(), y - area.top())
                        && outsideChildren(x, y))
                        sign |= QRect(x, y, 1, 1);
            QVERIFY2(!sign.isEmpty(), qPrintable(note + at + " shows no sharp"));
            // The drawing is clipped to the staff, so a sharp that is cut off would show ink in
            // the outermost column. Touching that column therefore counts as cut.
            QVERIFY2(sign.left() > 0 && sign.right() < staff->width() - 1,
                     qPrintable(note + at + " has its sharp cut by the staff's edge"));
            QVERIFY2(!sign.intersects(treble) && !sign.intersects(bass),
                     qPrintable(note + at + " has its sharp on a clef"));
        }
    }
}
} // namespace

void tst_NoteFindingPage::headsStayWholeAndClearOfTheClefs()
{
    QFETCH(QString, word);
    std::unique_ptr<BaseMainPage> main(kind(word)->make());
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    auto* staff = main->findChild<QMMusic::NotesWidget*>();
    QVERIFY(staff);
    // 800 x 600, a laptop's screen and the whole of a full-HD screen.
    for (const QSize& size : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)}) {
        main->resize(size);
        // The window system may apply a new size late, so this keeps checking until the size
        // arrives or the wait runs out.
        QTRY_COMPARE(main->size(), size);
        // The layouts place the staff on their next turn.
        QCoreApplication::sendPostedEvents();
        // Delivers the layout requests before anything is measured; otherwise the staff could
        // still have the geometry of the previous size.
        QCoreApplication::processEvents();
        checkHeads(staff, word);
        // A failed check inside checkHeads() returns from that function only. Without this test
        // the loop would go on to the next size after a failure.
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_NoteFindingPage::namesStayClearOfTheHeadsAndLedgerLines_data()
{
    QTest::addColumn<QString>("word");
    for (const PageKind& k : pageKinds())
        QTest::newRow(k.word) << QString(k.word);
}

// The instrument's highest and lowest notes, plain and sharp, never touch
// the note's name with their heads, nor does any ledger line: at a small
// window, the gallery's, a laptop's screen and a full-HD screen.
void tst_NoteFindingPage::namesStayClearOfTheHeadsAndLedgerLines()
{
    QFETCH(QString, word);
    std::unique_ptr<BaseMainPage> main(kind(word)->make());
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    auto* staff = main->findChild<QMMusic::NotesWidget*>();
    QVERIFY(staff);
    auto* label = staff->findChild<QLabel*>("NoteLabel");
    QVERIFY(label);
    QStringList notes;
    // Takes the first and last entry of the instrument's row as its two extremes, which relies on
    // the table listing each row in order of pitch.
    for (const QMMusic::StaffPositionRow& row : QMMusic::staffPositionTable())
        if (QLatin1String(row.instrument) == word)
            notes << QString::fromLatin1(row.entries.front().note) << QString::fromLatin1(row.entries.back().note);
    // Two names mean that exactly one row matched. None would leave the loops below with nothing
    // to check.
    QCOMPARE(notes.size(), 2);
    auto* natural = staff->findChild<QPushButton*>("NaturalSignButton");
    QVERIFY(natural);
    // Taken once, before the first resize, so the sign buttons must keep this height at every
    // window size and not merely from one note to the next.
    const int buttonsTop = natural->geometry().top();
    for (const QSize& size : {QSize(800, 600), QSize(1100, 760), QSize(1366, 768), QSize(1920, 1080)}) {
        main->resize(size);
        QTRY_COMPARE(main->size(), size);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (const QString& note : notes)
            for (int accidental : {0, 1}) {
                staff->slotShowNote(note, accidental);
                // The label may change its size with the new name, so pending layout work is
                // finished before its geometry is read.
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                const QString at = QString("%1%2 at %3 x %4").arg(note, accidental ? "#" : "").arg(size.width()).arg(size.height());
                QVERIFY2(label->isVisible() && !label->text().isEmpty(), qPrintable(at));
                // The sign buttons stay put under the pointer whatever name shows.
                QVERIFY2(natural->geometry().top() == buttonsTop,
                         qPrintable(QString("%1: sign buttons moved from y %2 to %3")
                                        .arg(at).arg(buttonsTop).arg(natural->geometry().top())));
                // One pixel around the name counts as touching it.
                const QRect name = label->geometry().adjusted(-1, -1, 1, 1);
                const QRect head = staff->noteHeadRect();
                QVERIFY2(!head.isEmpty(), qPrintable(at + " shows no head"));
                QVERIFY2(!name.intersects(head),
                         qPrintable(QString("%1: head %2,%3 %4x%5 on the name %6,%7 %8x%9")
                                        .arg(at).arg(head.x()).arg(head.y()).arg(head.width()).arg(head.height())
                                        .arg(name.x()).arg(name.y()).arg(name.width()).arg(name.height())));
                for (const QLineF& ledger : staff->ledgerLines()) {
                    // A horizontal line has no height, and Qt treats an empty rectangle as
                    // touching nothing. Growing it by one pixel up and down makes it testable: a
                    // line at y 40 covers 39 to 41. Normalizing first puts the ends in order if
                    // the line was stored from right to left.
                    const QRectF line = QRectF(ledger.p1(), ledger.p2()).normalized().adjusted(0, -1, 0, 1);
                    QVERIFY2(!QRectF(name).intersects(line),
                             qPrintable(QString("%1: ledger line at y %2 on the name").arg(at).arg(ledger.y1())));
                }
            }
    }
}

void tst_NoteFindingPage::fitsScaledScreensWithoutOverlap_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QRect>("available"); // the screen less its panels, in logical pixels
    QTest::addColumn<bool>("training");
    // At 200 % the 1920 by 1080 pixels are 960 by 540 logical ones, of which 20 rows go to panels.
    const QRect fullHdAt200(0, 0, 960, 540 - 20);
    // At 125 % the width of 1366 becomes 1092.8 and the height of 768 becomes 614.4, rounded to
    // 1093 and 614. Here 32 rows go to panels.
    const QRect laptopAt125(0, 0, 1093, 614 - 32);
    for (const PageKind& k : pageKinds()) {
        const QString word = QString::fromLatin1(k.word);
        // addRow() takes a printf format, so the percent sign in the row's name has to be doubled.
        QTest::addRow("%s, 1920 x 1080 at 200 %%", k.word) << word << fullHdAt200 << false;
        // The piano's keyboard has no "Training".
        if (word == "piano")
            continue;
        QTest::addRow("%s training, 1920 x 1080 at 200 %%", k.word) << word << fullHdAt200 << true;
        QTest::addRow("%s training, 1366 x 768 at 125 %%", k.word) << word << laptopAt125 << true;
    }
}

// A page opened as a host opens it on a scaled desktop, fitted to the screen
// by the window fitter: staff, trainer, board and pictures each whole and
// apart (the board lay over the staff at 200 %, and the trainer's labels
// were cut at 125 %), and the page scrolls to whatever the window cannot show.
void tst_NoteFindingPage::fitsScaledScreensWithoutOverlap()
{
    QFETCH(QString, word);
    QFETCH(QRect, available);
    QFETCH(bool, training);
    // Room for the window's frame: 16 pixels across and 48 down in total, which leaves a page 944
    // by 472 on the 960 by 520 screen.
    const QMargins frame(8, 40, 8, 8);
    QMMusic::applyAppStyleSheet();
    // Has to come before fit(), which is to size the window for this made-up room and not for the
    // screen the test runs on.
    QMWidgets::WindowFit::setRoomForTesting({available, frame});
    std::unique_ptr<BaseMainPage> main(kind(word)->make());
    QMWidgets::WindowFit::fit(main.get(), QSize(1100, 760));
    main->show();
    // Kept for later and not verified at once. A failing QVERIFY would return here and leave the
    // style sheet and the made-up room set for the tests that follow.
    const bool exposed = QTest::qWaitForWindowExposed(main.get());
    if (training) {
        // The button is found by its text among the board's buttons. If there is none the click is
        // left out, and the comparison of the trainer's visibility further down reports it.
        QPushButton* button = nullptr;
        for (QPushButton* b : boardOf(main.get())->findChildren<QPushButton*>())
            if (b->text() == "Training")
                button = b;
        if (button)
            button->click();
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Both settings belong to the whole application, so they are undone before the first check
    // that can end the test. The geometry measured later is that of the window as it now stands.
    QMWidgets::WindowFit::setRoomForTesting({});
    qApp->setStyleSheet(QString());
    QVERIFY(exposed);

    // The position is that of the frame's corner while the size leaves the frame out, so the size
    // is grown by the margins before the whole window is compared with the room.
    QVERIFY2(available.contains(QRect(main->pos(), main->size().grownBy(frame))),
             qPrintable(QString("window %1x%2").arg(main->width()).arg(main->height())));
    auto* trainer = main->findChild<QMMusic::NotesTrainerWidget*>();
    QVERIFY(trainer);
    QCOMPARE(trainer->isVisible(), training);

    // The staff places its own signs and name over its drawing and is
    // checked by the tests above.
    const auto staff = [](const QWidget* w) { return qobject_cast<const QMMusic::NotesWidget*>(w) != nullptr; };
    QStringList faults;
    // The main page and the finding page inside its scroll area are checked in turn. Both add to
    // the same list, so one failure message can show everything that is out of place.
    checkLaidOut(main.get(), faults, staff);
    checkLaidOut(findingPageOf(main.get()), faults, staff);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));

    // Whatever the window leaves out is reached by scrolling.
    QScrollArea* area = QMMusic::noteFindingArea(main.get());
    QWidget* page = area->widget();
    // The scroll area must not squeeze the page below the smallest size its layout asks for; what
    // does not fit is scrolled.
    QVERIFY(page->width() >= page->minimumSizeHint().width() && page->height() >= page->minimumSizeHint().height());
    // The scroll range is exactly what the viewport cannot show. A page 600 high in a viewport of
    // 450 scrolls by 150, and a page that fits scrolls by 0.
    QCOMPARE(area->verticalScrollBar()->maximum(), qMax(0, page->height() - area->viewport()->height()));
    QCOMPARE(area->horizontalScrollBar()->maximum(), qMax(0, page->width() - area->viewport()->width()));
}

STRUMVALE_APP_TEST_MAIN(tst_NoteFindingPage)
#include "tst_NoteFindingPage.moc"
