// CenterFilter: a child is centred inside its parent when shown, and a
// window with a parent window is centred over that window on the screen.

#include <QMWidgets/CenterFilter.h>

#include <QtTest>

using QMWidgets::CenterFilter;

class tst_CenterFilter : public QObject
{
    Q_OBJECT
private slots:
    void childCentredInParent_data()
    {
        QTest::addColumn<QSize>("parentSize");
        QTest::addColumn<QSize>("childSize");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("odd parent") << QSize(301, 201) << QSize(100, 50) << QPoint(100, 75);
        QTest::newRow("odd child") << QSize(300, 200) << QSize(101, 51) << QPoint(100, 75);
        QTest::newRow("child larger") << QSize(100, 100) << QSize(201, 101) << QPoint(-50, 0);
    }

    void childCentredInParent()
    {
        QFETCH(QSize, parentSize);
        QFETCH(QSize, childSize);
        QFETCH(QPoint, expected);
        QWidget parent;
        parent.resize(parentSize);
        auto* child = new QWidget(&parent);
        child->resize(childSize);
        child->hide();
        CenterFilter filter;
        child->installEventFilter(&filter);
        parent.show();
        child->show();
        QCOMPARE(child->pos(), expected);
    }

    // Measured from the desktop's origin, a window over a parent placed at
    // (400, 300) would land at (100, 75) instead.
    void windowCentredOverParentWindow()
    {
        QWidget parent;
        parent.setGeometry(400, 300, 301, 201);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QWidget window(&parent, Qt::Dialog);
        window.resize(100, 50);
        CenterFilter filter;
        window.installEventFilter(&filter);
        window.show();
        const QPoint origin = parent.mapToGlobal(QPoint(0, 0));
        QCOMPARE(window.pos(), origin + QPoint(100, 75));
    }
};

QTEST_MAIN(tst_CenterFilter)
#include "tst_CenterFilter.moc"
