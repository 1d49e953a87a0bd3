/*
 * Tests a colour swatch and the grid of colours it opens, by mouse, by keyboard, through the
 * accessibility interface and in the painted pixels. The grid is found as a child of the swatch
 * and its cells by their place in the layout, so the tests lean on that structure. A pick in a
 * cell makes both popup and swatch emit colorChanged, gives the swatch the new colour and hides
 * the grid. Closing the grid in another way leaves the colour alone and emits nothing. Each test
 * builds its own swatch, so no colour carries over.
 */
#include <QMWidgets/_ImageNoteEditor/ColorWidget.h>
#include <QMWidgets/_ImageNoteEditor/ColorWidgetPopup.h>

#include <QAccessible>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

using QMWidgets::ColorWidget;
using QMWidgets::ColorWidgetPopup;

// The helpers stand in a plain private section because Qt Test would run argument-free private
// slots as tests.
class tst_ColorWidget : public QObject
{
    Q_OBJECT

private:
    // The search goes by type, not by object name, and gives null if the swatch has no such child.
    static ColorWidgetPopup* popupOf(ColorWidget& swatch)
    {
        return swatch.findChild<ColorWidgetPopup*>();
    }
    // Row and column count from 0. The result is null when the popup has no grid layout, when the
    // place is empty or when it holds something other than a button.
    static QPushButton* cell(ColorWidgetPopup* popup, int row, int column)
    {
        auto* grid = qobject_cast<QGridLayout*>(popup->layout());
        if (!grid || !grid->itemAtPosition(row, column))
            return nullptr;
        return qobject_cast<QPushButton*>(grid->itemAtPosition(row, column)->widget());
    }
    // One corner pixel stands for the whole icon, which holds as long as the icon is filled evenly
    // up to its edge.
    static QColor iconColour(QPushButton* button)
    {
        return button->icon().pixmap(20, 20).toImage().pixelColor(0, 0);
    }

    // Compares the popup's corner with the swatch's lower left corner on the screen, allowing 2
    // pixels either way. A swatch 22 high at (30, 40) on the screen wants its grid at (30, 62).
    // Both places are logged on a mismatch, since the caller sees just true or false.
    static bool isBelowSwatch(QWidget* popup, QWidget* swatch)
    {
        const QPoint shift = popup->pos() - (swatch->mapToGlobal(QPoint(0, 0)) + QPoint(0, swatch->height()));
        if (qAbs(shift.x()) <= 2 && qAbs(shift.y()) <= 2)
            return true;
        qWarning() << "grid at" << popup->pos() << "swatch at" << swatch->mapToGlobal(QPoint(0, 0));
        return false;
    }

private slots:
    void newSwatchIsGreenWithHiddenPopup()
    {
        ColorWidget swatch;
        QCOMPARE(swatch.color(), QColor(Qt::green));
        QVERIFY(swatch.minimumWidth() >= 10 && swatch.minimumHeight() >= 10);
        ColorWidgetPopup* popup = popupOf(swatch);
        // The popup exists from the start, hidden, and is not first made on opening; the other
        // tests rely on this to attach their spies early.
        QVERIFY(popup);
        QVERIFY(popup->isHidden());
        // The popup type makes it a window of its own although the swatch is its parent, so its
        // position is in screen coordinates.
        QCOMPARE(popup->windowType(), Qt::Popup);
        QCOMPARE(popup->objectName(), QString("ColorWidgetPopup"));
    }

    void gridHoldsFortyEightFlatButtons()
    {
        ColorWidget swatch;
        auto* grid = qobject_cast<QGridLayout*>(popupOf(swatch)->layout());
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->columnCount(), 8);
        QCOMPARE(grid->spacing(), 2);
        QCOMPARE(grid->contentsMargins(), QMargins(5, 5, 5, 5));
        // 6 rows of 8 make 48, so no place in the grid is empty and there is no further button
        // beside it.
        QCOMPARE(popupOf(swatch)->findChildren<QPushButton*>().size(), 48);
        for (QPushButton* button : popupOf(swatch)->findChildren<QPushButton*>()) {
            QVERIFY(button->isFlat());
            QCOMPARE(button->size(), QSize(20, 20));
        }
    }

    void cellColours_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("colour");
        // QColor::name() gives lower-case hex digits, so the expected texts have to be in lower
        // case too.
        QTest::newRow("white corner") << 0 << 0 << "#ffffff";
        QTest::newRow("pure blue") << 2 << 6 << "#0000ff";
        QTest::newRow("dark magenta") << 4 << 7 << "#800080";
        QTest::newRow("brown") << 5 << 2 << "#804040";
        QTest::newRow("black") << 5 << 0 << "#000000";
    }
    void cellColours()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, colour);
        ColorWidget swatch;
        QPushButton* button = cell(popupOf(swatch), row, column);
        QVERIFY(button);
        QCOMPARE(iconColour(button).name(), colour);
    }

    void pickEmitsPopupThenSwatchAndHides()
    {
        ColorWidget swatch;
        swatch.show();
        ColorWidgetPopup* popup = popupOf(swatch);
        QSignalSpy popupPicks(popup, &ColorWidgetPopup::colorChanged);
        QSignalSpy swatchPicks(&swatch, &ColorWidget::colorChanged);

        // A full click, press and release, has to leave the grid open: the release must not close
        // what the press opened.
        QTest::mouseClick(&swatch, Qt::LeftButton);
        QVERIFY(popup->isVisible());
        cell(popup, 5, 2)->click();
        QCOMPARE(popupPicks.count(), 1);
        QCOMPARE(swatchPicks.count(), 1);
        QCOMPARE(popupPicks.at(0).at(0).value<QColor>(), QColor("#804040"));
        QCOMPARE(swatchPicks.at(0).at(0).value<QColor>(), QColor("#804040"));
        QVERIFY(popup->isHidden());
        QCOMPARE(swatch.color(), QColor("#804040"));

        // The same colour again is still a pick the host hears about.
        cell(popup, 5, 2)->click();
        // The popup is hidden by now, but click() works on any enabled button, shown or not. The
        // colour does not change, and both signals still come a second time.
        QCOMPARE(popupPicks.count(), 2);
        QCOMPARE(swatchPicks.count(), 2);
        QCOMPARE(swatchPicks.at(1).at(0).value<QColor>(), QColor("#804040"));
    }

    void setColorIsSilent()
    {
        ColorWidget swatch;
        QSignalSpy spy(&swatch, &ColorWidget::colorChanged);
        // The host can load a colour into the swatch without hearing it back as if the user had
        // picked it.
        swatch.setColor(Qt::yellow);
        QCOMPARE(swatch.color(), QColor(Qt::yellow));
        QCOMPARE(spy.count(), 0);
    }

    void directSlotCallHidesWithoutEmitting()
    {
        ColorWidget swatch;
        swatch.show();
        ColorWidgetPopup* popup = popupOf(swatch);
        QTest::mouseClick(&swatch, Qt::LeftButton);
        QVERIFY(popup->isVisible());
        QSignalSpy popupSpy(popup, &ColorWidgetPopup::colorChanged);
        QSignalSpy swatchSpy(&swatch, &ColorWidget::colorChanged);
        // Called by name and not through a button's signal, the slot has no sender() that could
        // tell a colour. It must then close the grid and leave the green swatch as it was.
        QVERIFY(QMetaObject::invokeMethod(popup, "slotColorChanged"));
        QVERIFY(popup->isHidden());
        QCOMPARE(popupSpy.count(), 0);
        QCOMPARE(swatchSpy.count(), 0);
        QCOMPARE(swatch.color(), QColor(Qt::green));
    }

    void pressesTogglePopupBelowSwatch()
    {
        QWidget host;
        host.resize(200, 120);
        auto* swatch = new ColorWidget(&host);
        swatch->setGeometry(30, 40, 22, 22);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        ColorWidgetPopup* popup = popupOf(*swatch);

        // A press without a release is enough to open the grid, and the next press closes it
        // again.
        QTest::mousePress(swatch, Qt::LeftButton);
        QVERIFY(popup->isVisible());
        // The headless platform shifts every shown top-level window by the
        // same small frame offset; the grid must sit below the swatch up to it.
        QVERIFY(isBelowSwatch(popup, swatch));
        QTest::mousePress(swatch, Qt::LeftButton);
        QVERIFY(popup->isHidden());

        // A moved swatch opens its grid at the new place.
        swatch->move(90, 10);
        // The place is worked out at each opening. After the move the grid belongs at (90, 32)
        // within the host, 22 below the swatch's top edge.
        QTest::mousePress(swatch, Qt::LeftButton);
        QVERIFY(popup->isVisible());
        QVERIFY(isBelowSwatch(popup, swatch));
    }

    void leavingThePopupHidesIt()
    {
        ColorWidget swatch;
        swatch.show();
        ColorWidgetPopup* popup = popupOf(swatch);
        QTest::mouseClick(&swatch, Qt::LeftButton);
        // The events are made by hand, as no real pointer moves here. Enter comes first so that
        // the popup counts the mouse as inside; sendEvent delivers at once, so the state can be
        // checked right after each.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(popup, &enter);
        QVERIFY(popup->isMouseInside());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(popup, &leave);
        QVERIFY(!popup->isMouseInside());
        QVERIFY(popup->isHidden());
        QCOMPARE(swatch.color(), QColor(Qt::green));
    }

    // The swatch is worked from the keyboard as a drop-down is: it takes
    // the focus, Space, Enter or Down opens the grid on the current colour,
    // the arrows move within the grid (stopping at its edges), Enter or
    // Space picks, Escape closes without a pick; the focus then returns to
    // the swatch.
    void keyboardWorksTheGrid_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("openKey");
        QTest::addColumn<QList<int>>("keys");
        // An empty text marks the rows that must end without a signal and with the starting colour
        // unchanged.
        QTest::addColumn<QString>("picked"); // empty: no pick
        QTest::newRow("enter picks the current colour") << "#ffff00" << int(Qt::Key_Space)
                                                        << QList<int>{Qt::Key_Return} << "#ffff00";
        // Yellow sits at row 2, column 3. Right leads to column 4 and Down to row 3, where the
        // cell is #00c000.
        QTest::newRow("right, down, space") << "#ffff00" << int(Qt::Key_Return)
                                            << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Space} << "#00c000";
        QTest::newRow("stops at the top left corner") << "#ffffff" << int(Qt::Key_Down)
                                                      << QList<int>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Enter} << "#ffffff";
        // Seven steps down are more than six rows can take. The surplus ones must stay in the
        // bottom row and in column 2, where #804040 is, and not wrap round to the top.
        QTest::newRow("down to the bottom row and past it")
            << "#ffe0c0" << int(Qt::Key_Space)
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                          Qt::Key_Down, Qt::Key_Return}
            << "#804040";
        // With no matching cell the keyboard starts at row 0, column 0, so one step right reaches
        // #ffc0c0.
        QTest::newRow("a colour not in the grid starts at the first") << "#123456" << int(Qt::Key_Space)
                                                                      << QList<int>{Qt::Key_Right, Qt::Key_Return}
                                                                      << "#ffc0c0";
        // The step right before Escape shows that moving through the grid is not yet a pick.
        QTest::newRow("escape closes without a pick") << "#ffff00" << int(Qt::Key_Space)
                                                      << QList<int>{Qt::Key_Right, Qt::Key_Escape} << "";
    }
    void keyboardWorksTheGrid()
    {
        QFETCH(QString, start);
        QFETCH(int, openKey);
        QFETCH(QList<int>, keys);
        QFETCH(QString, picked);
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* before = new QPushButton("before");
        auto* swatch = new ColorWidget;
        swatch->setFixedSize(22, 22);
        swatch->setColor(QColor(start));
        layout->addWidget(before);
        layout->addWidget(swatch);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        before->setFocus();
        // Focus arrives by Tab and not by setFocus(), which would succeed even if the swatch were
        // left out of the tab order.
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(swatch));

        ColorWidgetPopup* popup = popupOf(*swatch);
        QSignalSpy picks(swatch, &ColorWidget::colorChanged);
        QTest::keyClick(swatch, Qt::Key(openKey));
        QVERIFY(popup->isVisible());
        for (int key : keys) {
            QWidget* focused = QApplication::focusWidget();
            // Focus has to be inside the popup before every key, the first included. Each key is
            // then sent to whichever widget holds the focus at that moment, as a real keyboard
            // would do.
            QVERIFY(focused && (focused == popup || popup->isAncestorOf(focused)));
            QTest::keyClick(focused, Qt::Key(key));
        }
        // Closing and the return of the focus may need the event loop, so both are waited for.
        QTRY_VERIFY(popup->isHidden());
        if (picked.isEmpty()) {
            QCOMPARE(picks.count(), 0);
            QCOMPARE(swatch->color(), QColor(start));
        } else {
            // Exactly one signal: neither opening the grid nor moving through it may add another.
            QCOMPARE(picks.count(), 1);
            QCOMPARE(picks.at(0).at(0).value<QColor>().name(), picked);
            QCOMPARE(swatch->color().name(), picked);
        }
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(swatch));
    }

    // The colour the keyboard is on is ringed, black outside and white
    // inside, so that it shows next to any colour; the ring follows it.
    void keyboardColourIsRinged()
    {
        ColorWidget swatch;
        swatch.setColor(QColor("#ffff00"));
        swatch.show();
        swatch.activateWindow();
        // Keyboard focus needs an active window; without this wait the focus checks below could
        // run too early.
        QVERIFY(QTest::qWaitForWindowActive(&swatch));
        swatch.setFocus();
        ColorWidgetPopup* popup = popupOf(swatch);
        QTest::keyClick(&swatch, Qt::Key_Space);
        QVERIFY(popup->isVisible());
        // The points hold row and column, not pixels: x is the row and y the column. The cells are
        // yellow's own and its right-hand neighbour.
        for (const QPoint cellAt : {QPoint(2, 3), QPoint(2, 4)}) {
            QPushButton* focused = cell(popup, cellAt.x(), cellAt.y());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(focused));
            const QImage face = popup->grab().toImage();
            const QRect r = focused->geometry();
            // The ring lies outside the button, black 2 pixels and white 1 pixel to its left. The
            // gap between cells is 2 pixels wide, so the two lines just fill it.
            QCOMPARE(face.pixelColor(r.left() - 2, r.center().y()), QColor(Qt::black));
            QCOMPARE(face.pixelColor(r.left() - 1, r.center().y()), QColor(Qt::white));
            // Moves on for the next round. After the second round the keyboard is on column 5.
            QTest::keyClick(focused, Qt::Key_Right);
        }
        // The cell left behind is ringed no more.
        const QRect left = cell(popup, 2, 3)->geometry();
        // With the keyboard two cells further on, the gap to the left of the first cell belongs to
        // no ring and must have lost its black line.
        QVERIFY(popup->grab().toImage().pixelColor(left.left() - 2, left.center().y()) != QColor(Qt::black));
        // Closes the popup before the swatch goes out of scope.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

    // A screen reader names the swatch and each of the 48 colours.
    void everyColourHasAnAccessibleName()
    {
        ColorWidget swatch;
        swatch.setColor(QColor("#804040"));
        // Qt keeps and owns the interface, so it is not deleted here.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&swatch);
        QVERIFY(face);
        QVERIFY(!face->text(QAccessible::Name).trimmed().isEmpty());
        // The description carries the current colour as hex text, so a screen reader can tell
        // which one is set.
        QVERIFY2(face->text(QAccessible::Description).contains("#804040"), qPrintable(face->text(QAccessible::Description)));
        QSet<QString> names;
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 8; ++column) {
                QPushButton* button = cell(popupOf(swatch), row, column);
                QVERIFY(button);
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
                QVERIFY(accessible);
                // The name is compared with the colour read from the painted icon, so the spoken
                // and the visible colour cannot drift apart.
                QCOMPARE(accessible->text(QAccessible::Name), iconColour(button).name());
                QCOMPARE(accessible->role(), QAccessible::Button);
                names << accessible->text(QAccessible::Name);
            }
        }
        // A set drops duplicates, so 48 entries mean that no colour occurs twice in the grid.
        QCOMPARE(names.size(), 48);
    }

    void swatchPaintsItsColourAndMark()
    {
        ColorWidget swatch;
        // The pixel positions below are counted for this size and have to change with it.
        swatch.resize(22, 22);
        swatch.setColor(QColor("#0000ff"));
        const QImage face = swatch.grab().toImage();
        // Far from the light spot the shading is grey at half opacity over blue.
        const QColor corner = face.pixelColor(18, 4);
        // Grey of value g at half opacity over pure blue gives a red of about g / 2 and a blue of
        // about g / 2 + 128. The difference is near 128, so 60 leaves room for rounding and a
        // different shade.
        QVERIFY2(corner.blue() > corner.red() + 60, qPrintable(corner.name()));
        // The drop-down mark is white in the lower right corner.
        QCOMPARE(face.pixelColor(22 - 10 + 4, 22 - 8 + 1).name(), QString("#ffffff"));
    }
};

QTEST_MAIN(tst_ColorWidget)
#include "tst_ColorWidget.moc"
