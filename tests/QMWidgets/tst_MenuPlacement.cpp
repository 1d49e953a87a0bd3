// Where a button's menu opens: beside the button, on the side nearer the
// window's middle, inside the window where it fits and always on the screen.

#include "AppTestMain.h"

#include <QMWidgets/MenuPlacement.h>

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
        QTest::newRow("button at the window's right edge: right-aligned")
            << QRect(520, 37, 150, 200) << QRect(520, 5, 60, 32) << window << screen << QPoint(430, 37);
        QTest::newRow("button at the window's left edge: left-aligned")
            << QRect(105, 37, 150, 200) << QRect(105, 5, 60, 32) << window << screen << QPoint(105, 37);
        QTest::newRow("right of the middle, wider than the room left of it: starts with the window")
            << QRect(360, 37, 400, 200) << QRect(360, 5, 60, 32) << window << screen << QPoint(100, 37);
        QTest::newRow("left of the middle, running past the window: ends with it")
            << QRect(200, 37, 400, 200) << QRect(200, 5, 60, 32) << window << screen << QPoint(180, 37);
        QTest::newRow("wider than the window: starts with it")
            << QRect(520, 37, 600, 200) << QRect(520, 5, 60, 32) << window << screen << QPoint(100, 37);
        QTest::newRow("window reaching past the screen's right edge: inside the screen")
            << QRect(920, 37, 150, 200) << QRect(920, 5, 60, 32) << QRect(500, 0, 480, 600) << screen
            << QPoint(650, 37);
        QTest::newRow("window reaching past the screen's left edge: inside the screen")
            << QRect(-60, 37, 150, 200) << QRect(-60, 5, 60, 32) << QRect(-100, 0, 480, 600) << screen
            << QPoint(0, 37);
        QTest::newRow("running past the screen's bottom: moved up")
            << QRect(105, 500, 150, 200) << QRect(105, 468, 60, 32) << window << screen << QPoint(105, 400);
    }

    void placed()
    {
        QFETCH(QRect, menu);
        QFETCH(QRect, opener);
        QFETCH(QRect, window);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        const QRect where = MenuPlacement::placed(menu, opener, window, screen);
        QCOMPARE(where.topLeft(), expected);
        QCOMPARE(where.size(), menu.size());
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
