/*
 * Checks a note editor made of a text field and four picture buttons. The buttons are found by
 * object name and clicked, and the outcome is read from signals, from the font size and from what
 * is visible. Most cases build an editor of their own and leave nothing behind. The last one works
 * on the shared App object and on the user's folder on disk, both of which the editor's
 * constructor touches.
 */
#include <QMWidgets/App.h>
#include <QMWidgets/_ImageNoteEditor/NoteEditWidget.h>

#include "AppTestMain.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using QMWidgets::App;
using QMWidgets::NoteEditWidget;

class tst_NoteEditWidget : public QObject
{
    Q_OBJECT

private slots:
    void buttonsHaveNamesAndTipsButNoText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("accept") << "NoteEditWidgetAccept" << "Accept";
        QTest::newRow("cancel") << "NoteEditWidgetReject" << "Cancel";
        QTest::newRow("increase") << "NoteEditWidgetInc" << "Increase";
        QTest::newRow("decrease") << "NoteEditWidgetDec" << "Decrease";
    }
    void buttonsHaveNamesAndTipsButNoText()
    {
        QFETCH(QString, name);
        QFETCH(QString, toolTip);
        NoteEditWidget editor(nullptr);
        QCOMPARE(editor.objectName(), QString("NoteEditWidget"));
        auto* button = editor.findChild<QPushButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), toolTip);
        QVERIFY(button->text().isEmpty());
        QVERIFY(button->icon().isNull());
        QVERIFY(button->isFlat());
        // Pins the number of buttons to the rows of the table, so a fifth one needs a row of its
        // own.
        QCOMPARE(editor.findChildren<QPushButton*>().size(), 4);
    }

    void answerButtonsEmitTheirSignals()
    {
        NoteEditWidget editor(nullptr);
        QSignalSpy ok(&editor, &NoteEditWidget::okClicked);
        QSignalSpy cancel(&editor, &NoteEditWidget::cancelClicked);
        editor.findChild<QPushButton*>("NoteEditWidgetAccept")->click();
        QCOMPARE(ok.count(), 1);
        QCOMPARE(cancel.count(), 0);
        editor.findChild<QPushButton*>("NoteEditWidgetReject")->click();
        // The spies keep counting through the whole test, so ok must still stand at 1: Cancel may
        // not emit it too.
        QCOMPARE(ok.count(), 1);
        QCOMPARE(cancel.count(), 1);
    }

    void sizeButtonsStepByFivePoints()
    {
        NoteEditWidget editor(nullptr);
        // The start size is read rather than assumed, as the default font differs between
        // platforms.
        const qreal start = editor.textEdit()->currentFont().pointSizeF();
        // pointSizeF() gives -1 for a font sized in pixels, and steps in points would mean nothing
        // then.
        QVERIFY(start > 0);
        auto* increase = editor.findChild<QPushButton*>("NoteEditWidgetInc");
        auto* decrease = editor.findChild<QPushButton*>("NoteEditWidgetDec");

        increase->click();
        // With a start size of 13, for example, the test goes through 18, 23 and back to 18.
        QCOMPARE(editor.fontPointSize(), start + 5);
        // Text typed after Increase on an empty note comes out larger.
        QTest::keyClicks(editor.textEdit(), "Hi");
        QCOMPARE(editor.textEdit()->currentFont().pointSizeF(), start + 5);
        increase->click();
        QCOMPARE(editor.fontPointSize(), start + 10);
        decrease->click();
        QCOMPARE(editor.fontPointSize(), start + 5);
        // The whole note takes the new size, not only the cursor position.
        editor.textEdit()->moveCursor(QTextCursor::Start);
        QTextCursor first(editor.textEdit()->document());
        // Moving with the anchor kept selects the first letter, and charFormat() then reports the
        // format of the letter before the cursor, here the "H".
        first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        QCOMPARE(first.charFormat().fontPointSize(), start + 5);
    }

    void showAndHideTheEditorAndItsParts()
    {
        QWidget host;
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* editor = new NoteEditWidget(&host);
        // Hidden explicitly, so that it is showEditor() that has to bring it up.
        editor->hide();
        // A widget gets the keyboard focus only in an active window, so the focus check below
        // depends on this.
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));

        editor->showEditor();
        QVERIFY(editor->isVisible());
        QVERIFY(editor->textEdit()->isVisible());
        QVERIFY(editor->findChild<QPushButton*>("NoteEditWidgetAccept")->isVisible());
        QVERIFY(editor->findChild<QPushButton*>("NoteEditWidgetReject")->isVisible());
        QTRY_VERIFY(editor->textEdit()->hasFocus());

        editor->textEdit()->setPlainText("kept");
        editor->hideEditor();
        // isHidden() is true only for a widget that was hidden itself, not for one whose parent is
        // hidden. So these checks require hideEditor() to hide the parts one by one, and
        // showEditor() has to show them again one by one.
        QVERIFY(editor->isHidden());
        QVERIFY(editor->textEdit()->isHidden());
        QVERIFY(editor->findChild<QPushButton*>("NoteEditWidgetAccept")->isHidden());
        QVERIFY(editor->findChild<QPushButton*>("NoteEditWidgetReject")->isHidden());
        // Hiding does not clear the note.
        QCOMPARE(editor->textEdit()->toPlainText(), QString("kept"));

        // Showing again brings back the parts hidden with it.
        editor->showEditor();
        QVERIFY(editor->textEdit()->isVisible());
    }

    void constructionStartsSaveDialogsInTheUserFolder()
    {
        App* app = App::instance();
        const QString home = app->userFilesFolder(false);
        // Removed first, so the folder found below must have been made by the constructor.
        QDir(home).removeRecursively();
        // A different folder is set beforehand; without it the comparison could hold even if the
        // constructor changed nothing.
        app->setLastSaveFolderFromFile(QDir::tempPath() + "/elsewhere/picture.png");

        NoteEditWidget editor(nullptr);
        QVERIFY(QFileInfo(home).isDir());
        // Compared as QDir, so a slash at the end of one path makes no difference.
        QCOMPARE(QDir(app->lastSaveFolder()), QDir(home));
        QVERIFY(!app->lastSaveFolder().endsWith("/elsewhere"));
    }
};

STRUMVALE_APP_TEST_MAIN(tst_NoteEditWidget)
#include "tst_NoteEditWidget.moc"
