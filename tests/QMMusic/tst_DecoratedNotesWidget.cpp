/*
 * Checks a DecoratedNotesWidget from outside: a staff and a trainer share one area, and the mode
 * slots decide which of the two is shown. Tests build their own widgets and reach the children
 * through staffOf and trainerOf, so no state passes from one test to the next. Show and hide
 * events, signal spies and grabbed images tell whether a switch, a note or a signal passed between
 * the outer widget and its children.
 */
#include "AppTestMain.h"

#include <QMMusic/DecoratedNotesWidget.h>
#include <QMMusic/NotesLernStatistic.h>
#include <QMMusic/NotesTrainerWidget.h>
#include <QMMusic/NotesWidget.h>
#include <QMMusic/StaffGeometry.h>

#include <QBoxLayout>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>

using QMMusic::DecoratedNotesWidget;
using QMMusic::NotesTrainerWidget;
using QMMusic::NotesWidget;

namespace {

NotesWidget* staffOf(const DecoratedNotesWidget& widget) { return widget.findChild<NotesWidget*>(); }
NotesTrainerWidget* trainerOf(const DecoratedNotesWidget& widget) { return widget.findChild<NotesTrainerWidget*>(); }

// Returns the exposure result instead of checking it here, because a failing QVERIFY leaves only
// the function it stands in; callers wrap the call in QVERIFY to stop the test itself. At 600 x
// 420 the margins of 15 leave 570 x 390 for the visible child.
bool show(QWidget& widget)
{
    widget.resize(600, 420);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// Counts the show and hide events a widget receives.
class VisibilityLog : public QObject
{
public:
    explicit VisibilityLog(QWidget* watched) { watched->installEventFilter(this); }
    int events = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            ++events;
        // Returning false lets the event go on to the widget, so watching does not change what is
        // shown.
        return false;
    }
};

// Sends the move straight to the widget, without the real cursor and with no button held.
// repaint() paints at once rather than through the event loop, so whatever the staff does while
// painting has happened before the caller counts signals.
void hover(QWidget& widget, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    widget.repaint();
}

QStringList ownMethods(const QMetaObject& meta)
{
    QStringList methods;
    // Starting at methodOffset() leaves out the methods inherited from base classes. Whatever is
    // not a signal gets the word "slot", so an invokable method would carry it too.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        methods << QString("%1 %2").arg(method.methodType() == QMetaMethod::Signal ? "signal" : "slot",
                                        QString::fromLatin1(method.methodSignature()));
    }
    return methods;
}

} // namespace

class tst_DecoratedNotesWidget : public QObject
{
    Q_OBJECT
private slots:
    void metaObjectListsSignalsThenSlots();
    void holdsStaffAboveHiddenTrainer();
    void showsTheStaffFirst();
    void switchesOnlyWhenTheOtherIsShown();
    void switchBeforeShowingTakesEffectOnShow();
    void noteFromTheBoardReachesTheHiddenTrainer();
    void hoverIsRelayedOnceShownNotesNever();
    void relaysTheTrainersRun();
    void forwardedGeometryDrawsTheSameStaff();
};

void tst_DecoratedNotesWidget::metaObjectListsSignalsThenSlots()
{
    // The lists are compared in order: moc puts signals before slots and keeps declaration order
    // within each, so adding, renaming or reordering one breaks the match.
    QCOMPARE(ownMethods(DecoratedNotesWidget::staticMetaObject),
             (QStringList{"signal noteChanged(QString,int)", "signal needNextNote()", "signal trainingStarted(bool)",
                          "slot slotShowNote(QString,int)", "slot slotSetTraningMode()",
                          "slot slotSetFindNoteMode()"}));
}

void tst_DecoratedNotesWidget::holdsStaffAboveHiddenTrainer()
{
    DecoratedNotesWidget widget(nullptr);
    QCOMPARE(widget.objectName(), QString("DecoratedNotesWidget"));
    QCOMPARE(widget.minimumSize(), QSize(400, 230));
    auto* layout = qobject_cast<QBoxLayout*>(widget.layout());
    QVERIFY(layout);
    QCOMPARE(layout->direction(), QBoxLayout::TopToBottom);
    QCOMPARE(layout->contentsMargins(), QMargins(15, 15, 15, 15));
    QCOMPARE(layout->spacing(), 15);
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(0)->widget(), staffOf(widget));
    QCOMPARE(layout->itemAt(1)->widget(), trainerOf(widget));
    // Nothing is visible before the window is shown, so isVisible() could not tell the children
    // apart here; isHidden() reports the hidden flag itself.
    QVERIFY(trainerOf(widget)->isHidden());
    QVERIFY(!staffOf(widget)->isHidden());
}

void tst_DecoratedNotesWidget::showsTheStaffFirst()
{
    DecoratedNotesWidget widget(nullptr);
    QVERIFY(show(widget));
    QVERIFY(staffOf(widget)->isVisible());
    QVERIFY(!trainerOf(widget)->isVisible());
    QVERIFY(!widget.isTrainingRunning());
    // The shown child takes the whole area inside the margins.
    QCOMPARE(staffOf(widget)->geometry(), widget.rect().marginsRemoved(QMargins(15, 15, 15, 15)));
}

void tst_DecoratedNotesWidget::switchesOnlyWhenTheOtherIsShown()
{
    DecoratedNotesWidget widget(nullptr);
    QVERIFY(show(widget));
    // The logs start after the window is exposed, so the show events of the first display are not
    // counted.
    VisibilityLog staffLog(staffOf(widget));
    VisibilityLog trainerLog(trainerOf(widget));

    // Already in find-note mode: nothing happens.
    widget.slotSetFindNoteMode();
    QCOMPARE(staffLog.events + trainerLog.events, 0);

    widget.slotSetTraningMode();
    QVERIFY(!staffOf(widget)->isVisible());
    QVERIFY(trainerOf(widget)->isVisible());
    QCOMPARE(staffLog.events, 1);
    QCOMPARE(trainerLog.events, 1);

    // Repeating the current mode must leave both counts at 1; a hide followed by a show would
    // raise them even though the final visibility looked the same.
    widget.slotSetTraningMode();
    QCOMPARE(staffLog.events, 1);
    QCOMPARE(trainerLog.events, 1);

    widget.slotSetFindNoteMode();
    QVERIFY(staffOf(widget)->isVisible());
    QVERIFY(!trainerOf(widget)->isVisible());
    QCOMPARE(staffLog.events, 2);
    QCOMPARE(trainerLog.events, 2);
}

void tst_DecoratedNotesWidget::switchBeforeShowingTakesEffectOnShow()
{
    DecoratedNotesWidget training(nullptr);
    training.slotSetTraningMode();
    QVERIFY(show(training));
    QVERIFY(trainerOf(training)->isVisible());
    QVERIFY(!staffOf(training)->isVisible());

    // Both switches before showing: the last one applies.
    DecoratedNotesWidget back(nullptr);
    back.slotSetTraningMode();
    back.slotSetFindNoteMode();
    QVERIFY(show(back));
    QVERIFY(staffOf(back)->isVisible());
    QVERIFY(!trainerOf(back)->isVisible());
}

void tst_DecoratedNotesWidget::noteFromTheBoardReachesTheHiddenTrainer()
{
    DecoratedNotesWidget widget(nullptr);
    QVERIFY(show(widget));
    // Must come before the call that logs: QtTest fails the test if the announced message does not
    // arrive.
    QTest::ignoreMessage(QtDebugMsg, "StrNote: \"A4\" ;  0");
    widget.slotShowNote("A4", 0);

    // And it is the note the trainer judges once a run starts in training mode.
    widget.slotSetTraningMode();
    NotesTrainerWidget* trainer = trainerOf(widget);
    QTest::mouseClick(trainer->findChild<QPushButton*>("RoundButton"), Qt::LeftButton);
    QPushButton* aKey = nullptr;
    // The keys share the object name "Key", so the text picks the right one. The line break after
    // the letter keeps out a label with anything directly behind the A.
    for (QPushButton* button : trainer->findChildren<QPushButton*>("Key"))
        if (button->text().startsWith("A\n"))
            aKey = button;
    QVERIFY(aKey);
    QTest::mouseClick(aKey, Qt::LeftButton);
    QCOMPARE(trainer->findChild<QMMusic::NotesLernStatistic*>()->rightCount(), 1);
}

void tst_DecoratedNotesWidget::hoverIsRelayedOnceShownNotesNever()
{
    DecoratedNotesWidget widget(nullptr);
    QVERIFY(show(widget));
    NotesWidget* staff = staffOf(widget);
    QSignalSpy fromStaff(staff, &NotesWidget::noteChanged);
    QSignalSpy relayed(&widget, &DecoratedNotesWidget::noteChanged);

    hover(*staff, QPoint(staff->width() / 2, staff->height() / 2));
    QCOMPARE(fromStaff.count(), 1);
    QCOMPARE(relayed.count(), 1);
    QCOMPARE(relayed.at(0), fromStaff.at(0));

    QTest::ignoreMessage(QtDebugMsg, "StrNote: \"E4\" ;  1");
    widget.slotShowNote("E4", 1);
    // The staff stays silent for a note it is told to show, so both counts must keep the 1 left by
    // the hover.
    QCOMPARE(fromStaff.count(), 1);
    QCOMPARE(relayed.count(), 1);
}

void tst_DecoratedNotesWidget::relaysTheTrainersRun()
{
    DecoratedNotesWidget widget(nullptr);
    QVERIFY(show(widget));
    widget.slotSetTraningMode();
    QSignalSpy next(&widget, &DecoratedNotesWidget::needNextNote);
    QSignalSpy started(&widget, &DecoratedNotesWidget::trainingStarted);
    QPushButton* start = trainerOf(widget)->findChild<QPushButton*>("RoundButton");

    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(widget.isTrainingRunning());
    QCOMPARE(next.count(), 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(0).toBool(), true);

    // Leaving training mode is the page's decision; the switch alone neither
    // refuses nor stops the run.
    widget.slotSetFindNoteMode();
    QVERIFY(staffOf(widget)->isVisible());
    QVERIFY(widget.isTrainingRunning());

    // The start button lies in the trainer, which find-note mode hides, so the trainer is shown
    // again before the click that stops the run.
    widget.slotSetTraningMode();
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(!widget.isTrainingRunning());
    // Stopping reports false through trainingStarted but asks for no further note, so next stays
    // at 1.
    QCOMPARE(next.count(), 1);
    QCOMPARE(started.count(), 2);
    QCOMPARE(started.at(1).at(0).toBool(), false);
}

void tst_DecoratedNotesWidget::forwardedGeometryDrawsTheSameStaff()
{
    for (const char* page : {"banjo", "bass"}) {
        const QMMusic::StaffGeometry& geometry = QMMusic::staffGeometry(page);
        DecoratedNotesWidget widget(nullptr);
        QMMusic::applyStaffGeometry(&widget, geometry);
        QVERIFY(show(widget));

        NotesWidget direct;
        QMMusic::applyStaffGeometry(&direct, geometry);
        // Both staffs need the same size, since the pictures are compared pixel by pixel; the
        // inner one was laid out when its window was shown.
        direct.resize(staffOf(widget)->size());
        direct.show();
        QVERIFY(QTest::qWaitForWindowExposed(&direct));

        QCOMPARE(staffOf(widget)->lineSpacing(), direct.lineSpacing());
        // Converting both to RGB32 gives them one format without alpha, so only colours are
        // compared.
        QCOMPARE(staffOf(widget)->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 direct.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

STRUMVALE_APP_TEST_MAIN(tst_DecoratedNotesWidget)
#include "tst_DecoratedNotesWidget.moc"
