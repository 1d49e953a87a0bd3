// ImageNoteEditor: the window's buttons, menus and swatch as a user meets
// them, the picture it is given, what its tools and thickness menu make the
// drawing area draw, the answers to its questions (a new screenshot over
// unsaved changes, closing and quitting with unsaved changes), the file Save
// proposes, its keys and what a screen reader finds in it.

#include "AccessibleNames.h"
#include "AppTestMain.h"
#include "ModalDriver.h"

#include <QMWidgets/AppButton.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/_ImageNoteEditor/ColorWidget.h>
#include <QMWidgets/_ImageNoteEditor/ImageNoteEditor.h>
#include <QMWidgets/_ImageNoteEditor/ImageNoteWorkArea.h>
#include <QMWidgets/_ImageNoteEditor/NoteEditDragPreview.h>
#include <QMWidgets/_ImageNoteEditor/NoteEditWidget.h>

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using QMWidgets::ImageNoteEditor;
using QMWidgets::ImageNoteWorkArea;

namespace {

// A fresh 200 x 100 picture at pixel ratio 1, so a position in the drawing area and a pixel of the
// composite share the same coordinates. Each drag in the tests stays inside these bounds, and pure
// white lets isWhite() recognise what no tool has touched.
QPixmap whitePicture()
{
    QPixmap picture(200, 100);
    picture.fill(Qt::white);
    return picture;
}

ImageNoteWorkArea* workAreaOf(ImageNoteEditor& editor)
{
    return editor.findChild<ImageNoteWorkArea*>();
}

// Looks the button up by object name among all descendants and gives nullptr when there is none.
// Most callers use the result at once, so renaming a button in the editor crashes those tests
// instead of failing them politely.
QPushButton* button(ImageNoteEditor& editor, const QString& name)
{
    return editor.findChild<QPushButton*>(name);
}

QMenu* thicknessMenu(ImageNoteEditor& editor)
{
    QPushButton* thickness = button(editor, "ImageNoteEditorThikness");
    return thickness ? thickness->menu() : nullptr;
}

// The text must match exactly, as in "10px" or "Dash". Callers trigger the result without a check,
// so a changed label ends in a null pointer.
QAction* menuEntry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The drawing area works on its next paint: each event is followed by one.
void drag(ImageNoteWorkArea* area, const QPoint& from, const QPoint& to)
{
    // Delivers one event synchronously and then paints at once. repaint() is used because update()
    // would merge several requests into one later paint, and the area would miss the steps
    // between. A hidden widget is not painted, so the editor has to be on screen before a drag.
    auto send = [area](QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, area->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
        area->repaint();
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The stop half way gives freehand tools a point between the ends: (20, 20) to (120, 80)
    // passes (70, 50). As in real Qt mouse events, a move names no button of its own and reports
    // the left one as held; the release names the left button and reports none held.
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

bool isWhite(const QColor& colour)
{
    // The margin of ten below 255 accepts a pixel that an antialiased edge has barely touched.
    return colour.red() > 245 && colour.green() > 245 && colour.blue() > 245;
}

// The pen colour is yellow: drawn pixels lose their blue.
bool isInk(const QColor& colour)
{
    // Yellow is (255, 255, 0), so over white the blue falls as coverage grows. Below 25 means more
    // than nine tenths covered; a half covered pixel has blue near 128 and counts as neither ink
    // nor white.
    return colour.red() > 200 && colour.green() > 200 && colour.blue() < 25;
}

// Answers the next message box with the button of that text, or closes it
// when the text is empty.
QPointer<QTimer> answerBox(const QString& answer, std::function<void(QWidget*)> then = {})
{
    // Must be called before the action that opens the box, because that action does not return
    // until the box is gone. The lambda outlives this call and therefore copies the answer and the
    // callback. "then" runs before the click, which lets it prepare for a dialog that the click
    // itself opens. The returned timer lets a caller cancel a driver that was not needed.
    return whenModal([answer, then](QWidget* modal) {
        if (then)
            then(modal);
        if (!answer.isEmpty()) {
            // Texts are compared whole. When no button matches, the loop falls through to close(),
            // so a missing answer shows up as a wrong outcome and not as a test that hangs in the
            // box.
            for (QPushButton* candidate : modal->findChildren<QPushButton*>()) {
                if (candidate->text() == answer) {
                    candidate->click();
                    return;
                }
            }
        }
        modal->close();
    });
}

// "previous" is the modal window still open when this is called, or nullptr when the save dialog
// is the first one. Like answerBox(), it has to be set up before the click that opens the dialog.
void answerSaveDialog(const QString& path, QWidget* previous)
{
    whenModal(
        [path](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(path);
                // QFileDialog declares accept() protected while QDialog has it public. The call is
                // virtual, so going through the base class still runs the file dialog's own
                // version, with its handling of the selected file.
                static_cast<QDialog*>(dialog)->accept();
            } else {
                // An unexpected modal is closed so that the blocked caller returns and its checks
                // can fail.
                modal->close();
            }
        },
        previous);
}

// Answers the next save dialog with Cancel and tells what it proposed: the
// file named in it and the folder it shows.
QPointer<QTimer> readProposal(QString* file, QString* folder)
{
    // The pointers are copied into the lambda and written when the dialog appears, so both strings
    // must live until then. They stay as they were if the modal is no file dialog, and an empty
    // selection gives an empty file name.
    return whenModal([=](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            *file = dialog->selectedFiles().value(0);
            *folder = dialog->directory().absolutePath();
        }
        modal->close();
    });
}

} // namespace

// Each test builds its own editor, so no tool, thickness or picture carries over from one to the
// next. What they do share is the temporary folder and the application object.
class tst_ImageNoteEditor : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and removed with its contents at the end. Tests check for success by
    // asking whether a file exists, so each save needs a name of its own; a name used twice would
    // let an old file pass for a new one.
    QTemporaryDir m_dir;

    // A rectangle, so that there are unsaved changes.
    void drawSomething(ImageNoteEditor& editor)
    {
        // Leaves the rectangle tool selected. The left side of the shape runs along x = 20 from y
        // = 20 to 80, which is why tests that call this sample the pixel (20, 50). A failed
        // QVERIFY here leaves just this helper; the test goes on, already marked as failed.
        QTest::mouseClick(button(editor, "ImageNoteEditorRectangle"), Qt::LeftButton);
        drag(workAreaOf(editor), QPoint(20, 20), QPoint(120, 80));
        QVERIFY(workAreaOf(editor)->isModified());
    }

    // An editor on the white picture, shown, with the pen colour yellow.
    void open(ImageNoteEditor& editor)
    {
        // Waiting for exposure matters because drag() relies on real paints. Yellow is the
        // editor's own starting colour and is not set here; isInk() depends on it.
        editor.slotSetPixmap(whitePicture());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }

    // Saves through the Save button and the file dialog.
    void save(ImageNoteEditor& editor, const QString& name)
    {
        // The click blocks inside the file dialog until it is answered, so the driver is installed
        // first and the file can be checked straight afterwards.
        answerSaveDialog(m_dir.filePath(name), nullptr);
        button(editor, "ImageNoteEditorSave")->click();
        QVERIFY(QFileInfo::exists(m_dir.filePath(name)));
    }

private slots:
    // When initTestCase() fails, Qt Test runs none of the test functions, so no test writes to a
    // folder that could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void toolColumnNamesTipsAndStates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("checked");
        QTest::newRow("pen") << "ImageNoteEditorPen" << "Pen" << false << true;
        QTest::newRow("eraser") << "ImageNoteEditorEraser" << "Eraser" << false << false;
        QTest::newRow("highlighter") << "ImageNoteEditorHighlighter" << "Highlighter" << false << false;
        QTest::newRow("rectangle") << "ImageNoteEditorRectangle" << "Rectangle" << false << false;
        QTest::newRow("filled rectangle") << "ImageNoteEditorFilledRectangle" << "Filled Rectangle" << false << false;
        QTest::newRow("oval") << "ImageNoteEditorOval" << "Oval" << false << false;
        QTest::newRow("blur") << "ImageNoteEditorBlur" << "Blur" << false << false;
        // The one tool that exists but is hidden. It still has to satisfy the other checks on
        // name, tip and size.
        QTest::newRow("filled oval") << "ImageNoteEditorFilledOval" << "Filled Oval" << true << false;
        QTest::newRow("line") << "ImageNoteEditorLine" << "Line" << false << false;
        QTest::newRow("arrow") << "ImageNoteEditorArrow" << "Arrow" << false << false;
        QTest::newRow("text") << "ImageNoteEditorText" << "Text" << false << false;
    }

    void toolColumnNamesTipsAndStates()
    {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        QFETCH(bool, hidden);
        QFETCH(bool, checked);
        ImageNoteEditor editor;
        editor.show();
        QPushButton* tool = button(editor, name);
        QVERIFY(tool);
        QCOMPARE(tool->toolTip(), tip);
        // isHidden() reports the button's own state whatever its parents do, so it separates a
        // tool hidden on purpose from one that is merely not on screen yet.
        QCOMPARE(tool->isHidden(), hidden);
        QCOMPARE(tool->isChecked(), checked);
        QVERIFY(tool->isCheckable() && tool->isFlat());
        // With neither text nor icon on the button, the tip is what tells the tools apart here.
        QVERIFY(tool->text().isEmpty() && tool->icon().isNull());
        QCOMPARE(tool->minimumSize(), QSize(32, 32));
        QCOMPARE(tool->maximumSize(), QSize(32, 32));
    }

    void toolColumnOrderAndTenVisibleTools()
    {
        ImageNoteEditor editor;
        editor.show();
        QPushButton* pen = button(editor, "ImageNoteEditorPen");
        QWidget* column = pen->parentWidget();
        QLayout* layout = column->layout();
        QStringList order;
        int visible = 0;
        // Walks the layout, not the child list, because children are kept in order of creation or
        // stacking and the layout holds the order seen on screen. An item without a widget, such
        // as a spacer, becomes "|". Tool names lose their prefix, so "ImageNoteEditorPen" is
        // listed as "Pen", while "NewScreenShowButton" has no prefix and stays whole.
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            if (!widget)
                order << "|";
            else if (qobject_cast<QMWidgets::NoteEditDragPreview*>(widget))
                order << "preview";
            else
                order << widget->objectName().remove("ImageNoteEditor");
            if (widget && widget->isVisible() && qobject_cast<QPushButton*>(widget) && widget != button(editor, "NewScreenShowButton"))
                ++visible;
        }
        QCOMPARE(order, QStringList({"preview", "|", "Pen", "Eraser", "Highlighter", "Rectangle", "FilledRectangle",
                                     "Oval", "Blur", "FilledOval", "Line", "Arrow", "Text", "|",
                                     "NewScreenShowButton"}));
        // Eleven tools stand in the column and Filled Oval is hidden, which leaves ten. The
        // screenshot button is left out of the count above.
        QCOMPARE(visible, 10);
        QPushButton* newShot = button(editor, "NewScreenShowButton");
        QCOMPARE(newShot->text(), QString("New\nScreen\nShot"));
        QCOMPARE(newShot->size(), QSize(64, 64));
        QCOMPARE(newShot->minimumSize(), QSize(64, 64));
        QCOMPARE(newShot->maximumSize(), QSize(64, 64));
        // A scroll area puts its widget inside a viewport, so the area's grandparent is the scroll
        // area. This holds only if the drawing area is itself the scrolled widget and not nested
        // in a further container.
        QCOMPARE(workAreaOf(editor)->parentWidget()->parentWidget(),
                 static_cast<QWidget*>(editor.findChild<QScrollArea*>()));
    }

    void topBarNamesAndTips()
    {
        ImageNoteEditor editor;
        const QList<QPair<QString, QString>> expected = {
            {"ImageNoteEditorThikness", "Thickness"}, {"ImageNoteEditorUndo", "Undo"}, {"ImageNoteEditorRedo", "Redo"},
            {"ImageNoteEditorSave", "Save"}, {"ImageNoteEditorApp", "App"},   {"ImageNoteEditorQuit", "Quit"}};
        for (const auto& entry : expected) {
            QPushButton* found = button(editor, entry.first);
            QVERIFY2(found, qPrintable(entry.first));
            QCOMPARE(found->toolTip(), entry.second);
            QVERIFY(found->isFlat() && found->text().isEmpty());
        }
        // The cast proves the class as well as the name: the quit tests emit this type's
        // quitPressed signal.
        QVERIFY(qobject_cast<QMWidgets::AppButton*>(button(editor, "ImageNoteEditorApp")));
        // Until the first picture arrives, Undo and Redo are offered.
        QVERIFY(button(editor, "ImageNoteEditorUndo")->isEnabled());
        QVERIFY(button(editor, "ImageNoteEditorRedo")->isEnabled());

        auto* swatch = editor.findChild<QMWidgets::ColorWidget*>();
        QVERIFY(swatch);
        QCOMPARE(swatch->size(), QSize(22, 22));
        QCOMPARE(swatch->color(), QColor(Qt::yellow));
        QCOMPARE(swatch->parentWidget()->objectName(), QString("ImageNoteEditorColorDecor"));
        QVERIFY(editor.windowTitle().isEmpty() && editor.objectName().isEmpty());
        QCOMPARE(editor.findChild<QMWidgets::NoteEditDragPreview*>()->toolTip(),
                 QString("Drag&Drop this into Skype, Mail, GoogleDrive-Folder etc."));
    }

    void thicknessMenuEntries()
    {
        ImageNoteEditor editor;
        QMenu* menu = thicknessMenu(editor);
        QVERIFY(menu);
        QStringList texts;
        QList<int> data;
        for (QAction* action : menu->actions()) {
            texts << (action->isSeparator() ? "-" : action->text());
            // A separator carries no data and yields 0, which keeps both lists in step with the
            // menu. The comparison below takes the first seven values and so leaves out the
            // separator and Dash.
            data << action->data().toInt();
        }
        QCOMPARE(texts, QStringList({"1px", "2px", "3px", "4px", "5px", "10px", "15px", "-", "Dash"}));
        QCOMPARE(data.mid(0, 7), QList<int>({1, 2, 3, 4, 5, 10, 15}));
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            QVERIFY(action->isCheckable());
            // On a new editor exactly one entry is checked, the 1px width; Dash starts off.
            QCOMPARE(action->isChecked(), action->text() == "1px");
        }
        // The widths exclude each other; the dash stands alone.
        menuEntry(menu, "10px")->trigger();
        // Dash is triggered after a width on purpose. If it belonged to the same exclusive group,
        // checking it would uncheck 10px and the test below would fail.
        menuEntry(menu, "Dash")->trigger();
        QVERIFY(!menuEntry(menu, "1px")->isChecked());
        QVERIFY(menuEntry(menu, "10px")->isChecked());
        QVERIFY(menuEntry(menu, "Dash")->isChecked());
    }

    // The ink across a horizontal line drawn with the chosen entry.
    void thicknessEntryDrawsThatWide_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("dash");
        QTest::addColumn<int>("width");
        QTest::newRow("1px") << "1px" << false << 1;
        QTest::newRow("10px") << "10px" << false << 10;
        QTest::newRow("15px") << "15px" << false << 15;
        QTest::newRow("3px dashed") << "3px" << true << 3;
    }

    void thicknessEntryDrawsThatWide()
    {
        QFETCH(QString, entry);
        QFETCH(bool, dash);
        QFETCH(int, width);
        ImageNoteEditor editor;
        open(editor);
        menuEntry(thicknessMenu(editor), entry)->trigger();
        if (dash)
            menuEntry(thicknessMenu(editor), "Dash")->trigger();
        QTest::mouseClick(button(editor, "ImageNoteEditorLine"), Qt::LeftButton);
        ImageNoteWorkArea* area = workAreaOf(editor);
        // The line is horizontal at y = 50, so counting down a single column measures its
        // thickness and walking along row 50 shows its gaps.
        drag(area, QPoint(20, 50), QPoint(180, 50));
        const QImage drawn = area->compositePixmap().toImage();

        // Antialiased edges may add a pixel on either side.
        int column = 100;
        // Column 100 may fall in a gap of a dashed line. The search moves right to the first full
        // ink and stops at 170 at the latest, still ten pixels short of the line's end at 180.
        if (dash) {
            // Find a column inside a dash.
            while (column < 170 && !isInk(drawn.pixelColor(column, 50)))
                ++column;
        }
        // Blue below 200 counts a pixel that is covered by roughly a fifth or more, since white
        // has 255 and full yellow 0. This is looser than isInk() so that soft edges are included;
        // a 10px line may therefore measure 10, 11 or 12.
        int inked = 0;
        for (int y = 0; y < 100; ++y)
            inked += drawn.pixelColor(column, y).blue() < 200 ? 1 : 0;
        QVERIFY2(inked >= width && inked <= width + 2, qPrintable(QString::number(inked)));

        // Row 50 is read from x = 30 to 169, well inside the ends at 20 and 180, so white beyond
        // the line is not taken for a gap. A solid line must give no white pixel here and a dashed
        // one at least one.
        int gaps = 0;
        for (int x = 30; x < 170; ++x)
            gaps += isWhite(drawn.pixelColor(x, 50)) ? 1 : 0;
        QCOMPARE(gaps > 0, dash);
    }

    // Clicking a tool button makes the next gesture that tool's shape.
    void toolButtonChoosesTheShape_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("leftMiddle");
        QTest::addColumn<QString>("corner");
        // A drag (40, 20) -> (160, 80); its centre (100, 50), the middle of the
        // left side (40, 50) and the corner (40, 20).
        QTest::newRow("rectangle") << "ImageNoteEditorRectangle" << "white" << "ink" << "ink";
        // The fill is translucent: the centre is neither white nor full ink, and kind() calls that
        // "tint". The outline itself is still full ink.
        QTest::newRow("filled rectangle") << "ImageNoteEditorFilledRectangle" << "tint" << "ink" << "ink";
        // An oval touches the middle of each side of its bounding box but stays clear of the
        // corners, which is what separates it from the rectangle.
        QTest::newRow("oval") << "ImageNoteEditorOval" << "white" << "ink" << "white";
        // The straight line from (40, 20) to (160, 80) passes the centre (100, 50) and starts in
        // the corner, far above the middle of the left side. The pen gives the same three answers
        // because the steps of the drag all lie on that line.
        QTest::newRow("line") << "ImageNoteEditorLine" << "ink" << "white" << "ink";
        QTest::newRow("pen") << "ImageNoteEditorPen" << "ink" << "white" << "ink";
    }

    void toolButtonChoosesTheShape()
    {
        QFETCH(QString, tool);
        QFETCH(QString, centre);
        QFETCH(QString, leftMiddle);
        QFETCH(QString, corner);
        ImageNoteEditor editor;
        open(editor);
        // Three pixels give the outline enough body for a single sampled pixel to be fully
        // covered, not just grazed by an antialiased edge.
        menuEntry(thicknessMenu(editor), "3px")->trigger();
        // Away from the start tool first, so that the pen row proves its button.
        QTest::mouseClick(button(editor, "ImageNoteEditorEraser"), Qt::LeftButton);
        QTest::mouseClick(button(editor, tool), Qt::LeftButton);
        QVERIFY(button(editor, tool)->isChecked());
        QVERIFY(!button(editor, "ImageNoteEditorEraser")->isChecked());
        drag(workAreaOf(editor), QPoint(40, 20), QPoint(160, 80));
        const QImage drawn = workAreaOf(editor)->compositePixmap().toImage();
        // White is tested first, then ink, and whatever remains is a tint. The order does no harm,
        // since no colour can satisfy both tests.
        auto kind = [&drawn](int x, int y) {
            const QColor c = drawn.pixelColor(x, y);
            if (isWhite(c))
                return QString("white");
            return isInk(c) ? QString("ink") : QString("tint");
        };
        QCOMPARE(kind(100, 50), centre);
        QCOMPARE(kind(40, 50), leftMiddle);
        // Sampled one pixel inside the corner at (40, 20), where the 3px stroke of a rectangle or
        // the start of a line still covers it.
        QCOMPARE(kind(41, 21), corner);
    }

    void newPictureFillsTheAreaAndThePreview()
    {
        ImageNoteEditor editor;
        // Unlike open(), this shows the window before the picture arrives, so the picture has to
        // resize and refresh an area already on screen.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QPixmap picture(200, 100);
        // This blue is neither white nor ink for the helpers, so a preview that was left blank or
        // drawn over cannot be mistaken for the untouched picture.
        picture.fill(QColor(30, 120, 200));
        editor.slotSetPixmap(picture);
        ImageNoteWorkArea* area = workAreaOf(editor);
        QCOMPARE(area->size(), QSize(200, 100));
        QVERIFY(!button(editor, "ImageNoteEditorUndo")->isEnabled());
        QVERIFY(!button(editor, "ImageNoteEditorRedo")->isEnabled());
        auto* preview = editor.findChild<QMWidgets::NoteEditDragPreview*>();
        QCOMPARE(preview->pixmap().toImage(), picture.toImage());

        // A gesture offers Undo and shows in the preview; Undo then offers Redo.
        QSignalSpy changed(&editor, SIGNAL(changed()));
        QTest::mouseClick(button(editor, "ImageNoteEditorRectangle"), Qt::LeftButton);
        menuEntry(thicknessMenu(editor), "5px")->trigger();
        drag(area, QPoint(20, 20), QPoint(120, 80));
        // How many signals one gesture sends is left open; at least one is required.
        QVERIFY(changed.count() > 0);
        QVERIFY(button(editor, "ImageNoteEditorUndo")->isEnabled());
        QVERIFY(!button(editor, "ImageNoteEditorRedo")->isEnabled());
        // The preview holds the picture at full size, so picture coordinates apply. The
        // rectangle's left side lies at x = 20, and a 5px stroke covers that column fully.
        QVERIFY(isInk(preview->pixmap().toImage().pixelColor(20, 50)));
        QTest::mouseClick(button(editor, "ImageNoteEditorUndo"), Qt::LeftButton);
        QVERIFY(!button(editor, "ImageNoteEditorUndo")->isEnabled());
        QVERIFY(button(editor, "ImageNoteEditorRedo")->isEnabled());
        // Undo must bring back the exact colour, so this compares for equality and not within a
        // margin.
        QCOMPARE(preview->pixmap().toImage().pixelColor(20, 50), QColor(30, 120, 200));
    }

    void colourSwatchSetsThePenColour()
    {
        ImageNoteEditor editor;
        open(editor);
        auto* swatch = editor.findChild<QMWidgets::ColorWidget*>();
        // Emits the swatch's own signal by name, as a chosen colour would, without opening a
        // colour dialog. It tests the connection from the swatch to the drawing area.
        QMetaObject::invokeMethod(swatch, "colorChanged", Q_ARG(QColor, QColor(Qt::red)));
        QTest::mouseClick(button(editor, "ImageNoteEditorLine"), Qt::LeftButton);
        menuEntry(thicknessMenu(editor), "5px")->trigger();
        drag(workAreaOf(editor), QPoint(20, 50), QPoint(180, 50));
        // Row 50 is the middle of a 5px line and so is fully covered, which allows an exact
        // comparison with red.
        QCOMPARE(workAreaOf(editor)->compositePixmap().toImage().pixelColor(100, 50), QColor(Qt::red));
    }

    // A new screenshot and closing, with every answer to their questions.
    // "modified": "opened" is a picture as it arrived, "saved" one drawn on
    // and saved, "drawn" one with a drawing not yet saved.
    void questionAnswers_data()
    {
        // "asked" says whether a box appears, "visible" whether the editor is still shown
        // afterwards and "newShots" how often a screenshot was requested. "saved" concerns the
        // file written in answer to the question, so it is false even in rows whose drawing was
        // saved beforehand.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("modified");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("newShots");
        QTest::addColumn<bool>("saved");
        QTest::newRow("new shot, picture as it arrived") << "new" << "opened" << "" << false << false << 1 << false;
        QTest::newRow("new shot, nothing to lose") << "new" << "saved" << "" << false << false << 1 << false;
        QTest::newRow("new shot, No") << "new" << "drawn" << "No" << true << true << 0 << false;
        QTest::newRow("new shot, box closed") << "new" << "drawn" << "" << true << true << 0 << false;
        // Here Yes means giving up the drawing: the editor disappears, one screenshot is
        // requested, nothing is saved and the area stays modified.
        QTest::newRow("new shot, Yes") << "new" << "drawn" << "Yes" << true << false << 1 << false;
        QTest::newRow("close, picture as it arrived") << "close" << "opened" << "" << false << false << 0 << false;
        QTest::newRow("close, nothing to lose") << "close" << "saved" << "" << false << false << 0 << false;
        // Here Yes means saving, and the window stays open after a successful save. Closing it
        // then takes a second attempt, which no longer asks. Compare the quit rows, where Yes
        // saves and also ends the application.
        QTest::newRow("close, Yes") << "close" << "drawn" << "Yes" << true << true << 0 << true;
        QTest::newRow("close, No") << "close" << "drawn" << "No" << true << false << 0 << false;
        QTest::newRow("close, Cancel") << "close" << "drawn" << "Cancel" << true << true << 0 << false;
        QTest::newRow("close, box closed") << "close" << "drawn" << "" << true << true << 0 << false;
    }

    void questionAnswers()
    {
        QFETCH(QString, action);
        QFETCH(QString, modified);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, visible);
        QFETCH(int, newShots);
        QFETCH(bool, saved);

        ImageNoteEditor editor;
        open(editor);
        ImageNoteWorkArea* area = workAreaOf(editor);
        if (modified != "opened")
            drawSomething(editor);
        if (modified == "saved") {
            save(editor, QString("before-%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
            QVERIFY(!area->isModified());
        }
        QSignalSpy newShot(&editor, SIGNAL(doNewScreenShot()));
        // The prefix keeps this file apart from the "before-" one, so its existence proves a save
        // made from the question. The row's tag makes it unique, and spaces are replaced in the
        // name alone, not in the folder's path.
        const QString savedName = m_dir.filePath(QString("answer-%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
        bool seen = false;
        // The callback works on locals of this test by reference, which is sound because the
        // driver is gone before they are. A failed check inside it returns from the callback only,
        // and answerBox() still answers the box, so the test cannot hang.
        QPointer<QTimer> driver = answerBox(answer, [&](QWidget* box) {
            seen = true;
            QVERIFY(qobject_cast<QMWidgets::MMessageBox*>(box));
            QCOMPARE(box->parentWidget(), static_cast<QWidget*>(&editor));
            // Set up from within the callback, before Yes is clicked, since that click opens the
            // save dialog. The box is still open at this moment and is passed along as the
            // previous modal.
            if (answer == "Yes" && action == "close")
                answerSaveDialog(savedName, box);
        });
        bool closed = false;
        if (action == "new")
            QTest::mouseClick(button(editor, "NewScreenShowButton"), Qt::LeftButton);
        else
            closed = editor.close();
        // When nothing was asked, the driver must not answer a later box.
        delete driver.data();
        QCOMPARE(seen, asked);
        QCOMPARE(editor.isVisible(), visible);
        // Closed for real, not merely hidden: a last window must let the
        // application end.
        if (action == "close")
            QCOMPARE(closed, !visible);
        QCOMPARE(newShot.count(), newShots);
        QCOMPARE(QFileInfo::exists(savedName), saved);
        // Saving clears the modified state. Each other answer to a drawn picture, even one that
        // closes the window, must leave the drawing marked as unsaved.
        if (saved)
            QVERIFY(!area->isModified());
        else if (modified == "drawn")
            QVERIFY(area->isModified());
    }

    // Quit and the application menu's quit lose unsaved drawings as surely
    // as closing does, so they ask the same question; the application ends
    // unless the user keeps the editor.
    void quitAsksLikeClosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("modified");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("saved");
        const QStringList hows = {"ImageNoteEditorQuit", "ImageNoteEditorApp"};
        for (const QString& how : hows) {
            // The readable prefix goes into the row's tag, and the test builds its file names from
            // the tag. Tags must therefore stay different for the two ways of quitting.
            const QString name = how == hows.first() ? "quit button" : "application menu";
            QTest::newRow(qPrintable(name + ", picture as it arrived")) << how << "opened" << "" << false << true << false;
            QTest::newRow(qPrintable(name + ", nothing to lose")) << how << "saved" << "" << false << true << false;
            QTest::newRow(qPrintable(name + ", Yes")) << how << "drawn" << "Yes" << true << true << true;
            QTest::newRow(qPrintable(name + ", No")) << how << "drawn" << "No" << true << true << false;
            QTest::newRow(qPrintable(name + ", Cancel")) << how << "drawn" << "Cancel" << true << false << false;
            QTest::newRow(qPrintable(name + ", box closed")) << how << "drawn" << "" << true << false << false;
        }
        // Uses Yes like the rows above but expects no file and no quit: backing out of the save
        // dialog keeps the editor. The test recognises this row by the word "cancelled" in its
        // tag.
        QTest::newRow("Yes, save dialog cancelled") << hows.first() << "drawn" << "Yes" << true << false << false;
    }

    void quitAsksLikeClosing()
    {
        QFETCH(QString, how);
        QFETCH(QString, modified);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, quits);
        QFETCH(bool, saved);
        // Case matters here: the rows ending in "Cancel" do not contain "cancelled", so just the
        // one row takes this path. Renaming that row would silently turn it into an ordinary save.
        const bool cancelSave = QString(QTest::currentDataTag()).contains("cancelled");

        ImageNoteEditor editor;
        open(editor);
        if (modified != "opened")
            drawSomething(editor);
        if (modified == "saved")
            save(editor, QString("quit-before-%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
        // Commas are dropped and spaces replaced, so "quit button, Yes" becomes
        // "quit-quit_button_Yes.png". The file saved beforehand starts with "quit-before-" and
        // cannot be confused with it.
        const QString savedName =
            m_dir.filePath(QString("quit-%1.png").arg(QTest::currentDataTag()).replace(' ', '_').replace(',', ""));

        bool seen = false;
        QPointer<QTimer> driver;
        // Still here a moment after the answer: the editor was kept.
        QTimer stayed;
        // The exit code tells the outcomes apart: 0 is a real quit, 7 means the editor was kept
        // and 1 that the test ran out of time. The timer is started once the question has been
        // answered, so time spent in dialogs does not count.
        stayed.setSingleShot(true);
        QObject::connect(&stayed, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        // Everything runs from inside exec() below, because quitting has no effect while no event
        // loop is running. The lambdas may refer to this function's locals, as exec() returns
        // before those go away.
        QTimer::singleShot(0, &editor, [&] {
            driver = answerBox(answer, [&](QWidget* box) {
                seen = true;
                QCOMPARE(box->parentWidget(), static_cast<QWidget*>(&editor));
                if (answer == "Yes") {
                    // Installed while the message box is still open, ahead of the click on Yes
                    // that brings up the file dialog.
                    whenModal(
                        [&](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            if (dialog && !cancelSave) {
                                dialog->selectFile(savedName);
                                static_cast<QDialog*>(dialog)->accept();
                            } else {
                                modal->close();
                            }
                        },
                        box);
                }
            });
            // The application menu is not opened; its button's signal is emitted directly, so what
            // is tested is the editor's reaction to it.
            if (how == "ImageNoteEditorQuit")
                button(editor, how)->click();
            else
                emit qobject_cast<QMWidgets::AppButton*>(button(editor, how))->quitPressed();
            stayed.start(300);
        });
        // A safety net for a loop that neither quits nor reaches the other timer. Its code 1
        // matches neither expected result, so the test fails instead of hanging.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(10000);
        const int result = QApplication::exec();
        // In rows without a question the driver is still waiting and would answer a box of a later
        // test. If it has already gone, the QPointer is null and deleting it does nothing.
        delete driver.data();
        QCOMPARE(seen, asked);
        QCOMPARE(result, quits ? 0 : 7);
        QCOMPARE(QFileInfo::exists(savedName), saved);
        // Quitting with No leaves the area modified: the changes are abandoned, not marked as
        // saved.
        QCOMPARE(workAreaOf(editor)->isModified(), modified == "drawn" && !saved);
    }

    // With a note open, choosing another tool ends the note as typed, and
    // the next drag over the place where its box was draws on the picture.
    void anotherToolEndsTheNoteAndTheNextDragDraws()
    {
        ImageNoteEditor editor;
        open(editor);
        ImageNoteWorkArea* area = workAreaOf(editor);
        // The note's widget exists before any note is opened, as a hidden child of the area, and
        // is reused. It can therefore be looked up once here.
        auto* note = area->findChild<QMWidgets::NoteEditWidget*>();
        menuEntry(thicknessMenu(editor), "3px")->trigger();
        QTest::mouseClick(button(editor, "ImageNoteEditorText"), Qt::LeftButton);
        // Both ends are the same point, so this is in effect a click that opens the note at (10,
        // 10).
        drag(area, QPoint(10, 10), QPoint(10, 10));
        QVERIFY(note->isVisible());
        QTest::keyClicks(note->textEdit(), "Hi");
        QTest::mouseClick(button(editor, "ImageNoteEditorRectangle"), Qt::LeftButton);
        QVERIFY(!note->isVisible());

        // The drag goes to whatever widget is under the pointer, as a
        // person's would.
        const QPoint from(40, 40);
        const QPoint to(120, 80);
        // childAt() gives nullptr where no visible child lies over the area. A leftover of the
        // note at this point would swallow the drag, and the failure message names its class.
        QWidget* under = area->childAt(from);
        QVERIFY2(!under, under ? qPrintable(under->metaObject()->className()) : "");
        // Events sent to the window pass through Qt's own search for the widget under the pointer.
        // The helper drag() hands them straight to the area and would not notice something lying
        // on top.
        QWindow* window = editor.windowHandle();
        // Positions given to the window count from the editor's corner, so the area's coordinates
        // are translated first.
        const auto at = [&](const QPoint& p) { return area->mapTo(&editor, p); };
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(from));
        QTest::mouseMove(window, at((from + to) / 2));
        QTest::mouseMove(window, at(to));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(to));
        // Handles whatever is still queued before painting, since the area does its drawing work
        // during a paint.
        QCoreApplication::processEvents();
        area->repaint();
        const QImage drawn = area->compositePixmap().toImage();
        // The rectangle runs from (40, 40) to (120, 80), so row 60 crosses its left and right
        // sides, both fully inked at 3px.
        QVERIFY(isInk(drawn.pixelColor(40, 60)));
        QVERIFY(isInk(drawn.pixelColor(120, 60)));
        // And the note's text is in the picture.
        int text = 0;
        // Searches a patch above and to the left of the new rectangle. Its 3px corner at (40, 40)
        // can reach a pixel or two into the patch, four pixels at most, so more than five inked
        // pixels have to come from the letters.
        for (int y = 13; y < 40; ++y)
            for (int x = 13; x < 40; ++x)
                text += isInk(drawn.pixelColor(x, y)) ? 1 : 0;
        QVERIFY(text > 5);
    }

    // Quit ends the application's own loop. (Ending a local loop instead would
    // leave the thread marked as quitting, and every later dialog would
    // return at once.)
    void quitEndsTheApplication_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("quit button") << "ImageNoteEditorQuit";
        QTest::newRow("application menu") << "ImageNoteEditorApp";
    }

    void quitEndsTheApplication()
    {
        QFETCH(QString, how);
        ImageNoteEditor editor;
        // With no picture and no drawing there is nothing to lose, so no question can hold up the
        // quit. The call is delayed until exec() is running, since there is no loop to end before
        // that.
        QTimer::singleShot(0, &editor, [&] {
            if (how == "ImageNoteEditorQuit")
                button(editor, how)->click();
            else
                emit qobject_cast<QMWidgets::AppButton*>(button(editor, how))->quitPressed();
        });
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(3000);
        QCOMPARE(QApplication::exec(), 0);
    }

    // After opening a file, Save proposes that file in its folder; a new
    // capture gets a time-stamped name in the last save folder, and a saved
    // one the file it went to.
    void saveProposesThePicturesFile_data()
    {
        // An empty "opened" stands for a capture, an empty "savedAs" for a picture not yet saved
        // from this window. When both are set, the later save decides what is proposed.
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("savedAs");
        QTest::newRow("opened PNG") << "holiday.png" << "";
        QTest::newRow("opened JPEG") << "photo.JPG" << "";
        QTest::newRow("capture") << "" << "";
        QTest::newRow("capture once saved") << "" << "kept.bmp";
        QTest::newRow("opened, saved under another name") << "holiday.png" << "copy.jpg";
    }
    void saveProposesThePicturesFile()
    {
        QFETCH(QString, opened);
        QFETCH(QString, savedAs);
        // A new folder for each row, different from the shared one, so that a proposal in it can
        // only come from this picture's own path.
        QTemporaryDir pictures;
        const QString openedPath = opened.isEmpty() ? QString() : pictures.filePath(opened);
        ImageNoteEditor editor;
        // Just the path is handed over. No file is written at it, so the proposal has to come from
        // the remembered name and not from a file found on disk.
        editor.setPicture(whitePicture(), openedPath);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.fileName(), openedPath);
        if (!savedAs.isEmpty()) {
            answerSaveDialog(pictures.filePath(savedAs), nullptr);
            button(editor, "ImageNoteEditorSave")->click();
            QVERIFY(QFileInfo::exists(pictures.filePath(savedAs)));
        }

        QString file, folder;
        readProposal(&file, &folder);
        button(editor, "ImageNoteEditorSave")->click();
        const QString expected = !savedAs.isEmpty() ? pictures.filePath(savedAs) : openedPath;
        if (expected.isEmpty()) {
            // The time cannot be known in advance, so the shape of the name is checked. The
            // leading slash is there because the dialog reports full paths, and the end anchor
            // rules out a second suffix.
            QVERIFY2(QRegularExpression("/EditedScreenShot_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.png$")
                         .match(file).hasMatch(),
                     qPrintable(file));
            QCOMPARE(QDir(folder), QDir(QMWidgets::App::instance()->lastSaveFolder()));
        } else {
            // Comparing QFileInfo and QDir objects, not strings, accepts two spellings of the same
            // place, for instance a temporary folder reached through a symbolic link.
            QCOMPARE(QFileInfo(file), QFileInfo(expected));
            QCOMPARE(QDir(folder), QDir(pictures.path()));
        }

        // A new capture in the same window starts afresh.
        editor.slotSetPixmap(whitePicture());
        // If the name survived, Save would propose overwriting the earlier picture with an
        // unrelated capture.
        QVERIFY(editor.fileName().isEmpty());
    }

    // Undo, Redo and Save answer the keys every editor answers to.
    void standardKeysPressTheButtons()
    {
        ImageNoteEditor editor;
        open(editor);
        // Shortcuts are matched for the active window, so being visible is not enough; without the
        // wait the keys could be lost.
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        ImageNoteWorkArea* area = workAreaOf(editor);
        const QColor before = area->compositePixmap().toImage().pixelColor(20, 50);
        drawSomething(editor);
        const QColor drawn = area->compositePixmap().toImage().pixelColor(20, 50);
        // Guards the checks that follow: were the two colours equal, Undo and Redo would seem to
        // work without doing anything.
        QVERIFY(drawn != before);

        const auto press = [&editor](QKeySequence::StandardKey key) {
            const QKeySequence sequence(key);
            // A platform may have no keys for a standard action. An empty sequence would press
            // nothing, and this reports that directly.
            QVERIFY(!sequence.isEmpty());
            QTest::keySequence(&editor, sequence);
        };
        press(QKeySequence::Undo);
        // The comparison is repeated while events are processed, so it does not matter whether the
        // effect comes at once or with a later event.
        QTRY_COMPARE(area->compositePixmap().toImage().pixelColor(20, 50), before);
        press(QKeySequence::Redo);
        QTRY_COMPARE(area->compositePixmap().toImage().pixelColor(20, 50), drawn);

        const QString path = m_dir.filePath("by-keys.png");
        answerSaveDialog(path, nullptr);
        press(QKeySequence::Save);
        QTRY_VERIFY(QFileInfo::exists(path));
        QVERIFY(!area->isModified());
    }

    // Redo answers Ctrl+Y as well as the platform's own Redo key (on Linux
    // Ctrl+Shift+Z), and does nothing once there is nothing left to redo.
    void redoAnswersCtrlYAndTheStandardKey_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        // Built from a standard key, a sequence holds the first of the platform's bindings. Where
        // that is already Ctrl+Y, as on Windows, both rows press the same keys.
        QTest::newRow("standard Redo") << QKeySequence(QKeySequence::Redo);
        QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
    }
    void redoAnswersCtrlYAndTheStandardKey()
    {
        QFETCH(QKeySequence, keys);
        ImageNoteEditor editor;
        open(editor);
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        ImageNoteWorkArea* area = workAreaOf(editor);
        const QColor before = area->compositePixmap().toImage().pixelColor(20, 50);
        drawSomething(editor);
        const QColor drawn = area->compositePixmap().toImage().pixelColor(20, 50);
        QTest::keySequence(&editor, QKeySequence(QKeySequence::Undo));
        QTRY_COMPARE(area->compositePixmap().toImage().pixelColor(20, 50), before);
        // Confirms that a step is waiting to be redone; otherwise the keys under test would have
        // nothing to act on.
        QVERIFY(button(editor, "ImageNoteEditorRedo")->isEnabled());
        QTest::keySequence(&editor, keys);
        QTRY_COMPARE(area->compositePixmap().toImage().pixelColor(20, 50), drawn);
        QTRY_VERIFY(!button(editor, "ImageNoteEditorRedo")->isEnabled());
        // Nothing left to redo: the key changes nothing.
        QTest::keySequence(&editor, keys);
        // To show that nothing happens, pending events are given their chance first. An immediate
        // check could pass simply because an effect had not arrived yet.
        QCoreApplication::processEvents();
        QCOMPARE(area->compositePixmap().toImage().pixelColor(20, 50), drawn);
        QVERIFY(button(editor, "ImageNoteEditorUndo")->isEnabled());
    }

    // A note being typed keeps Ctrl+Y for its own text, as it keeps the
    // standard Undo and Redo: the drawing is not redone behind it.
    void noteBeingTypedKeepsCtrlY()
    {
        ImageNoteEditor editor;
        open(editor);
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        ImageNoteWorkArea* area = workAreaOf(editor);
        // A drawing is made and undone so that a redo is waiting. Only then could a stray Ctrl+Y
        // reach the drawing, and only then does the test mean something.
        drawSomething(editor);
        QTest::keySequence(&editor, QKeySequence(QKeySequence::Undo));
        QTRY_VERIFY(button(editor, "ImageNoteEditorRedo")->isEnabled());
        const QImage undone = area->compositePixmap().toImage();

        auto* note = area->findChild<QMWidgets::NoteEditWidget*>();
        QTest::mouseClick(button(editor, "ImageNoteEditorText"), Qt::LeftButton);
        drag(area, QPoint(10, 10), QPoint(10, 10));
        QVERIFY(note->isVisible());
        note->textEdit()->setFocus();
        QTest::keyClicks(note->textEdit(), "Hi");
        note->textEdit()->undo();
        const QString undoneText = note->textEdit()->toPlainText();
        // Whether one undo step removes both letters or just the last depends on how the text edit
        // groups typing, so the test asks merely that the text has changed.
        QVERIFY(undoneText != "Hi");
        // Sent to the widget with the focus, as real typing is, so that the text edit and the
        // window's shortcut compete for the keys in the usual way.
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(note->textEdit()->toPlainText(), QString("Hi"));
        // The waiting redo is still there and the picture is the same as before the note: the keys
        // served the text alone.
        QVERIFY(button(editor, "ImageNoteEditorRedo")->isEnabled());
        QCOMPARE(area->compositePixmap().toImage(), undone);
    }

    // A capture at 200 % is shown at its logical size and keeps all its
    // pixels: what is drawn lands on them and the file holds them all.
    void highDensityCaptureKeepsItsPixels()
    {
        QPixmap capture(400, 200);
        capture.fill(Qt::white);
        // With ratio 2 the 400 x 200 pixels cover 200 x 100 logical units, which is the size the
        // area must take.
        capture.setDevicePixelRatio(2.0);
        ImageNoteEditor editor;
        editor.slotSetPixmap(capture);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        ImageNoteWorkArea* area = workAreaOf(editor);
        QCOMPARE(area->size(), QSize(200, 100));
        QTest::mouseClick(button(editor, "ImageNoteEditorLine"), Qt::LeftButton);
        drag(area, QPoint(20, 50), QPoint(180, 50));

        const QString path = m_dir.filePath("dense.png");
        save(editor, QStringLiteral("dense.png"));
        // The file is read back from disk, so the check covers what was written and not just what
        // the area holds in memory.
        const QImage saved(path);
        QCOMPARE(saved.size(), QSize(400, 200));
        // The line, drawn at logical row 50, lies on device row 100.
        QVERIFY(isInk(saved.pixelColor(200, 100)));
        // Forty device rows away on either side must be untouched. A line drawn without regard to
        // the ratio would lie on device row 50 and miss the ink check at row 100.
        QVERIFY(isWhite(saved.pixelColor(200, 60)));
        QVERIFY(isWhite(saved.pixelColor(200, 140)));
    }

    // A screen reader can name every button and tool of the window.
    void everyButtonHasAnAccessibleName()
    {
        ImageNoteEditor editor;
        open(editor);
        // Seventeen is the ten visible tools, the screenshot button and the six buttons of the top
        // bar. The lower limit makes sure the name check below is not passed by an empty list.
        QVERIFY(visibleButtons(&editor) >= 17);
        QVERIFY2(unnamedButtons(&editor).isEmpty(), qPrintable(unnamedButtons(&editor).join("; ")));
        // The note's own buttons, once a note is open.
        QTest::mouseClick(button(editor, "ImageNoteEditorText"), Qt::LeftButton);
        // Opens the note, because its buttons are hidden until then and the first check could not
        // cover them.
        drag(workAreaOf(editor), QPoint(20, 20), QPoint(30, 25));
        auto* note = editor.findChild<QMWidgets::NoteEditWidget*>();
        QVERIFY(note && note->isVisible());
        QVERIFY2(unnamedButtons(note).isEmpty(), qPrintable(unnamedButtons(note).join("; ")));
    }

    void shownFollowsEveryShow()
    {
        ImageNoteEditor editor;
        QSignalSpy shown(&editor, SIGNAL(shown()));
        editor.show();
        // show() on a window already visible does nothing, so hiding it in between is what makes
        // the second signal possible.
        editor.hide();
        editor.show();
        QCOMPARE(shown.count(), 2);
    }
};

// The test class sits in a source file and uses Q_OBJECT, so its generated moc code is included at
// the end, where the class is already complete.
STRUMVALE_APP_TEST_MAIN(tst_ImageNoteEditor)
#include "tst_ImageNoteEditor.moc"
