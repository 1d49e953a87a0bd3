// The introductory slide show: slide names, the numbered buttons, the timed
// advance, "Never show on start", the painting, and the slides the build makes.

#include "AppTestMain.h"
#include "HugeHeaderPictures.h"

#include <QMWidgets/App.h>
#include <QMWidgets/HelpDialog.h>
#include <QMWidgets/HelpDisplay.h>
#include <QMWidgets/HelpViewArea.h>

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

using namespace QMWidgets;

// The tests reach the dialog's parts through findChild and button captions, so object names and
// texts such as "HelpSlideButton" or "&Close" are part of what they rely on. Slides are often
// names of files that do not exist, which is enough wherever only the order of the slides matters.
class tst_HelpDialog : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, not once for the class.
    void init();
    void slideNames_data();
    void slideNames();
    void buttonsAndTitle();
    void showAdvancesAndWraps();
    void clickedNumberStopsTheShow();
    void neverShowOnStart();
    void painting_data();
    void painting();
    void builtSlides();
    void unreadableSlideKeepsTheWindowAnswering_data();
    void unreadableSlideKeepsTheWindowAnswering();
    void slideIsReadOnce();

private:
    QString writePicture(const QString& name, const QSize& size, const QColor& colour);
};

void tst_HelpDialog::init()
{
    // Dropping the stored choice lets neverShowOnStart begin with the dialog still shown at start,
    // even if an earlier run stored the opposite.
    App::instance()->settings()->remove("Strumvale/NeverShowItAgain");
}

// Writes a picture of one colour into the current folder and returns its absolute path. PNG is
// lossless, so the tests can compare pixels exactly. An existing file of that name is replaced,
// which slideIsReadOnce uses to change a slide behind the display's back.
QString tst_HelpDialog::writePicture(const QString& name, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir::current().filePath(name);
    image.save(path, "PNG");
    return path;
}

// Only the exact lower-case codes "de" and "ru" have slides of their own. Any other row, even "DE"
// or "de_AT", expects the English names.
void tst_HelpDialog::slideNames_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("slideLanguage");
    QTest::newRow("en") << "en" << "en";
    QTest::newRow("de") << "de" << "de";
    QTest::newRow("ru") << "ru" << "ru";
    QTest::newRow("fr counts as en") << "fr" << "en";
    QTest::newRow("upper case counts as en") << "DE" << "en";
    QTest::newRow("regional counts as en") << "de_AT" << "en";
    QTest::newRow("empty counts as en") << "" << "en";
}

void tst_HelpDialog::slideNames()
{
    QFETCH(QString, language);
    QFETCH(QString, slideLanguage);
    const QStringList names = HelpDialog::slideFileNames("Resources/", language);
    QCOMPARE(names.size(), 9);
    for (int n = 1; n <= 9; ++n)
        QCOMPARE(names.at(n - 1), QString("Resources/BanjoSlide%1_%2.jpg").arg(n).arg(slideLanguage));
}

// QtTest runs the slots in the order they are declared, and this one must stay ahead of any test
// that adds slides. Button numbers are not reset for a new dialog, so nine slides added earlier
// would make these buttons start at 10 instead of 1.
void tst_HelpDialog::buttonsAndTitle()
{
    HelpDialog dialog;
    for (int i = 0; i < 9; ++i)
        dialog.addSlide(QString("slide%1.jpg").arg(i));
    QCOMPARE(dialog.windowTitle(), QString("Strumvale Introduction"));
    QCOMPARE(dialog.objectName(), QString("Dialog"));

    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>("HelpSlideButton");
    QCOMPARE(buttons.size(), 9);
    // Numbering runs across the whole process; this is the first area made.
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(buttons.at(i)->text(), QString::number(i + 1));
        QVERIFY(buttons.at(i)->isCheckable());
        QCOMPARE(buttons.at(i)->size(), QSize(18, 18));
    }
    // A second slide area continues the numbers.
    HelpViewArea other;
    other.addSlide("x.jpg");
    QCOMPARE(other.findChild<QPushButton*>("HelpSlideButton")->text(), QString("10"));

    HelpDisplay* display = dialog.findChild<HelpDisplay*>();
    QVERIFY(display);
    QCOMPARE(display->minimumSize(), QSize(400, 300));
}

void tst_HelpDialog::showAdvancesAndWraps()
{
    HelpDialog dialog;
    QStringList slides;
    for (int i = 1; i <= 9; ++i) {
        slides << QString("s%1.jpg").arg(i);
        dialog.addSlide(slides.last());
    }
    HelpDisplay* display = dialog.findChild<HelpDisplay*>();
    HelpViewArea* area = dialog.findChild<HelpViewArea*>();
    // The timer exists from the start but stays idle, and the display has no slide, until the
    // dialog is shown. Adding slides alone starts nothing.
    QTimer* timer = area->findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    QCOMPARE(display->slide(), QString());

    dialog.show();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 4000);
    QCOMPARE(display->slide(), slides.at(0));

    // Each period moves one slide on; after the ninth comes the first.
    QStringList seen;
    for (int i = 0; i < 10; ++i) {
        // Calling the slot by name stands in for the timer, so ten steps do not take ten periods
        // of 4000 ms. The call returns false if no slot has that name, so a rename fails here.
        QVERIFY(QMetaObject::invokeMethod(area, "slotShowNextSlide"));
        seen << display->slide();
    }
    // Showing the dialog has already put up s1, so the ten steps give s2 to s9 (the eight names of
    // mid(1)), then s1 and s2 again.
    QCOMPARE(seen, QStringList(slides.mid(1)) << slides.at(0) << slides.at(1));

    dialog.hide();
    QVERIFY(!timer->isActive());
}

void tst_HelpDialog::clickedNumberStopsTheShow()
{
    HelpDialog dialog;
    for (int i = 1; i <= 9; ++i)
        dialog.addSlide(QString("s%1.jpg").arg(i));
    dialog.show();
    HelpViewArea* area = dialog.findChild<HelpViewArea*>();
    QTimer* timer = area->findChild<QTimer*>();
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>("HelpSlideButton");
    HelpDisplay* display = dialog.findChild<HelpDisplay*>();

    // Index 3 is the fourth button, hence slide s4. The click has to do three things: show that
    // slide, check the button and stop the timer.
    QTest::mouseClick(buttons.at(3), Qt::LeftButton);
    QCOMPARE(display->slide(), QString("s4.jpg"));
    QVERIFY(buttons.at(3)->isChecked());
    QVERIFY(!timer->isActive());

    // Clicking the checked number again only keeps the show stopped.
    QTest::mouseClick(buttons.at(3), Qt::LeftButton);
    QVERIFY(buttons.at(3)->isChecked());
    QCOMPARE(display->slide(), QString("s4.jpg"));

    // The next showing resumes at slide 4 and runs again.
    dialog.hide();
    dialog.show();
    QVERIFY(timer->isActive());
    QCOMPARE(display->slide(), QString("s4.jpg"));
    QVERIFY(QMetaObject::invokeMethod(area, "slotShowNextSlide"));
    QCOMPARE(display->slide(), QString("s5.jpg"));
}

// Runs the same dialog three times, and the order matters. Closing it with "&Close" returns 0 and
// leaves the setting alone; "&Never show on start" returns 1 and stores the choice; the third run
// then finds that button hidden because of the stored choice.
void tst_HelpDialog::neverShowOnStart()
{
    QVERIFY(HelpDialog::isShownAtStart());
    HelpDialog dialog;
    dialog.addSlide("s1.jpg");
    QPushButton* never = nullptr;
    QPushButton* close = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == "&Never show on start")
            never = button;
        else if (button->text() == "&Close")
            close = button;
    }
    QVERIFY(never && close);

    // exec() blocks until the dialog ends, so the click is queued beforehand and delivered by the
    // dialog's own event loop.
    QTimer::singleShot(0, close, &QPushButton::click);
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(HelpDialog::isShownAtStart());

    QTimer::singleShot(0, never, [never] {
        QVERIFY(never->isVisible());
        never->click();
    });
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(App::instance()->value("NeverShowItAgain", false).toBool(), true);
    QVERIFY(!HelpDialog::isShownAtStart());

    // Opened from the menu afterwards, the dialog no longer offers it.
    bool shownAgain = true;
    QTimer::singleShot(0, &dialog, [&] {
        shownAgain = !never->isHidden();
        dialog.reject();
    });
    dialog.exec();
    QVERIFY(!shownAgain);
}

// The picture keeps its shape and is centred. 800 x 600 into 400 x 400 is scaled by 0.5 to 400 x
// 300, leaving (400 - 300) / 2 = 50 above and below. 300 x 600 into 400 x 300 also halves, to 150
// x 300, leaving (400 - 150) / 2 = 125 at each side.
void tst_HelpDialog::painting_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("wide into square") << QSize(800, 600) << QSize(400, 400) << QRect(0, 50, 400, 300);
    QTest::newRow("tall into wide") << QSize(300, 600) << QSize(400, 300) << QRect(125, 0, 150, 300);
    QTest::newRow("same shape") << QSize(1024, 768) << QSize(400, 300) << QRect(0, 0, 400, 300);
}

void tst_HelpDialog::painting()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, display);
    QFETCH(QRect, drawn);
    const QString path = writePicture("picture.png", picture, QColor(255, 0, 0));

    HelpDisplay view;
    view.setFixedSize(display);
    // With no slide set the display is not black. The black fill belongs to a slide that has been
    // set, whether or not it could be read.
    QImage empty = view.grab().toImage();
    QVERIFY(empty.pixelColor(display.width() / 2, display.height() / 2) != QColor(Qt::black));

    view.setSlide(path);
    const QImage shot = view.grab().toImage();
    // Every tenth pixel is enough to find the edges. In the first row the picture covers y from 50
    // to 349, so the sample at 50 is red and the one at 350 is black.
    for (int y = 0; y < display.height(); y += 10) {
        for (int x = 0; x < display.width(); x += 10) {
            const QColor expected = drawn.contains(x, y) ? QColor(255, 0, 0) : QColor(Qt::black);
            QCOMPARE(shot.pixelColor(x, y), expected);
        }
    }

    // A file that cannot be read leaves the black fill.
    view.setSlide("missing.jpg");
    QCOMPARE(view.grab().toImage().pixelColor(display.width() / 2, display.height() / 2), QColor(Qt::black));
}

void tst_HelpDialog::builtSlides()
{
    const QDir resources(STRUMVALE_RESOURCES_DIR);
    for (const char* language : { "en", "de", "ru" }) {
        const QStringList names = HelpDialog::slideFileNames(resources.absolutePath() + "/", language);
        // Holds whole file contents, so two slides with identical bytes count once and the size
        // drops below nine.
        QSet<QByteArray> distinct;
        for (const QString& name : names) {
            QImage slide(name);
            QVERIFY2(!slide.isNull(), qPrintable(name));
            QCOMPARE(slide.size(), QSize(1024, 768));
            QFile file(name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            distinct.insert(file.readAll());
        }
        QCOMPARE(distinct.size(), 9);
    }
    // The languages differ in their texts, so no slide is shared between them.
    QFile en(resources.filePath("BanjoSlide1_en.jpg"));
    QFile de(resources.filePath("BanjoSlide1_de.jpg"));
    QVERIFY(en.open(QIODevice::ReadOnly) && de.open(QIODevice::ReadOnly));
    QVERIFY(en.readAll() != de.readAll());
}

// The kind serves as picture format, as file ending and as the choice of what gets created. The
// picture rows announce a size in their header; even the smallest, 4097 x 4096 or 16,781,312
// pixels, is expected to be refused. The last two rows have no size because they are not pictures
// at all.
void tst_HelpDialog::unreadableSlideKeepsTheWindowAnswering_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("announced");
    for (const QString& format : HugeHeaderPictures::formats()) {
        QTest::newRow(qPrintable(format + " 20000 x 20000")) << format << QSize(20000, 20000);
        QTest::newRow(qPrintable(format + " 65535 x 65535")) << format << QSize(65535, 65535);
        QTest::newRow(qPrintable(format + " 4097 x 4096")) << format << QSize(4097, 4096);
    }
    QTest::newRow("named pipe") << "fifo" << QSize();
    QTest::newRow("folder") << "folder" << QSize();
}

void tst_HelpDialog::unreadableSlideKeepsTheWindowAnswering()
{
    QFETCH(QString, kind);
    QFETCH(QSize, announced);
    const QString path = QDir::current().filePath("unreadable-slide." + kind);
    // Clears what an interrupted run may have left, since mkfifo fails on an existing path. The
    // first call removes a file or pipe, the second a folder.
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (kind == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(HugeHeaderPictures::write(
            path, HugeHeaderPictures::picture(kind, announced.width(), announced.height())));

    HelpDisplay view;
    view.setFixedSize(400, 300);
    bool fired = false;
    // Armed before the slide is set. It can fire only from the event loop, so the flag proves that
    // setting and painting the slide gave control back.
    QTimer::singleShot(50, &view, [&fired] { fired = true; });
    view.setSlide(path);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY_WITH_TIMEOUT(fired, 2000);
    QVERIFY(HelpDisplay::readSlide(path).isNull());
    QCOMPARE(view.grab().toImage().pixelColor(200, 150), QColor(Qt::black));
    QFile::remove(path);
    QDir(path).removeRecursively();
}

// The file turns from blue to green while the slide stays set. Repainting and resizing must go on
// showing blue; only another setSlide shows green.
void tst_HelpDialog::slideIsReadOnce()
{
    const QString path = writePicture("once.png", QSize(400, 300), QColor(0, 0, 255));
    HelpDisplay view;
    view.setFixedSize(400, 300);
    view.setSlide(path);
    QCOMPARE(view.grab().toImage().pixelColor(200, 150), QColor(0, 0, 255));
    // Painted from what was read when the slide was set, however often the
    // window repaints and whatever happens to the file meanwhile.
    writePicture("once.png", QSize(400, 300), QColor(0, 255, 0));
    QCOMPARE(view.grab().toImage().pixelColor(200, 150), QColor(0, 0, 255));
    view.setFixedSize(200, 150);
    QCOMPARE(view.grab().toImage().pixelColor(100, 75), QColor(0, 0, 255));
    // The path is the same as before, so setSlide must read again even when the name has not
    // changed.
    view.setSlide(path);
    QCOMPARE(view.grab().toImage().pixelColor(100, 75), QColor(0, 255, 0));
}

STRUMVALE_APP_TEST_MAIN(tst_HelpDialog)
#include "tst_HelpDialog.moc"
