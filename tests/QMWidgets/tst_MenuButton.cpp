// MenuButton: "Menu" is written in white across the lower half only.

#include <QMWidgets/MenuButton.h>

#include <QtTest>

using QMWidgets::MenuButton;

// Renders the button off screen and counts white pixels above and below the middle.
class tst_MenuButton : public QObject
{
    Q_OBJECT
private slots:
    void writesMenuInTheLowerHalf_data();
    void writesMenuInTheLowerHalf();
};

void tst_MenuButton::writesMenuInTheLowerHalf_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("square") << QSize(60, 60);
    // 41 / 2 is 20, so rows 0 to 19 count as upper and rows 20 to 40 as lower.
    QTest::newRow("odd height") << QSize(80, 41);
}

void tst_MenuButton::writesMenuInTheLowerHalf()
{
    QFETCH(QSize, size);
    MenuButton button("", nullptr);
    // A black button without a border leaves the writing as the only source of pure white.
    button.setStyleSheet("QPushButton{background: black; border: none;}");
    button.resize(size);
    const QImage shot = button.grab().toImage();
    int upper = 0;
    int lower = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == Qt::white)
                ++(y < size.height() / 2 ? upper : lower);
    QCOMPARE(upper, 0);
    // Smoothed glyph edges are grey and not counted, so a low bound is enough.
    QVERIFY(lower > 10);

    MenuButton titled("Tools", nullptr);
    // The title passed in stays the button's text.
    QCOMPARE(titled.text(), QString("Tools"));
}

QTEST_MAIN(tst_MenuButton)
#include "tst_MenuButton.moc"
