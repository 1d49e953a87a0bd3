#include "DirView.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTreeView>

// QDirModel is deprecated in favour of a model that lists on a thread of its
// own; the synchronous listing is what this view wants, so the warning is
// silenced here alone.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QDirModel>

namespace QMWidgets {

DirView::DirView(QWidget* parent)
    : QFrame(parent)
{
    setMinimumSize(180, 100);
    dirModel = new QDirModel(this);
    // A tree of folders: the pictures in a folder are the icon view's to
    // show, and a tree that also lists every file buries the folders.
    dirModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    treeView = new QTreeView(this);
    treeView->setModel(dirModel);
    treeView->setWindowTitle(tr("Dir View"));
    // Name only: size, type and date are hidden.
    treeView->hideColumn(1);
    treeView->hideColumn(2);
    treeView->hideColumn(3);
    connect(treeView, &QTreeView::clicked, this, &DirView::slotTreeViewClicked);
}

void DirView::slotTreeViewClicked(QModelIndex index)
{
    if (index.row() == -1 || index.column() != 0)
        return;
    const QString path = dirModel->filePath(index);
    if (QFileInfo(path).isDir())
        emit showContent(path);
    else
        emit showItem(path);
}

void DirView::resizeEvent(QResizeEvent* event)
{
    // The tree has no layout: it is kept at the frame's size here.
    treeView->resize(event->size());
    treeView->header()->resizeSection(0, event->size().width());
    QWidget::resizeEvent(event);
}

} // namespace QMWidgets

QT_WARNING_POP
