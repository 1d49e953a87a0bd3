#pragma once

#include <QFrame>
#include <QModelIndex>
#include <QString>

class QDirModel;
class QTreeView;

namespace QMWidgets {

// The file system's folders as a tree of names. A clicked folder is
// reported with showContent; showItem would report a file, which the tree
// does not list.
class DirView : public QFrame
{
    Q_OBJECT
public:
    explicit DirView(QWidget* parent = nullptr);

signals:
    void showContent(QString);
    void showItem(QString);

protected slots:
    void slotTreeViewClicked(QModelIndex index);

protected:
    void resizeEvent(QResizeEvent* event) override;

    // QDirModel lists a folder at once, on the calling thread; the program
    // starts no threads, which its successor would. Owned by the frame.
    QDirModel* dirModel;
    QTreeView* treeView;
};

} // namespace QMWidgets
