/*
 * Checks the helpers that give dialogs, menus and buttons their common look. The two opacity tests
 * store a transparency through the App, call the helper and read the opacity back from the widget.
 * The settings belong to the one App, so a value stored by a test stays until it is removed.
 */
#include "AppTestMain.h"

#include <QMWidgets/Styling.h>

#include <QDialog>
#include <QMenu>
#include <QPushButton>

using QMWidgets::App;

class tst_Styling : public QObject
{
    Q_OBJECT
private slots:
    void dialogOpacity_data();
    void dialogOpacity();
    void menuOpacityReachesNestedMenus();
    void nameAndToolTip();
    void buttons();
};

// The numbers fit an opacity of 1.3 minus value/100, held at 1.0 at most: 100 gives 0.3, and the
// default 0.95 matches a value of 35.
void tst_Styling::dialogOpacity_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("opacity");
    QTest::newRow("default") << QVariant() << 0.95;
    QTest::newRow("fully opaque") << QVariant(0) << 1.0;
    QTest::newRow("hundred") << QVariant(100) << 0.3;
    // A text that is no number converts to 0, which means opaque.
    QTest::newRow("not a number") << QVariant("lots") << 1.0;
    // Bounded to 0 to 100: above 130 the dialog would be invisible.
    QTest::newRow("130") << QVariant(130) << 0.3;
    QTest::newRow("largest number") << QVariant(2147483647) << 0.3;
    QTest::newRow("negative") << QVariant(-2147483647 - 1) << 1.0;
}

void tst_Styling::dialogOpacity()
{
    QFETCH(QVariant, stored);
    QFETCH(double, opacity);
    // An invalid variant stands for a key that is not stored, so the default applies.
    if (stored.isValid())
        App::instance()->setValue("TransparencyParameters/ChartDialogs", stored);
    QDialog dialog;
    QMWidgets::setDialogOpacity(&dialog);
    QVERIFY2(qAbs(dialog.windowOpacity() - opacity) < 0.005, qPrintable(QString::number(dialog.windowOpacity())));
    // settings() needs the full key with its group, while setValue() above is given the key
    // without it.
    App::instance()->settings()->remove("Strumvale/TransparencyParameters/ChartDialogs");
}

void tst_Styling::menuOpacityReachesNestedMenus()
{
    App::instance()->setValue("TransparencyParameters/ContextMenus", 50);
    QWidget widget;
    auto* outer = new QMenu(&widget);
    // A grandchild of the widget, which a search through direct children would miss.
    auto* inner = new QMenu(outer);
    QMWidgets::setMenuOpacity(&widget);
    QVERIFY(qAbs(widget.windowOpacity() - 0.8) < 0.005);
    QVERIFY(qAbs(outer->windowOpacity() - 0.8) < 0.005);
    QVERIFY(qAbs(inner->windowOpacity() - 0.8) < 0.005);
}

void tst_Styling::nameAndToolTip()
{
    QWidget widget;
    QMWidgets::setNameAndToolTip(&widget, "First", "Tip");
    // An empty tool tip leaves the earlier one in place, while the name is replaced.
    QMWidgets::setNameAndToolTip(&widget, "Second", QString());
    QCOMPARE(widget.objectName(), QString("Second"));
    QCOMPARE(widget.toolTip(), QString("Tip"));
}

void tst_Styling::buttons()
{
    QPushButton button;
    QMWidgets::stylePushButton(&button);
    QCOMPARE(button.objectName(), QString("PushButton"));
    QVERIFY(button.isFlat());
    QCOMPARE(button.minimumHeight(), 32);

    QMWidgets::styleSquareButton(&button);
    QCOMPARE(button.objectName(), QString("PushButton"));
    QCOMPARE(button.minimumSize(), QSize(32, 32));
    QCOMPARE(button.maximumSize(), QSize(32, 32));
}

STRUMVALE_APP_TEST_MAIN(tst_Styling)
#include "tst_Styling.moc"
