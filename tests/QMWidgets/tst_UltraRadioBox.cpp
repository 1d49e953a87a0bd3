/*
 * Drives a radio box that shows the chosen button's picture and offers the remaining choices in a
 * popup. Each test builds its own Choices, makes one button current or presses the box, and then
 * reads the result from widget states, signals and grabbed pixels. Solid-coloured buttons make the
 * checked and unchecked looks easy to tell apart by one pixel. The tests share the application's
 * settings, so the opacity entry that one of them writes is removed after every run.
 */
#include "AppTestMain.h"

#include <QMWidgets/UltraRadioBox.h>
#include <QMWidgets/UltraRadioBoxPopup.h>

#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using QMWidgets::App;
using QMWidgets::UltraRadioBox;
using QMWidgets::UltraRadioBoxPopup;

namespace {

// Buttons whose checked and unchecked looks differ in every pixel, sized
// before they are added, as hosts do.
class ColourButton : public QToolButton
{
public:
    explicit ColourButton(QColor colour)
        : m_colour(colour)
    {
        // The fixed size is what the box is later expected to take over: 40 by 30.
        setFixedSize(40, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // darker(300) divides the brightness by three, so pure red drops from 255 to about 85 when
        // the button is unchecked.
        painter.fillRect(rect(), isChecked() ? m_colour : m_colour.darker(300));
    }

private:
    QColor m_colour;
};

// The box with three choices that the tests start from. No button is current after construction,
// so a test that needs one must call setCurrentButton itself.
struct Choices
{
    UltraRadioBox box;
    QToolButton* a = new ColourButton(Qt::red);
    QToolButton* b = new ColourButton(Qt::green);
    QToolButton* c = new ColourButton(Qt::blue);

    Choices()
    {
        box.addButton(a, "Alpha");
        box.addButton(b, "Bravo");
        box.addButton(c, "Charlie");
    }
    UltraRadioBoxPopup* popup() { return box.findChild<UltraRadioBoxPopup*>(); }
    QPushButton* label(const QString& text)
    {
        // The search goes down through the whole tree below the box, so it also reaches labels
        // that sit inside the popup. Matching is by exact text, so the texts given to addButton
        // must stay distinct.
        for (QPushButton* button : box.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
};

QColor centre(QWidget& widget)
{
    // grab() paints the widget even if it was never shown. For a 40 by 30 box the pixel is (20,
    // 15), well away from the arrow in the lower right corner.
    return widget.grab().toImage().pixelColor(widget.width() / 2, widget.height() / 2);
}

} // namespace

class tst_UltraRadioBox : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void popupListsTheOtherChoices();
    void clickingALabelChooses();
    void hoverShowsTheUncheckedLook();
    void opacityFollowsTheSetting_data();
    void opacityFollowsTheSetting();
    void unknownButtonsAreIgnored();
    void popupHidesWhenDeactivated();
};

void tst_UltraRadioBox::cleanup()
{
    // Qt Test calls this after each test function and each data row, so a stored opacity cannot
    // leak into the next row, above all not into one that expects the default.
    App::instance()->settings()->remove("Strumvale/TransparencyParameters/UltraRadioPopups");
}

void tst_UltraRadioBox::popupListsTheOtherChoices()
{
    Choices choices;
    QCOMPARE(choices.box.size(), QSize(40, 30));
    QVERIFY(!choices.box.currentButton());
    choices.box.setCurrentButton(choices.b);
    QCOMPARE(choices.box.currentButton(), choices.b);
    // isHidden() reads a widget's own state. The box is not shown in this test, so isVisible()
    // would be false for every button and prove nothing.
    QVERIFY(!choices.a->isHidden());
    QVERIFY(choices.b->isHidden());
    QVERIFY(!choices.c->isHidden());
    QVERIFY(!choices.label("Alpha")->isHidden());
    QVERIFY(choices.label("Bravo")->isHidden());
    QVERIFY(!choices.label("Charlie")->isHidden());
    QVERIFY(choices.b->isChecked());
    QVERIFY(!choices.a->isChecked() && !choices.c->isChecked());
    QCOMPARE(choices.box.toolTip(), QString("Bravo"));
    QCOMPARE(choices.label("Alpha")->objectName(), QString("PushButton"));
    QVERIFY(choices.label("Alpha")->isFlat());
    // The box shows B as it looks checked.
    QCOMPARE(centre(choices.box), QColor(Qt::green));
}

void tst_UltraRadioBox::clickingALabelChooses()
{
    Choices choices;
    choices.box.setCurrentButton(choices.b);
    choices.box.show();
    QTest::mouseClick(&choices.box, Qt::LeftButton);
    QVERIFY(choices.popup()->isVisible());
    // The spy starts after the popup has been opened, so the count covers the choice of a label
    // and not the click on the box.
    QSignalSpy clicked(&choices.box, &UltraRadioBox::buttonClicked);
    choices.label("Charlie")->click();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(choices.box.currentButton(), choices.c);
    QVERIFY(!choices.popup()->isVisible());
    QVERIFY(choices.c->isHidden());
    // The former choice has to come back into the popup once another one replaces it.
    QVERIFY(!choices.a->isHidden() && !choices.b->isHidden());
    QVERIFY(!choices.b->isChecked());
    QCOMPARE(choices.box.toolTip(), QString("Charlie"));
    QCOMPARE(centre(choices.box), QColor(Qt::blue));
}

void tst_UltraRadioBox::hoverShowsTheUncheckedLook()
{
    Choices choices;
    // No current choice: entering changes nothing.
    const QColor before = centre(choices.box);
    // Events are sent straight to the box, so the test does not depend on where the real mouse
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&choices.box, &enter);
    QCOMPARE(centre(choices.box), before);

    choices.box.setCurrentButton(choices.a);
    QApplication::sendEvent(&choices.box, &enter);
    QCOMPARE(centre(choices.box), QColor(Qt::red).darker(300));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&choices.box, &leave);
    QCOMPARE(centre(choices.box), QColor(Qt::red));
    // The white arrow near the lower right corner.
    const QImage shot = choices.box.grab().toImage();
    // With a 40 by 30 box this is the pixel (34, 23).
    QCOMPARE(shot.pixelColor(choices.box.width() - 6, choices.box.height() - 7), QColor(Qt::white));
}

void tst_UltraRadioBox::opacityFollowsTheSetting_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("opacity");
    // An invalid QVariant stands for "nothing stored": the test then leaves the setting out.
    QTest::newRow("default") << QVariant() << 0.95;
    // Larger numbers make the popup more transparent. 130 and the largest int both end at 0.3,
    // which shows a lower limit rather than a value that keeps falling.
    QTest::newRow("sixty") << QVariant(60) << 0.7;
    QTest::newRow("not a number") << QVariant("clear") << 1.0;
    // Popups stay visible whatever is stored.
    QTest::newRow("130") << QVariant(130) << 0.3;
    QTest::newRow("largest number") << QVariant(2147483647) << 0.3;
}

void tst_UltraRadioBox::opacityFollowsTheSetting()
{
    QFETCH(QVariant, stored);
    QFETCH(double, opacity);
    if (stored.isValid())
        App::instance()->setValue("TransparencyParameters/UltraRadioPopups", stored);
    Choices choices;
    choices.box.show();
    // Opacity is kept in steps of 1/255.
    QVERIFY(qAbs(choices.popup()->windowOpacity() - 0.6) < 0.004);
    QSignalSpy actions(&choices.box, &UltraRadioBox::actionPerformed);
    // The first press opens the popup and the second closes it. Both must leave the stored opacity
    // in force and emit actionPerformed, hence the count of two below.
    for (bool shown : {true, false}) {
        QTest::mousePress(&choices.box, Qt::LeftButton);
        QCOMPARE(choices.popup()->isVisible(), shown);
        QVERIFY2(qAbs(choices.popup()->windowOpacity() - opacity) < 0.004,
                 qPrintable(QString::number(choices.popup()->windowOpacity())));
    }
    QCOMPARE(actions.count(), 2);
    choices.box.setPopupOpacity(0.5f);
    // 0.5 lies between 127/255 and 128/255, and either is within 0.002 of it, so the tolerance of
    // 0.004 absorbs the rounding.
    QVERIFY(qAbs(choices.popup()->windowOpacity() - 0.5) < 0.004);
}

void tst_UltraRadioBox::unknownButtonsAreIgnored()
{
    Choices choices;
    choices.box.setCurrentButton(choices.a);
    QToolButton stranger;
    // This button was never added to the box, so neither choosing it nor hiding it, nor passing
    // null, may change the current choice.
    choices.box.setCurrentButton(&stranger);
    choices.box.setButtonVisible(&stranger, false);
    choices.box.setCurrentButton(nullptr);
    QCOMPARE(choices.box.currentButton(), choices.a);

    choices.box.setButtonVisible(choices.c, false);
    QVERIFY(choices.c->isHidden());
    QVERIFY(choices.label("Charlie")->isHidden());
    choices.box.setButtonVisible(choices.c, true);
    QVERIFY(!choices.c->isHidden());
}

void tst_UltraRadioBox::popupHidesWhenDeactivated()
{
    Choices choices;
    choices.box.show();
    QTest::mousePress(&choices.box, Qt::LeftButton);
    QVERIFY(choices.popup()->isVisible());
    // The popup is put into its hovered state first, to show that losing activation hides it even
    // then.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(choices.popup(), &enter);
    QVERIFY(choices.popup()->isHovered());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(choices.popup(), &deactivate);
    QVERIFY(!choices.popup()->isVisible());
    // The popup drops from the box's lower left corner.
    QCOMPARE(choices.popup()->pos(), choices.box.mapToGlobal(QPoint(0, choices.box.height())));
}

STRUMVALE_APP_TEST_MAIN(tst_UltraRadioBox)
#include "tst_UltraRadioBox.moc"
