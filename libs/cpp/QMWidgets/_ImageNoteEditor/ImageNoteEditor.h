#pragma once

#include <QFrame>
#include <QPixmap>

class QAction;
class QScrollArea;

namespace QMWidgets {

class ImageNoteWorkArea;
class NoteEditDragPreview;

// The window in which a screenshot is annotated: the drawing area in a
// scroll area, a column of tools on the left (a drag-out preview, the
// drawing tools, a button for a new screenshot) and a bar on top (colour,
// thickness, Undo, Redo, Save, the application menu, Quit). Unsaved changes
// are asked about before a new screenshot replaces them, before closing and
// before quitting. Undo, Redo and Save answer the standard keys.
class ImageNoteEditor : public QFrame
{
    Q_OBJECT
public:
    explicit ImageNoteEditor(QWidget* parent = nullptr);

    // A picture opened from a file: Save proposes that file, in its folder.
    void setPicture(const QPixmap& picture, const QString& fileName);
    // The file Save proposes: the one the picture came from or was last
    // saved to; empty for a capture not saved yet.
    QString fileName() const;

signals:
    void changed();
    void shown();
    // The user wants a new screenshot; the editor has already hidden itself.
    void doNewScreenShot();

public slots:
    // A new capture: Save proposes a time-stamped name.
    void slotSetPixmap(QPixmap picture);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void slotAbout();
    void slotSetThikness(QAction* action);
    void slotSetDashLine(bool on);
    void slotSetDrawTool(QAction* action);
    void slotSetFont();
    void slotSetPenTool();
    void slotSetEraserTool();
    void slotSetHighlighterTool();
    void slotSetRectangleTool();
    void slotSetFilledRectangleTool();
    void slotSetBlurRectangleTool();
    void slotSetOvalTool();
    void slotSetFilledOvalTool();
    void slotSetLineTool();
    void slotSetArrowTool();
    void slotSetTextTool();
    void slotChanged();
    void slotNewScreenShot();
    void slotQuit();

private:
    // The question about unsaved changes; the button the user pressed.
    int askToSave();

    ImageNoteWorkArea* m_workArea = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QFrame* m_toolPanel = nullptr;
    NoteEditDragPreview* m_dragPreview = nullptr;
};

} // namespace QMWidgets
