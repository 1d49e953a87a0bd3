// SearchFilter: the clear button shows with text, and the button or
// Escape clears the field.

#include <QMWidgets/SearchFilter.h>

#include <QPushButton>
#include <QtTest>

using QMWidgets::SearchFilter;

class tst_SearchFilter : public QObject
{
    Q_OBJECT
private slots:
    void clearing_data()
    {
        QTest::addColumn<bool>("viaEscape");
        QTest::newRow("button") << false;
        QTest::newRow("escape") << true;
    }

    void clearing()
    {
        QFETCH(bool, viaEscape);
        SearchFilter field;
        field.show();
        field.activateWindow();
        field.setFocus();
        // Typed keys need an active, focused field, so the test waits for the window system here.
        QVERIFY(QTest::qWaitForWindowActive(&field));
        // The button is the field's own child, found by its object name.
        auto* clear = field.findChild<QPushButton*>("SearchFilterDel");
        QVERIFY(clear);
        // isHidden() tells the button's own state, whereas isVisible() would also depend on its
        // parents.
        QVERIFY(clear->isHidden());
        QTest::keyClicks(&field, "chord");
        QVERIFY(!clear->isHidden());
        if (viaEscape)
            QTest::keyClick(&field, Qt::Key_Escape);
        else
            clear->click();
        // An empty text equals a null QString, so either passes.
        QCOMPARE(field.text(), QString());
        QVERIFY(clear->isHidden());
    }
};

QTEST_MAIN(tst_SearchFilter)
#include "tst_SearchFilter.moc"
