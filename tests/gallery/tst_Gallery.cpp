#include "AccessibleNames.h"
#include "GalleryEntry.h"
#include "GalleryHost.h"

#include <QMWidgets/App.h>
#include <QMWidgets/WindowFit.h>

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QtTest>

#include <memory>

// Every component the gallery offers opens as its host opens it, paints, and
// closes again without taking the process down; every window fits the small
// screens a desktop has, and a screen reader can name each of its buttons.

using QMWidgets::WindowFit;

namespace {

// Screens by their logical sizes, less a panel; frames as large as the
// fitting guesses them before a window system has framed any window.
const QMargins kFrame(8, 40, 8, 8);
const WindowFit::Room kLaptopAt125{QRect(0, 0, 1093, 614 - 32), kFrame};  // 1366 x 768 at 125 %
const WindowFit::Room kFullHdAt150{QRect(0, 0, 1280, 720 - 27), kFrame};  // 1920 x 1080 at 150 %
const WindowFit::Room kFullHdAt200{QRect(0, 0, 960, 540 - 20), kFrame};   // 1920 x 1080 at 200 %

QString describe(const QSize& size) { return QString("%1 x %2").arg(size.width()).arg(size.height()); }

} // namespace
class tst_Gallery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Gallery::applyStyleSheets();
        QVERIFY(!Gallery::entries().isEmpty());
    }

    // The tuners window puts its own style sheet on the application; every
    // other window is seen, and measured, in the gallery's.
    void init() { Gallery::applyStyleSheets(); }

    void idsAreShortAndUnique()
    {
        QSet<QString> seen;
        for (const Gallery::Entry& entry : Gallery::entries()) {
            QVERIFY2(QRegularExpression("^[a-z0-9]+(-[a-z0-9]+)*$").match(entry.id).hasMatch(),
                     qPrintable(entry.id));
            QVERIFY(!entry.title.isEmpty());
            QVERIFY(!seen.contains(entry.id));
            seen.insert(entry.id);
        }
    }

    void opensEveryEntry_data()
    {
        QTest::addColumn<QString>("id");
        for (const Gallery::Entry& entry : Gallery::entries())
            if (entry.unattended)
                QTest::newRow(qPrintable(entry.id)) << entry.id;
    }

    void opensEveryEntry()
    {
        QFETCH(QString, id);
        const Gallery::Entry* entry = Gallery::findEntry(id);
        QVERIFY(entry);
        QPointer<QWidget> window = entry->create();
        if (!window)
            return;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!window->grab().isNull());
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The content of every window fits a 1366 x 768 screen at 125 % and a
    // 1920 x 1080 one at 150 % as it is, and a minimum size a window asks
    // for beyond that is lowered to the screen there; on a 1920 x 1080
    // screen at 200 % the window opens inside the screen, title bar and all,
    // whatever size its entry asked for.
    void everyWindowFitsSmallScreens_data() { opensEveryEntry_data(); }
    void everyWindowFitsSmallScreens()
    {
        QFETCH(QString, id);
        QPointer<QWidget> window = Gallery::findEntry(id)->create();
        if (!window)
            return;
        if (QLayout* layout = window->layout())
            layout->activate();
        const QSize content = window->minimumSizeHint();
        for (const WindowFit::Room& room : {kLaptopAt125, kFullHdAt150}) {
            const QSize largest = WindowFit::largestClientSize(room);
            QVERIFY2(content.width() <= largest.width() && content.height() <= largest.height(),
                     qPrintable(QString("needs %1, the screen holds %2").arg(describe(content), describe(largest))));
            WindowFit::setRoomForTesting(room);
            WindowFit::fit(window, window->size());
            const QSize minimum = window->minimumSize();
            QVERIFY2(minimum.width() <= largest.width() && minimum.height() <= largest.height(),
                     qPrintable(QString("keeps a minimum of %1, the screen holds %2")
                                    .arg(describe(minimum), describe(largest))));
        }

        WindowFit::setRoomForTesting(kFullHdAt200);
        WindowFit::fit(window, window->size());
        window->show();
        const bool exposed = QTest::qWaitForWindowExposed(window);
        QTRY_VERIFY2(kFullHdAt200.available.contains(QRect(window->pos(), window->size().grownBy(kFrame))),
                     qPrintable(QString("%1 at %2, %3").arg(describe(window->size())).arg(window->x()).arg(window->y())));
        WindowFit::setRoomForTesting({});
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(exposed);
    }

    // A screen reader names every button and tool of every window.
    void everyButtonHasAnAccessibleName_data() { opensEveryEntry_data(); }
    void everyButtonHasAnAccessibleName()
    {
        QFETCH(QString, id);
        std::unique_ptr<QWidget> window(Gallery::findEntry(id)->create());
        if (!window)
            return;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        QVERIFY2(unnamedButtons(window.get()).isEmpty(), qPrintable(unnamedButtons(window.get()).join("; ")));
    }

    void unknownIdOpensNothing()
    {
        QVERIFY(!Gallery::open("no-such-component"));
    }

    void boardPagesWriteTheNoteAsAMusicianDoes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QPoint>("place");  // in the boards' 800 x 194 frame
        QTest::addColumn<QString>("written");
        QTest::newRow("banjo fifth string, fret 7") << "board-banjo" << QPoint(387, 112) << "A4";
        QTest::newRow("bass C sharp") << "board-bass" << QPoint(719, 59) << QString::fromUtf8("C\u266F4");
        QTest::newRow("guitar open E") << "board-guitar" << QPoint(104, 132) << "E2";
        QTest::newRow("piano black key") << "board-piano" << QPoint(374, 90) << QString::fromUtf8("C\u266F4");
    }

    // What the board names, below it and in the status line, as "C♯4".
    void boardPagesWriteTheNoteAsAMusicianDoes()
    {
        QFETCH(QString, id);
        QFETCH(QPoint, place);
        QFETCH(QString, written);
        QStringList said;
        Gallery::setStatusSink([&said](const QString& text) { said << text; });
        std::unique_ptr<QWidget> window(Gallery::findEntry(id)->create());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget* board = nullptr;
        for (QWidget* child : window->findChildren<QWidget*>())
            if (QString(child->metaObject()->className()).endsWith("Board"))
                board = child;
        QVERIFY(board);
        const QPoint at((place.x() * board->width() + 799) / 800, (place.y() * board->height() + 193) / 194);
        QTest::mousePress(board, Qt::LeftButton, {}, at);
        Gallery::setStatusSink(nullptr);
        QCOMPARE(said, QStringList{written});
        auto* label = window->findChild<QLabel*>("GalleryBoardNote");
        QVERIFY(label);
        QCOMPARE(label->text(), written);
    }
};

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    app.setLibraryPath("libs/cpp/QMMusic/");
    tst_Gallery tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_Gallery.moc"
