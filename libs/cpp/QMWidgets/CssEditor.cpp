/*
 * Wires a text editor for style sheets to menus and a tool bar, and pushes its text into the
 * running application. Loading and saving go straight from the actions to the document, which
 * reports its file name back through a signal that becomes the window title. Applying, clearing
 * and labelling tool tips are done here because they reach beyond the document to the whole
 * application.
 */
#include "CssEditor.h"

#include "App.h"
#include "CssDoc.h"
#include "WindowFit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

namespace QMWidgets {

namespace {

// A QPushButton named okButton with the tip "Save" ends up with three lines: QPushButton,
// okButton, Save. Unnamed widgets keep their tip unchanged.
void prefixToolTip(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        return;
    widget->setToolTip(QString::fromLatin1(widget->metaObject()->className()) + "\n" + widget->objectName()
                       + "\n" + widget->toolTip());
}

} // namespace

CssEditor::CssEditor(QWidget* parent)
    : QMainWindow(parent)
{
    WindowFit::keepOnScreen(this);
    QMenu* fileMenu = new QMenu("&File", this);
    QMenu* helpMenu = new QMenu("&Help", this);
    // Created without a parent; setCentralWidget below hands ownership to the window.
    m_doc = new CssDoc;

    QAction* open = fileMenu->addAction("&Open...", m_doc, &CssDoc::slotLoad, QKeySequence("CTRL+O"));
    QAction* save = fileMenu->addAction("&Save", m_doc, &CssDoc::slotSave, QKeySequence("CTRL+S"));
    QAction* setInfo = fileMenu->addAction("&SetInfo", this, &CssEditor::slotApplyToolTipsInfo,
                                           QKeySequence("CTRL+I"));
    QAction* apply = fileMenu->addAction("&Apply", this, &CssEditor::slotApply, QKeySequence("CTRL+A"));
    fileMenu->addAction("S&ave As...", m_doc, &CssDoc::slotSaveAs);

    helpMenu->addAction("&About", this, &CssEditor::slotAbout, QKeySequence(Qt::Key_F1));
    QAction* reset = helpMenu->addAction("&Reset", this, &CssEditor::slotReset, QKeySequence(Qt::Key_R));

    menuBar()->addMenu(fileMenu);
    menuBar()->addMenu(helpMenu);

    QToolBar* toolBar = new QToolBar("Operations", this);
    addToolBar(Qt::TopToolBarArea, toolBar);
    toolBar->addAction(open);
    toolBar->addAction(save);
    toolBar->addAction(apply);
    toolBar->addAction(reset);
    toolBar->addAction(setInfo);

    setCentralWidget(m_doc);
    connect(m_doc, &CssDoc::changeWindowTitle, this, &CssEditor::slotChangeWindowTitle);

    statusBar()->showMessage("Ready", 2000);
}

void CssEditor::slotApply()
{
    // The sheet replaces the previous one rather than adding to it. The editor's own look is set
    // again afterwards, so the order matters.
    qApp->setStyleSheet(m_doc->toPlainText());
    m_doc->applyLook();
}

void CssEditor::slotAbout()
{
    QMessageBox::about(this, "About", "CSS Style Editor");
}

void CssEditor::slotReset()
{
    // Only the application's sheet is cleared. The text stays in the editor and can be applied
    // again.
    qApp->setStyleSheet(QString());
}

void CssEditor::slotChangeWindowTitle(QString str)
{
    setWindowTitle(str);
}

void CssEditor::slotApplyToolTipsInfo()
{
    // Hidden windows are in this list too, so their tips are labelled before they are next shown.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        prefixToolTip(window);
        // The search is recursive and so reaches widgets nested inside other widgets, not just
        // direct children.
        const QList<QWidget*> children = window->findChildren<QWidget*>();
        for (QWidget* child : children) {
            // The editor's own text stays free of the labels.
            if (child == m_doc || App::isChildOf(child, m_doc))
                continue;
            prefixToolTip(child);
        }
    }
}

} // namespace QMWidgets
