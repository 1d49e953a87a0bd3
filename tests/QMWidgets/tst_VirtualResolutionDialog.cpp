/*
 * Builds real dialogs, drives the child widgets as a user would, and checks the signals and state
 * that result. Slots create their own dialog or setup widget, so they share no state and can run
 * in any order. Controls are reached by title, button text or type instead of through accessors.
 * Signal spies separate two paths: a slider move announces a preset at once, while a typed size
 * stays silent until Apply.
 */
#include <QMWidgets/ResolutionSetupWidget.h>
#include <QMWidgets/VirtualResolutionDialog.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

using QMWidgets::ResolutionSetupWidget;
using QMWidgets::VirtualResolutionDialog;

namespace {

// Searches by title because the dialog holds more than one of these groups, so the type alone
// would not pick the right one. Returns null when no title matches.
ResolutionSetupWidget* setupTitled(QWidget& dialog, const QString& title)
{
    for (auto* setup : dialog.findChildren<ResolutionSetupWidget*>())
        if (setup->title() == title)
            return setup;
    return nullptr;
}

// The text must match exactly, mnemonic ampersand included: "&Apply" is found, "Apply" is not.
QPushButton* buttonNamed(QWidget& dialog, const QString& text)
{
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class tst_VirtualResolutionDialog : public QObject
{
    Q_OBJECT
private slots:
    void newDialogShowsTheFirstPreset();
    void presetsAreScreenShapes();
    void sliderAnnouncesEachPreset_data();
    void sliderAnnouncesEachPreset();
    void typedSizeWaitsForApply();
    void normalModeDisablesTheGroup();
    void placeholdersStayInert();
    void setupWithoutPresetsIgnoresTheSlider();
};

void tst_VirtualResolutionDialog::newDialogShowsTheFirstPreset()
{
    VirtualResolutionDialog dialog;
    QCOMPARE(dialog.virtualResolution(), QSize(1024, 768));
    QCOMPARE(dialog.mode(), VirtualResolutionDialog::VirtualMode);
    // The enum values equal the combo box rows checked below: row 0 is the virtual mode, row 1 the
    // normal one.
    QCOMPARE(int(VirtualResolutionDialog::VirtualMode), 0);
    QCOMPARE(int(VirtualResolutionDialog::NormalMode), 1);
    ResolutionSetupWidget* setup = setupTitled(dialog, "Virtual Resolution");
    QVERIFY(setup);
    auto* slider = setup->findChild<QSlider*>();
    QCOMPARE(slider->minimum(), 0);
    // Slider positions are preset indexes, so 14 presets give 0 to 13.
    QCOMPARE(slider->maximum(), 13);
    QCOMPARE(slider->value(), 0);
    for (auto* box : setup->findChildren<QSpinBox*>()) {
        QCOMPARE(box->minimum(), 100);
        QCOMPARE(box->maximum(), 30000);
    }
    auto* modes = dialog.findChild<QComboBox*>();
    QCOMPARE(modes->count(), 2);
    QCOMPARE(modes->itemText(0), QString("Virtual Resolution Mode"));
    QCOMPARE(modes->itemText(1), QString("Normal Model"));
}

void tst_VirtualResolutionDialog::presetsAreScreenShapes()
{
    const QVector<QSize> presets = VirtualResolutionDialog::presets();
    QCOMPARE(presets.size(), 14);
    for (int i = 0; i < presets.size(); ++i) {
        // Landscape, from 5:4 to a little over 16:10, and never narrower
        // than the one before along the slider.
        const double ratio = double(presets[i].width()) / presets[i].height();
        // The last preset is close to the upper bound: 5300 / 3200 is about 1.656. A failure
        // prints the index of the preset.
        QVERIFY2(ratio >= 1.25 && ratio <= 1.66, qPrintable(QString::number(i)));
        if (i > 0)
            QVERIFY(presets[i].width() >= presets[i - 1].width());
    }
}

void tst_VirtualResolutionDialog::sliderAnnouncesEachPreset_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::newRow("7") << 7 << QSize(1920, 1200);
    QTest::newRow("last") << 13 << QSize(5300, 3200);
    QTest::newRow("back to the first") << 0 << QSize(1024, 768);
}

void tst_VirtualResolutionDialog::sliderAnnouncesEachPreset()
{
    QFETCH(int, index);
    QFETCH(QSize, size);
    VirtualResolutionDialog dialog;
    auto* slider = setupTitled(dialog, "Virtual Resolution")->findChild<QSlider*>();
    // A new slider already stands at 0, and setting an unchanged value emits nothing. Moving to 5
    // first makes the return to 0 a real change; the spies come afterwards so that this move is
    // not counted.
    if (index == 0)
        slider->setValue(5);
    QSignalSpy changed(&dialog, &VirtualResolutionDialog::virtualResolutionChanged);
    QSignalSpy apply(&dialog, &VirtualResolutionDialog::changeVirtualResolution);
    slider->setValue(index);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toSize(), size);
    QCOMPARE(dialog.virtualResolution(), size);
    QCOMPARE(apply.count(), 0);
}

void tst_VirtualResolutionDialog::typedSizeWaitsForApply()
{
    VirtualResolutionDialog dialog;
    QSignalSpy changed(&dialog, &VirtualResolutionDialog::virtualResolutionChanged);
    QSignalSpy apply(&dialog, &VirtualResolutionDialog::changeVirtualResolution);
    QSignalSpy settings(&dialog, &VirtualResolutionDialog::changeSettings);
    // The order matters: the first box takes the width and the second the height, as the applied
    // size of 1000 x 700 confirms.
    auto boxes = setupTitled(dialog, "Virtual Resolution")->findChildren<QSpinBox*>();
    QCOMPARE(boxes.size(), 2);
    boxes[0]->setValue(1000);
    boxes[1]->setValue(700);
    // Counts cannot be negative, so a sum of zero means that none of the three signals was sent.
    QCOMPARE(changed.count() + apply.count() + settings.count(), 0);

    QStringList order;
    // Separate spies cannot tell which signal came first, so both handlers append to one list.
    connect(&dialog, &VirtualResolutionDialog::changeVirtualResolution, this, [&] { order << "resolution"; });
    connect(&dialog, &VirtualResolutionDialog::changeSettings, this, [&] { order << "settings"; });
    buttonNamed(dialog, "&Apply")->click();
    QCOMPARE(apply.count(), 1);
    QCOMPARE(apply.at(0).at(0).toSize(), QSize(1000, 700));
    QCOMPARE(order, (QStringList{"resolution", "settings"}));
    QCOMPARE(changed.count(), 0);

    // Ok and Cancel close without a word of their own.
    dialog.show();
    buttonNamed(dialog, "&Ok")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The two are those left from Apply, one of each signal; Ok has added none.
    QCOMPARE(apply.count() + settings.count(), 2);
}

void tst_VirtualResolutionDialog::normalModeDisablesTheGroup()
{
    VirtualResolutionDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* modes = dialog.findChild<QComboBox*>();
    ResolutionSetupWidget* setup = setupTitled(dialog, "Virtual Resolution");
    // As a user chooses: open the list, move down, confirm.
    modes->setFocus();
    // A key press counts as user interaction, so the combo box also emits activated(), which
    // setCurrentIndex() would not.
    QTest::keyClick(modes, Qt::Key_Down);
    QCOMPARE(modes->currentIndex(), 1);
    QCOMPARE(dialog.mode(), VirtualResolutionDialog::NormalMode);
    QVERIFY(!setup->isEnabled());
    QTest::keyClick(modes, Qt::Key_Up);
    QCOMPARE(dialog.mode(), VirtualResolutionDialog::VirtualMode);
    QVERIFY(setup->isEnabled());
}

void tst_VirtualResolutionDialog::placeholdersStayInert()
{
    VirtualResolutionDialog dialog;
    auto* openGl = dialog.findChild<QCheckBox*>();
    QVERIFY(openGl);
    QVERIFY(!openGl->isEnabled());
    QVERIFY(!openGl->isChecked());
    ResolutionSetupWidget* window = setupTitled(dialog, "Window Size");
    QVERIFY(window);
    // The dialog is not shown here, so isVisible() would be false for any child; isHidden() tells
    // that this group was hidden explicitly.
    QVERIFY(window->isHidden());
}

void tst_VirtualResolutionDialog::setupWithoutPresetsIgnoresTheSlider()
{
    ResolutionSetupWidget setup;
    QSignalSpy changed(&setup, &ResolutionSetupWidget::resolutionChanged);
    auto* slider = setup.findChild<QSlider*>();
    // What a slider move on the preset-less "Window Size" group would call.
    QVERIFY(QMetaObject::invokeMethod(&setup, "slotValueChanged", Q_ARG(int, 0)));
    QVERIFY(QMetaObject::invokeMethod(&setup, "slotValueChanged", Q_ARG(int, 3)));
    QCOMPARE(changed.count(), 0);

    setup.addPreset(800, 600);
    setup.addPreset(1600, 900);
    // The first preset added becomes the current resolution without a slider move.
    QCOMPARE(setup.resolution(), QSize(800, 600));
    // QSlider clamps to its range, so this reaches the second preset only if the range includes 1.
    slider->setValue(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(setup.resolution(), QSize(1600, 900));
}

QTEST_MAIN(tst_VirtualResolutionDialog)
#include "tst_VirtualResolutionDialog.moc"
