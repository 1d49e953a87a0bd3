#include <QMWidgets/_ImageNoteEditor/ColorWidget.h>
#include <QMWidgets/_ImageNoteEditor/ColorWidgetPopup.h>

#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using QMWidgets::ColorWidget;
using QMWidgets::ColorWidgetPopup;

class tst_ColorWidget : public QObject
{
    Q_OBJECT

private:
    static ColorWidgetPopup* popupOf(ColorWidget& swatch)
    {
        return swatch.findChild<ColorWidgetPopup*>();
    }
    static QPushButton* cell(ColorWidgetPopup* popup, int row, int column)
    {
        auto* grid = qobject_cast<QGridLayout*>(popup->layout());
        if (!grid || !grid->itemAtPosition(row, column))
            return nullptr;
        return qobject_cast<QPushButton*>(grid->itemAtPosition(row, column)->widget());
    }
    static QColor iconColour(QPushButton* button)
    {
        return button->icon().pixmap(20, 20).toImage().pixelColor(0, 0);
    }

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
        QVERIFY(popup);
        QVERIFY(popup->isHidden());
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
        QCOMPARE(popupPicks.count(), 2);
        QCOMPARE(swatchPicks.count(), 2);
        QCOMPARE(swatchPicks.at(1).at(0).value<QColor>(), QColor("#804040"));
    }

    void setColorIsSilent()
    {
        ColorWidget swatch;
        QSignalSpy spy(&swatch, &ColorWidget::colorChanged);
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

        QTest::mousePress(swatch, Qt::LeftButton);
        QVERIFY(popup->isVisible());
        // The headless platform shifts every shown top-level window by the
        // same small frame offset; the grid must sit below the swatch up to it.
        QVERIFY(isBelowSwatch(popup, swatch));
        QTest::mousePress(swatch, Qt::LeftButton);
        QVERIFY(popup->isHidden());

        // A moved swatch opens its grid at the new place.
        swatch->move(90, 10);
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
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(popup, &enter);
        QVERIFY(popup->isMouseInside());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(popup, &leave);
        QVERIFY(!popup->isMouseInside());
        QVERIFY(popup->isHidden());
        QCOMPARE(swatch.color(), QColor(Qt::green));
    }

    void swatchPaintsItsColourAndMark()
    {
        ColorWidget swatch;
        swatch.resize(22, 22);
        swatch.setColor(QColor("#0000ff"));
        const QImage face = swatch.grab().toImage();
        // Far from the light spot the shading is grey at half opacity over blue.
        const QColor corner = face.pixelColor(18, 4);
        QVERIFY2(corner.blue() > corner.red() + 60, qPrintable(corner.name()));
        // The drop-down mark is white in the lower right corner.
        QCOMPARE(face.pixelColor(22 - 10 + 4, 22 - 8 + 1).name(), QString("#ffffff"));
    }
};

QTEST_MAIN(tst_ColorWidget)
#include "tst_ColorWidget.moc"
