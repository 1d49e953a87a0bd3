// Where a button's menu opens: under or over the button, on the side nearer
// the window's middle, inside the window where it fits and always on the
// screen; a menu too tall for that opens at the button's side, clear of the
// button and of the window's title bar.

#include "AppTestMain.h"

#include <QMWidgets/MenuPlacement.h>
#include <QMWidgets/WindowFit.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using QMWidgets::MenuPlacement;

class tst_MenuPlacement : public QObject
{
    Q_OBJECT
private slots:
    void placed_data()
    {
        // A window of 480 x 600 at x 100 on an 800 x 600 screen; menus of
        // 150 x 200 unless a row says otherwise, where Qt first put them:
        // left-aligned under their button.
        const QRect screen(0, 0, 800, 600);
        const QRect window(100, 0, 480, 600);
        QTest::addColumn<QRect>("menu");
        QTest::addColumn<QRect>("opener");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        QTest::addColumn<int>("height"); // 0: the menu's own
        QTest::newRow("button at the window's right edge: right-aligned")
            << QRect(520, 37, 150, 200) << QRect(520, 5, 60, 32) << window << screen << QPoint(430, 37) << 0;
        QTest::newRow("button at the window's left edge: left-aligned")
            << QRect(105, 37, 150, 200) << QRect(105, 5, 60, 32) << window << screen << QPoint(105, 37) << 0;
        QTest::newRow("right of the middle, wider than the room left of it: starts with the window")
            << QRect(360, 37, 400, 200) << QRect(360, 5, 60, 32) << window << screen << QPoint(100, 37) << 0;
        QTest::newRow("left of the middle, running past the window: ends with it")
            << QRect(200, 37, 400, 200) << QRect(200, 5, 60, 32) << window << screen << QPoint(180, 37) << 0;
        QTest::newRow("wider than the window: starts with it")
            << QRect(520, 37, 600, 200) << QRect(520, 5, 60, 32) << window << screen << QPoint(100, 37) << 0;
        QTest::newRow("window reaching past the screen's right edge: inside the screen")
            << QRect(920, 37, 150, 200) << QRect(920, 5, 60, 32) << QRect(500, 0, 480, 600) << screen
            << QPoint(650, 37) << 0;
        QTest::newRow("window reaching past the screen's left edge: inside the screen")
            << QRect(-60, 37, 150, 200) << QRect(-60, 5, 60, 32) << QRect(-100, 0, 480, 600) << screen
            << QPoint(0, 37) << 0;
        QTest::newRow("running past the screen's bottom: over its button")
            << QRect(105, 500, 150, 200) << QRect(105, 468, 60, 32) << window << screen << QPoint(105, 268) << 0;
        QTest::newRow("under the button as Qt laid it: kept")
            << QRect(105, 300, 150, 200) << QRect(105, 268, 60, 32) << window << screen << QPoint(105, 300) << 0;
        QTest::newRow("Qt's place over the button, room under it")
            << QRect(105, 100, 150, 200) << QRect(105, 150, 60, 32) << window << screen << QPoint(105, 182) << 0;
        QTest::newRow("over the button would cover the title bar: beside it")
            << QRect(105, 160, 150, 320) << QRect(105, 500, 60, 32) << QRect(100, 200, 480, 400) << screen
            << QPoint(165, 280) << 0;
        // 1920 x 1080 at 200 %: 960 x 520 less a title bar of 40; the
        // transposer's 22 entries are 517 high, its button near the bottom.
        const QRect shortScreen(0, 0, 960, 520);
        const QRect shortWindow(8, 40, 944, 472);
        QTest::newRow("taller than the room under and over: at the right of the button, under the title bar")
            << QRect(400, 3, 170, 517) << QRect(400, 430, 100, 40) << shortWindow << shortScreen << QPoint(500, 40)
            << 480;
        QTest::newRow("the same at the screen's right edge: at the left of the button")
            << QRect(850, 3, 170, 517) << QRect(850, 430, 100, 40) << shortWindow << shortScreen << QPoint(680, 40)
            << 480;
        QTest::newRow("a thin title bar: whole, at the right of the button")
            << QRect(400, 3, 170, 517) << QRect(400, 470, 100, 40) << QRect(1, 20, 958, 519) << QRect(0, 0, 960, 540)
            << QPoint(500, 23) << 0;
        QTest::newRow("no room at either side: under the button, as tall as the room there")
            << QRect(0, 3, 960, 517) << QRect(400, 100, 100, 40) << shortWindow << shortScreen << QPoint(0, 140)
            << 380;
    }

    void placed()
    {
        QFETCH(QRect, menu);
        QFETCH(QRect, opener);
        QFETCH(QRect, window);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        QFETCH(int, height);
        const QRect where = MenuPlacement::placed(menu, opener, window, screen);
        QCOMPARE(where.topLeft(), expected);
        QCOMPARE(where.size(), QSize(menu.width(), height ? height : menu.height()));
        // Never over the button it opens from.
        QVERIFY(!where.intersects(opener));
    }

    // A menu taller than the room over and under its button, and than the
    // room beside it below the window's top, closes its entries up there:
    // every entry shows, and the button stays uncovered.
    void tallMenuClosesUpBesideItsButton()
    {
        qApp->setStyleSheet("QMenu::item { padding: 2px 25px 2px 20px; border: 1px solid transparent; margin: 2px; }");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        auto* button = new QPushButton(QStringLiteral("Transpose"));
        button->setFixedSize(100, 30);
        layout->addWidget(button, 0, Qt::AlignLeft);
        auto* menu = new QMenu(button);
        for (int n = 1; n <= 12; ++n)
            menu->addAction(QString::number(n) + " b");
        button->setMenu(menu);
        MenuPlacement::besideOpener(menu);
        menu->ensurePolished();
        const int natural = menu->sizeHint().height();
        // A screen one row shorter than the menu, the window at its top.
        const QRect room(0, 0, 800, natural - 1);
        QMWidgets::WindowFit::setRoomForTesting({room, QMargins()});
        window.resize(300, 200);
        window.move(0, 0);
        window.show();
        const bool exposed = QTest::qWaitForWindowExposed(&window);
        QRect shown;
        QStringList cut;
        QTimer::singleShot(100, [&] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown = popup->geometry();
                for (QAction* action : popup->actions())
                    if (!popup->rect().contains(popup->actionGeometry(action)))
                        cut << action->text();
                popup->close();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QMWidgets::WindowFit::setRoomForTesting({});
        qApp->setStyleSheet(QString());
        QVERIFY(exposed);
        QVERIFY(!shown.isEmpty());
        const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
        const QString where = QString("menu %1,%2 %3x%4 (natural height %5)")
                                  .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height()).arg(natural);
        QVERIFY2(room.contains(shown), qPrintable(where));
        QVERIFY2(!shown.intersects(under), qPrintable(where));
        QVERIFY2(shown.top() >= window.mapToGlobal(QPoint(0, 0)).y(), qPrintable(where));
        QVERIFY2(cut.isEmpty(), qPrintable(where + ", cut: " + cut.join(", ")));
    }

    // A real button's menu, opened by a click, lands where placed() says:
    // right-aligned under a button at the right of its window, whose menu
    // Qt opens left-aligned.
    void aButtonsMenuOpensWherePlaced()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("≡"));
        button->setFixedSize(40, 30);
        layout->addWidget(button, 0, Qt::AlignRight | Qt::AlignTop);
        auto* menu = new QMenu(button);
        menu->addAction(QStringLiteral("An entry much wider than its button"));
        menu->addAction(QStringLiteral("Quit"));
        button->setMenu(menu);
        MenuPlacement::besideOpener(menu);
        // Twice: one watcher, however often it is asked for.
        MenuPlacement::besideOpener(menu);
        QCOMPARE(menu->findChildren<QObject*>("MenuPlacementGuard").size(), 1);
        window.resize(400, 300);
        window.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(50, 50));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QRect shown;
        QTimer::singleShot(100, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->geometry();
                popup->close();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!shown.isEmpty());
        const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
        QCOMPARE(shown.right(), under.right());
        QCOMPARE(shown.top(), under.bottom() + 1);
    }
};

STRUMVALE_APP_TEST_MAIN(tst_MenuPlacement)
#include "tst_MenuPlacement.moc"
