// The program's unasked messages: one box at a time in the order they came,
// the next when the one before is closed, each in front of a dialog that is
// running, and what waits for them (the introduction) only after the last.

#include "AppTestMain.h"

#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/MessageQueue.h>

#include <QDialog>
#include <QLabel>
#include <QTimer>

using QMWidgets::MMessageBox;
using QMWidgets::MessageQueue;

namespace {

QList<MMessageBox*> visibleBoxes()
{
    QList<MMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<MMessageBox*>(widget);
        if (box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

QString textOf(QWidget* box)
{
    QStringList texts;
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(' ');
}

} // namespace

class tst_MessageQueue : public QObject
{
    Q_OBJECT
private slots:
    void oneBoxAtATimeInTheOrderTheyCame()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList ran;
        MessageQueue::show(2, "Settings", "first");
        MessageQueue::show(2, "Sound", "second");
        MessageQueue::whenDone(&window, [&ran] { ran << "introduction"; });
        MessageQueue::show(1, "Other", "third");
        for (const char* expected : {"first", "second", "third"}) {
            QTRY_COMPARE(visibleBoxes().size(), 1);
            QVERIFY(MessageQueue::isBusy());
            QVERIFY2(textOf(visibleBoxes().first()).contains(expected), qPrintable(textOf(visibleBoxes().first())));
            QCOMPARE(ran, QStringList());
            QTest::qWait(50);
            QCOMPARE(visibleBoxes().size(), 1);
            visibleBoxes().first()->close();
        }
        QTRY_COMPARE(ran, QStringList{"introduction"});
        QVERIFY(!MessageQueue::isBusy());
        QCOMPARE(visibleBoxes().size(), 0);

        // With nothing to read, what waits goes on at once.
        MessageQueue::whenDone(&window, [&ran] { ran << "at once"; });
        QCOMPARE(ran, (QStringList{"introduction", "at once"}));
    }

    // A message that comes while a dialog runs (the introduction) stands in
    // front of it, not behind.
    void messageStandsInFrontOfARunningDialog()
    {
        QDialog introduction;
        QWidget* parentOfBox = nullptr;
        QTimer::singleShot(100, [&] { MessageQueue::show(2, "Sound", "no sound"); });
        QTimer::singleShot(300, [&] {
            if (!visibleBoxes().isEmpty()) {
                parentOfBox = visibleBoxes().first()->parentWidget();
                visibleBoxes().first()->close();
            }
            introduction.accept();
        });
        introduction.exec();
        QCOMPARE(parentOfBox, static_cast<QWidget*>(&introduction));
        QTRY_VERIFY(!MessageQueue::isBusy());
    }

    // A box that goes with its window lets the next one show.
    void boxDeletedWithItsWindowLetsTheNextShow()
    {
        auto* window = new QWidget;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        MessageQueue::show(2, "A", "goes with its window");
        MessageQueue::show(2, "B", "still shown");
        QTRY_COMPARE(visibleBoxes().size(), 1);
        delete window;
        QTRY_COMPARE(visibleBoxes().size(), 1);
        QVERIFY(textOf(visibleBoxes().first()).contains("still shown"));
        visibleBoxes().first()->close();
        QTRY_VERIFY(!MessageQueue::isBusy());
    }
};

STRUMVALE_APP_TEST_MAIN(tst_MessageQueue)
#include "tst_MessageQueue.moc"
