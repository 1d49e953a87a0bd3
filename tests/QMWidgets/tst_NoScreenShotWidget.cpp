// NoScreenShotWidget: a key pressed in a child hides every child and is
// swallowed; the label's own text stays.

#include <QMWidgets/NoScreenShotWidget.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using QMWidgets::NoScreenShotWidget;

class tst_NoScreenShotWidget : public QObject
{
    Q_OBJECT
private slots:
    void defaultText()
    {
        // An empty text makes the label fall back to its default; any other text, as below, is
        // taken as given.
        NoScreenShotWidget empty(QString{});
        QCOMPARE(empty.text(), QString("<H1><CENTER>No!</CENTER></H1>"));
        NoScreenShotWidget own("secret");
        QCOMPARE(own.text(), QString("secret"));
    }

    void keyHidesAllChildren()
    {
        NoScreenShotWidget label;
        auto* layout = new QVBoxLayout(&label);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        // Adding a field to the label's layout makes it a child of the label, which then also
        // deletes it.
        layout->addWidget(first);
        layout->addWidget(second);
        // Called once both fields are children of the label, so they are there to be filtered.
        label.installKeyFilters();
        label.show();
        QVERIFY(first->isVisible() && second->isVisible());
        QTest::keyClick(first, Qt::Key_A);
        // Still empty: the key was swallowed before the field could insert the letter.
        QCOMPARE(first->text(), QString());
        QVERIFY(!first->isVisible());
        QVERIFY(!second->isVisible());
        // Only the children go; the label stays to show its text.
        QVERIFY(label.isVisible());
    }
};

QTEST_MAIN(tst_NoScreenShotWidget)
#include "tst_NoScreenShotWidget.moc"
