// The annotation editor's window: tools, colour and thickness around the
// drawing area, saving and dragging out the annotated picture.
#include "ImageNoteEditor.h"

#include "ColorWidget.h"
#include "ImageNoteWorkArea.h"
#include "NoteEditDragPreview.h"

#include <QMWidgets/AppButton.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/MenuPlacement.h>
#include <QMWidgets/Styling.h>
#include <QMWidgets/WindowFit.h>

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

namespace QMWidgets {

namespace {

// The button has no parent yet; the layout it is added to gives it one. The object name must be
// unique within the window where findChild looks a button up by it.
QPushButton* flatButton(const QString& objectName, const QString& toolTip)
{
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setObjectName(objectName);
    if (!toolTip.isEmpty())
        setToolTipAndAccessibleName(button, toolTip);
    return button;
}

// The returned row belongs to nobody until addLayout takes it. Its widgets get their parent once
// the outermost layout sits on a widget.
QBoxLayout* tightRow(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return row;
}

} // namespace

ImageNoteEditor::ImageNoteEditor(QWidget* parent)
    : QFrame(parent)
{
    // These three start without a parent and are adopted below: the work area by the scroll area,
    // the scroll area by the window's layout and the preview by the tool panel's layout.
    m_workArea = new ImageNoteWorkArea(nullptr);
    m_scrollArea = new QScrollArea(nullptr);
    m_dragPreview = new NoteEditDragPreview(nullptr);

    auto* newScreenShot = new QPushButton("New\nScreen\nShot");
    newScreenShot->setObjectName("NewScreenShowButton");
    newScreenShot->setFixedSize(64, 64);
    connect(newScreenShot, SIGNAL(clicked()), this, SLOT(slotNewScreenShot()));

    m_scrollArea->setWidget(m_workArea);
    m_dragPreview->setToolTip(tr("Drag&Drop this into Skype, Mail, GoogleDrive-Folder etc."));

    // Slots run in the order they were connected, so the drag preview is up to date before the
    // second connection tells listeners outside about the change.
    connect(m_workArea, SIGNAL(changed()), this, SLOT(slotChanged()));
    connect(m_workArea, SIGNAL(changed()), this, SIGNAL(changed()));

    // The top bar.
    // Shown as a picture of the line widths only: the tip says what it is.
    QPushButton* thickness = flatButton("ImageNoteEditorThikness", tr("Thickness"));
    QPushButton* undo = flatButton("ImageNoteEditorUndo", tr("Undo"));
    QPushButton* redo = flatButton("ImageNoteEditorRedo", tr("Redo"));
    QPushButton* save = flatButton("ImageNoteEditorSave", tr("Save"));
    QPushButton* quit = flatButton("ImageNoteEditorQuit", tr("Quit"));
    auto* app = new AppButton(nullptr);
    app->setFlat(true);
    app->setObjectName("ImageNoteEditorApp");
    setToolTipAndAccessibleName(app, tr("App"));

    connect(quit, SIGNAL(clicked()), this, SLOT(slotQuit()));
    connect(app, SIGNAL(quitPressed()), this, SLOT(slotQuit()));
    connect(save, SIGNAL(clicked()), m_workArea, SLOT(slotSave()));
    connect(undo, SIGNAL(clicked()), m_workArea, SLOT(slotUndo()));
    connect(redo, SIGNAL(clicked()), m_workArea, SLOT(slotRedo()));
    // The work area alone decides whether these buttons are enabled: it reports after each undo
    // and redo, when a gesture is committed, and with false for both when a new picture arrives.
    connect(m_workArea, SIGNAL(undoAvailable(bool)), undo, SLOT(setEnabled(bool)));
    connect(m_workArea, SIGNAL(redoAvailable(bool)), redo, SLOT(setEnabled(bool)));
    // The keys every editor answers to. A note being typed keeps them for
    // its own text, as a text field does.
    undo->setShortcut(QKeySequence::Undo);
    redo->setShortcut(QKeySequence::Redo);
    save->setShortcut(QKeySequence::Save);
    // Ctrl+Y redoes as well, as in the editors of other desktops; Linux's
    // standard Redo is Ctrl+Shift+Z alone. A note being typed keeps it for
    // its own text too.
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    // Where the platform's standard Redo already is Ctrl+Y, a second shortcut on the same keys
    // would be ambiguous and Qt would activate neither.
    if (redo->shortcut() != ctrlY) {
        auto* redoAlso = new QShortcut(ctrlY, this);
        // Going through click() respects the button's state: with nothing to redo the button is
        // disabled and the click does nothing.
        connect(redoAlso, &QShortcut::activated, this, [redo] {
            if (auto* text = qobject_cast<QTextEdit*>(QApplication::focusWidget()))
                text->redo();
            else
                redo->click();
        });
    }

    auto* swatch = new ColorWidget(nullptr);
    swatch->setFixedSize(22, 22);
    swatch->setColor(Qt::yellow);
    // Connected after setColor, so the yellow above is not sent to the work area. The area has to
    // start with the same colour by itself, or swatch and pen would differ until the first pick.
    connect(swatch, SIGNAL(colorChanged(QColor)), m_workArea, SLOT(slotSetColor(QColor)));

    // The tools as actions, for a host that wants them in a menu of its own;
    // the window itself offers the buttons below.
    auto* tools = new QActionGroup(this);
    tools->setExclusive(true);
    auto* toolMenu = new QMenu(this);
    const struct
    {
        const char* text;
        int mode;
    } toolActions[] = {
        {"Pen", ImageNoteWorkArea::Pen},
        {"Eraser", ImageNoteWorkArea::Eraser},
        {"Highlighter", ImageNoteWorkArea::Highlighter},
        {"Line", ImageNoteWorkArea::Line},
        {"Rectangle", ImageNoteWorkArea::Rectangle},
        {"Filled Rectangle", ImageNoteWorkArea::FilledRectangle},
        {"Blur", ImageNoteWorkArea::BlurRectangle},
        {"Oval", ImageNoteWorkArea::Oval},
        {"Filled Oval", ImageNoteWorkArea::FilledOval},
        {"Text", ImageNoteWorkArea::Text},
        {"Arrow", ImageNoteWorkArea::Arrow},
    };
    for (const auto& entry : toolActions) {
        QAction* action = toolMenu->addAction(QString::fromLatin1(entry.text));
        action->setCheckable(true);
        // The mode travels as the action's data; slotSetDrawTool casts it back, so an action added
        // to this group needs a valid Mode here.
        action->setData(entry.mode);
        // setChecked does not emit triggered, so this only sets the tick and does not switch the
        // work area's tool.
        action->setChecked(entry.mode == ImageNoteWorkArea::Pen);
        tools->addAction(action);
    }
    connect(tools, SIGNAL(triggered(QAction*)), this, SLOT(slotSetDrawTool(QAction*)));

    // The thickness menu.
    auto* thicknessMenu = new QMenu(thickness);
    auto* widths = new QActionGroup(this);
    widths->setExclusive(true);
    for (int px : {1, 2, 3, 4, 5, 10, 15}) {
        // The name is both the label and the icon's resource: 5 gives "5px" and ":/5px.png". A new
        // width therefore needs a picture of that name.
        const QString name = QString::number(px) + "px";
        QAction* action = thicknessMenu->addAction(QIcon(":/" + name + ".png"), name);
        action->setCheckable(true);
        action->setData(px);
        action->setChecked(px == 1);
        widths->addAction(action);
    }
    connect(widths, SIGNAL(triggered(QAction*)), this, SLOT(slotSetThikness(QAction*)));
    thicknessMenu->addSeparator();
    // Dash stays out of the exclusive group of widths, so it can be switched on and off without
    // unticking the chosen width.
    QAction* dash = thicknessMenu->addAction(QIcon(":/dash.png"), "Dash");
    dash->setCheckable(true);
    dash->setChecked(false);
    connect(dash, SIGNAL(triggered(bool)), this, SLOT(slotSetDashLine(bool)));
    thickness->setMenu(thicknessMenu);
    MenuPlacement::besideOpener(thicknessMenu);

    // The tool column.
    m_toolPanel = new QFrame;
    auto* toolButtons = new QButtonGroup(this);
    toolButtons->setExclusive(true);
    // SLOT() yields a plain string, which lets the table carry the slot to connect. QT_TR_NOOP
    // only marks the tips for translation; tr() looks them up when the buttons are made. The order
    // here is the order in the column, and the first entry is the one checked at the start.
    const struct
    {
        const char* name;
        const char* tip;
        const char* slot;
    } toolTable[] = {
        {"ImageNoteEditorPen", QT_TR_NOOP("Pen"), SLOT(slotSetPenTool())},
        {"ImageNoteEditorEraser", QT_TR_NOOP("Eraser"), SLOT(slotSetEraserTool())},
        {"ImageNoteEditorHighlighter", QT_TR_NOOP("Highlighter"), SLOT(slotSetHighlighterTool())},
        {"ImageNoteEditorRectangle", QT_TR_NOOP("Rectangle"), SLOT(slotSetRectangleTool())},
        {"ImageNoteEditorFilledRectangle", QT_TR_NOOP("Filled Rectangle"), SLOT(slotSetFilledRectangleTool())},
        {"ImageNoteEditorOval", QT_TR_NOOP("Oval"), SLOT(slotSetOvalTool())},
        {"ImageNoteEditorBlur", QT_TR_NOOP("Blur"), SLOT(slotSetBlurRectangleTool())},
        {"ImageNoteEditorFilledOval", QT_TR_NOOP("Filled Oval"), SLOT(slotSetFilledOvalTool())},
        {"ImageNoteEditorLine", QT_TR_NOOP("Line"), SLOT(slotSetLineTool())},
        {"ImageNoteEditorArrow", QT_TR_NOOP("Arrow"), SLOT(slotSetArrowTool())},
        {"ImageNoteEditorText", QT_TR_NOOP("Text"), SLOT(slotSetTextTool())},
    };
    // Created on the panel, the layout makes each added widget a child of the panel at once; the
    // findChild call below relies on that.
    auto* panel = new QVBoxLayout(m_toolPanel);
    panel->setSpacing(0);
    panel->addWidget(m_dragPreview);
    // This stretch and the one after the loop share the spare height equally, which keeps the
    // tools centred between the preview and the screenshot button.
    panel->addStretch(1);
    for (const auto& entry : toolTable) {
        QPushButton* button = flatButton(QString::fromLatin1(entry.name), tr(entry.tip));
        button->setCheckable(true);
        button->setFixedSize(32, 32);
        toolButtons->addButton(button);
        connect(button, SIGNAL(clicked()), this, entry.slot);
        panel->addWidget(button);
    }
    toolButtons->buttons().first()->setChecked(true);
    // The name must match the table's entry, since the result is used without a check. The tool
    // itself stays available through the action made above.
    m_toolPanel->findChild<QPushButton*>("ImageNoteEditorFilledOval")->hide();
    panel->addStretch(1);
    panel->addWidget(newScreenShot);

    // The top bar and the window.
    auto* colourFrame = new QWidget;
    colourFrame->setObjectName("ImageNoteEditorColorDecor");
    auto* colourBox = new QHBoxLayout(colourFrame);
    // The margins bring the 22 pixel swatch to 5 + 22 + 5 = 32, the size of a tool button.
    colourBox->setContentsMargins(5, 5, 5, 5);
    colourBox->addWidget(swatch);

    auto* topBar = new QHBoxLayout;
    topBar->setContentsMargins(12, 12, 12, 12);
    topBar->setSpacing(5);
    topBar->addLayout(tightRow({colourFrame, thickness}));
    topBar->addStretch(1);
    topBar->addLayout(tightRow({undo, redo}));
    topBar->addStretch(1);
    topBar->addLayout(tightRow({save, app, quit}));

    auto* rightColumn = new QVBoxLayout;
    rightColumn->addLayout(topBar);
    rightColumn->addWidget(m_scrollArea);

    // Installing this layout on the window gives the widgets of the nested rows their parent, and
    // with it their owner.
    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(m_toolPanel);
    window->addLayout(rightColumn);
}

void ImageNoteEditor::slotSetPixmap(QPixmap picture)
{
    // The empty name marks the picture as having no file, so Save proposes a new name instead of
    // the previous picture's.
    setPicture(picture, QString());
}

void ImageNoteEditor::setPicture(const QPixmap& picture, const QString& fileName)
{
    // The picture keeps all its pixels: a capture at 200 % carries its
    // device pixel ratio and is shown at its logical size, a picture file
    // at one pixel per logical pixel. Scaling it down to fit would save a
    // smaller picture, over the very file it was opened from.
    const QSizeF shown = QSizeF(picture.size()) / picture.devicePixelRatio();
    const QWidget* desktop = QApplication::desktop();
    // Two thirds of the desktop each way: 1920 x 1080 gives 1280 x 720. A 1600 x 1200 capture at
    // ratio 2 is shown at 800 x 600 and wants 900 x 690, which fits. One shown at 1000 x 700 wants
    // 1100 x 790; its height alone is too much, yet the window takes the whole limit, width
    // included.
    const QSize limit(int(desktop->width() / 1.5), int(desktop->height() / 1.5));
    const QSize wanted = QSize(qRound(shown.width()), qRound(shown.height())) + QSize(100, 90);
    WindowFit::fit(this, wanted.width() > limit.width() || wanted.height() > limit.height() ? limit : wanted);

    m_workArea->slotSetPixmap(picture);
    // Must follow slotSetPixmap, which clears the file name along with the undo history and the
    // modified flag.
    m_workArea->setFileName(fileName);
    // Setting a picture does not emit changed(), so slotChanged would not bring it to the preview.
    m_dragPreview->slotSetPixmap(picture);
}

QString ImageNoteEditor::fileName() const
{
    return m_workArea->fileName();
}

void ImageNoteEditor::slotNewScreenShot()
{
    if (m_workArea->isModified()) {
        MMessageBox box(1, QString(),
                        tr("The changes of the current image are not saved.\nAfter creation of the new screen shot "
                           "these changes will be lost.\nContinue?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        // Only a clear yes may throw the changes away; closing the box or
        // Escape keeps them.
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    // Hidden before the signal, so whoever takes the screenshot finds the editor off the screen.
    // hide() sends no close event, so closeEvent does not ask again. The old picture and its
    // modified state stay until a new one is set.
    hide();
    emit doNewScreenShot();
}

// Blocks until answered. Callers act on Yes and No only and treat every other result as a wish to
// stay.
int ImageNoteEditor::askToSave()
{
    MMessageBox box(1, QString(), tr("Do you want to save the current changes to the file?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    return box.exec();
}

void ImageNoteEditor::slotQuit()
{
    // Quitting loses unsaved drawings as surely as closing does, so it asks
    // the same question; after Yes it leaves only once the save went through.
    if (m_workArea->isModified()) {
        switch (askToSave()) {
        case QMessageBox::Yes:
            m_workArea->slotSave();
            // slotSave returns nothing, so the flag is the only sign of its outcome: it is cleared
            // after a successful write and stays set when the dialog is cancelled or the write
            // fails.
            if (m_workArea->isModified())
                return;
            break;
        case QMessageBox::No:
            break;
        default:
            return;
        }
    }
    QCoreApplication::quit();
}

void ImageNoteEditor::closeEvent(QCloseEvent* event)
{
    // A close event arrives accepted, so returning here lets the window close.
    if (!m_workArea->isModified())
        return;
    switch (askToSave()) {
    case QMessageBox::Yes:
        // Yes saves but keeps the window open, however the save turns out. After a successful one
        // the next close finds nothing modified and goes through without a question.
        event->ignore();
        m_workArea->slotSave();
        show();
        break;
    case QMessageBox::No:
        // Closed for real, so that a last window lets the application end.
        event->accept();
        break;
    default:
        event->ignore();
        show();
        break;
    }
}

void ImageNoteEditor::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Emitted on each show, which can include the window being restored after it was minimised, so
    // listeners must cope with repeats.
    emit shown();
}

void ImageNoteEditor::slotAbout()
{
    QMessageBox::about(this, "Note Editor", "About");
}

void ImageNoteEditor::slotSetThikness(QAction* action)
{
    if (action)
        m_workArea->slotSetThikness(action->data().toInt());
}

void ImageNoteEditor::slotSetDashLine(bool on)
{
    m_workArea->slotSetDashLine(on);
}

void ImageNoteEditor::slotSetDrawTool(QAction* action)
{
    if (action)
        m_workArea->slotSetMode(ImageNoteWorkArea::Mode(action->data().toInt()));
}

void ImageNoteEditor::slotSetFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok);
    // On Cancel the dialog still returns a font, the default one; passing it on would replace the
    // font chosen earlier.
    if (ok)
        m_workArea->slotSetFont(font);
}

// The tool buttons reach these slots by name through the table in the constructor, so a renamed
// slot shows up only as a failed connection at run time. Each goes through slotSetMode, which also
// commits a note still being typed.
void ImageNoteEditor::slotSetPenTool() { m_workArea->slotSetMode(ImageNoteWorkArea::Pen); }
void ImageNoteEditor::slotSetEraserTool() { m_workArea->slotSetMode(ImageNoteWorkArea::Eraser); }
void ImageNoteEditor::slotSetHighlighterTool() { m_workArea->slotSetMode(ImageNoteWorkArea::Highlighter); }
void ImageNoteEditor::slotSetRectangleTool() { m_workArea->slotSetMode(ImageNoteWorkArea::Rectangle); }
void ImageNoteEditor::slotSetFilledRectangleTool() { m_workArea->slotSetMode(ImageNoteWorkArea::FilledRectangle); }
void ImageNoteEditor::slotSetBlurRectangleTool() { m_workArea->slotSetMode(ImageNoteWorkArea::BlurRectangle); }
void ImageNoteEditor::slotSetOvalTool() { m_workArea->slotSetMode(ImageNoteWorkArea::Oval); }
void ImageNoteEditor::slotSetFilledOvalTool() { m_workArea->slotSetMode(ImageNoteWorkArea::FilledOval); }
void ImageNoteEditor::slotSetLineTool() { m_workArea->slotSetMode(ImageNoteWorkArea::Line); }
void ImageNoteEditor::slotSetArrowTool() { m_workArea->slotSetMode(ImageNoteWorkArea::Arrow); }
// The exception among the tools: choosing Text leaves an open note open.
void ImageNoteEditor::slotSetTextTool() { m_workArea->slotSetMode(ImageNoteWorkArea::Text); }

void ImageNoteEditor::slotChanged()
{
    // During a gesture this runs inside the work area's paintEvent, once per paint with new input,
    // so it must not repaint that area itself. A stroke or shape enters the overlay on release, so
    // the preview shows it only then.
    m_dragPreview->slotSetPixmap(m_workArea->compositePixmap());
}

} // namespace QMWidgets
