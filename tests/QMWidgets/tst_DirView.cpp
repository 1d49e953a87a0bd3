/*
 * Checks a folder view through the tree and the directory model inside it, working on temporary
 * folders. A click on a folder's name has to come out as showContent with its path, while files,
 * other columns and invalid indexes report nothing. The model is asked directly which rows it
 * offers, and the tree which columns it shows and what size it takes. The last test checks that
 * the model is destroyed along with the view.
 */
#include <QMWidgets/DirView.h>

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// QDirModel is marked deprecated, and its uses below would warn as well as the include, so the
// warning stays off until the matching pop after the last test.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QDirModel>

using QMWidgets::DirView;

class tst_DirView : public QObject
{
    Q_OBJECT
private slots:
    void clickReportsFolderOrFile();
    void treeListsFoldersOnly();
    void showsNamesOnlyAtItsSize();
    void modelGoesWithTheView();
};

void tst_DirView::clickReportsFolderOrFile()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("songs");
    QFile file(dir.filePath("cover.png"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    DirView view;
    auto* tree = view.findChild<QTreeView*>();
    auto* model = qobject_cast<QDirModel*>(tree->model());
    QVERIFY(model);
    QSignalSpy content(&view, &DirView::showContent);
    QSignalSpy item(&view, &DirView::showItem);

    // The signal is sent by hand, which needs neither a shown window nor a mouse position. Three
    // more follow, so the count of 1 below also proves that those were ignored.
    emit tree->clicked(model->index(dir.filePath("songs")));
    // The file has no place in the tree; another column of a valid row, and
    // no row at all: nothing.
    emit tree->clicked(model->index(dir.filePath("cover.png")));
    emit tree->clicked(model->index(dir.filePath("songs"), 1));
    emit tree->clicked(QModelIndex());

    QCOMPARE(content.count(), 1);
    // Comparing as QFileInfo asks whether both paths mean the same folder, however each is
    // spelled.
    QCOMPARE(QFileInfo(content.at(0).at(0).toString()), QFileInfo(dir.filePath("songs")));
    QCOMPARE(item.count(), 0);
}

// The tree is for finding folders: their files are the icon view's, and
// listed here they bury the folders.
void tst_DirView::treeListsFoldersOnly()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("songs/old"));
    QVERIFY(QDir(dir.path()).mkdir("tunes.2024"));
    for (const char* name : {"cover.png", "notes.txt", "nodot"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A link to a file must be left out like the file itself.
    QVERIFY(QFile::link(dir.filePath("cover.png"), dir.filePath("link.png")));

    DirView view;
    auto* model = qobject_cast<QDirModel*>(view.findChild<QTreeView*>()->model());
    const QModelIndex folder = model->index(dir.path());
    // An invalid index would stand for the model's root, and the loop would then list the wrong
    // level.
    QVERIFY(folder.isValid());
    QSet<QString> names;
    for (int row = 0; row < model->rowCount(folder); ++row)
        names << model->index(row, 0, folder).data().toString();
    QCOMPARE(names, (QSet<QString>{"songs", "tunes.2024"}));
    const QModelIndex songs = model->index(dir.filePath("songs"));
    // The one row is "old", so subfolders are still offered below the first level.
    QCOMPARE(model->rowCount(songs), 1);
}

void tst_DirView::showsNamesOnlyAtItsSize()
{
    DirView view;
    auto* tree = view.findChild<QTreeView*>();
    QCOMPARE(view.minimumSize(), QSize(180, 100));
    for (int column = 1; column <= 3; ++column)
        QVERIFY(tree->isColumnHidden(column));
    QVERIFY(!tree->isColumnHidden(0));
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(tree->size(), QSize(300, 200));
}

void tst_DirView::modelGoesWithTheView()
{
    // QPointer turns null when its object is destroyed, so it can be checked after the view has
    // gone.
    QPointer<QAbstractItemModel> model;
    {
        DirView view;
        model = view.findChild<QTreeView*>()->model();
        QVERIFY(model);
    }
    QVERIFY(!model);
}

QT_WARNING_POP

QTEST_MAIN(tst_DirView)
#include "tst_DirView.moc"
