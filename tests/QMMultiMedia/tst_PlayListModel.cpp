/*
 * Checks the play list model through its public interface, with small WAV files of known length
 * written to a temporary directory. initTestCase() makes the two files that the later cases share
 * and none of them changes; each case then builds a model of its own. Names, paths and durations
 * are read back through the model's data roles, and signal spies count the resets and changes a
 * view would be told of.
 */
#include "AppTestMain.h"
#include "TestWav.h"

#include <QMMultiMedia/PlayListModel.h>

#include <QElapsedTimer>

using QMMultiMedia::PlayListModel;

class tst_PlayListModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void realDurations();
    void unreadableFilesDoNotHoldTheListUp();
    void roles();
    void header_data();
    void header();
    void editing();
    void setFolderAndAppend();

private:
    QTemporaryDir m_dir;
    QString m_short;
    QString m_long;
};

void tst_PlayListModel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_short = m_dir.filePath("short.wav");
    m_long = m_dir.filePath("long one.wav");
    // Lengths in milliseconds, chosen off the whole second: 1500 must read as 1 s, where rounding
    // would give 2, and 3200 as 3 s.
    QVERIFY(writeTestWav(m_short, 1500));
    QVERIFY(writeTestWav(m_long, 3200));
}

void tst_PlayListModel::realDurations()
{
    PlayListModel model;
    QSignalSpy reset(&model, SIGNAL(modelReset()));
    // The whole list comes in with one reset. The durations are read right after the call, with no
    // event loop run in between, so they must be known when setFiles() returns.
    model.setFiles({ m_long, m_short });
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 2);
    const int durationRole = Qt::UserRole + 4;
    QCOMPARE(model.index(0).data(durationRole).toTime(), QTime(0, 0, 3));
    QCOMPARE(model.index(1).data(durationRole).toTime(), QTime(0, 0, 1));
    QCOMPARE(model.trackDuration(m_short), QTime(0, 0, 1));
}

// A file that is missing or holds no sound keeps its row with a zero duration. The good file comes
// last, to show that the two before it do not stop its own from being read.
void tst_PlayListModel::unreadableFilesDoNotHoldTheListUp()
{
    QFile broken(m_dir.filePath("broken.mp3"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(2000, 'x'));
    broken.close();

    PlayListModel model;
    QElapsedTimer clock;
    clock.start();
    model.setFiles({ m_dir.filePath("missing.wav"), broken.fileName(), m_short });
    // The limit covers all three files together, so waiting long on each bad one would break it.
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(model.rowCount(), 3);
    // QTime(0, 0, 0) is a valid time and differs from a null QTime(), so the role must give a real
    // zero.
    QCOMPARE(model.index(0).data(Qt::UserRole + 4).toTime(), QTime(0, 0, 0));
    QCOMPARE(model.index(1).data(Qt::UserRole + 4).toTime(), QTime(0, 0, 0));
    QCOMPARE(model.index(2).data(Qt::UserRole + 4).toTime(), QTime(0, 0, 1));
}

void tst_PlayListModel::roles()
{
    PlayListModel model;
    model.setFiles({ m_long });
    const QModelIndex row = model.index(0);
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QString("long one.wav"));
    QCOMPARE(row.data(Qt::EditRole).toString(), QString("long one.wav"));
    QCOMPARE(row.data(Qt::UserRole + 1).toDateTime(), QFileInfo(m_long).lastModified());
    QCOMPARE(row.data(Qt::UserRole + 3).toString(), m_long);
    QVERIFY(!row.data(Qt::UserRole + 2).isValid());
    QVERIFY(!row.data(Qt::DecorationRole).isValid());
    QVERIFY(!model.index(1).data().isValid());
    // An invalid index answers data() by itself without reaching a model, so the model is asked
    // directly here.
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(model.flags(row) & Qt::ItemIsEditable);
    QVERIFY(model.flags(row) & Qt::ItemIsSelectable);
    QVERIFY(!(model.flags(QModelIndex()) & Qt::ItemIsEditable));
}

void tst_PlayListModel::header_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("horizontal") << 0 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant("Number");
    // The vertical header shows the section number as it is, not one higher, even though this
    // model has no rows.
    QTest::newRow("vertical") << 4 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant("4");
    QTest::newRow("other role") << 0 << int(Qt::Horizontal) << int(Qt::ToolTipRole) << QVariant();
}

void tst_PlayListModel::header()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    PlayListModel model;
    QCOMPARE(model.headerData(section, Qt::Orientation(orientation), role), value);
}

void tst_PlayListModel::editing()
{
    PlayListModel model;
    model.setFiles({ m_short, m_long });
    // Made after setFiles(), so that it counts only what the edits below emit.
    QSignalSpy changed(&model, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)));
    const QModelIndex row = model.index(1);

    // Only EditRole on a valid index may change a row; a refused edit must leave the path alone
    // and emit nothing.
    QVERIFY(!model.setData(row, "/elsewhere/x.wav", Qt::DisplayRole));
    QVERIFY(!model.setData(QModelIndex(), "/elsewhere/x.wav", Qt::EditRole));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(row.data(Qt::UserRole + 3).toString(), m_long);

    QVERIFY(model.setData(row, "/elsewhere/x.wav", Qt::EditRole));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), row);
    QCOMPARE(row.data().toString(), QString("x.wav"));
    QCOMPARE(row.data(Qt::UserRole + 3).toString(), QString("/elsewhere/x.wav"));
    // The edit replaces the path but keeps the duration measured from the old file, 3200 ms.
    QCOMPARE(row.data(Qt::UserRole + 4).toTime(), QTime(0, 0, 3));

    // A value that is not a string is accepted and kept as its text.
    QVERIFY(model.setData(row, 42, Qt::EditRole));
    QCOMPARE(row.data(Qt::UserRole + 3).toString(), QString("42"));
}

void tst_PlayListModel::setFolderAndAppend()
{
    QTemporaryDir folder;
    // b.wav is written before a.wav, so finding a.wav first shows the order goes by name and not
    // by creation. The empty a.txt must be left out by the filter.
    QVERIFY(writeTestWav(folder.filePath("b.wav"), 1100));
    QVERIFY(writeTestWav(folder.filePath("a.wav"), 2100));
    QFile(folder.filePath("a.txt")).open(QIODevice::WriteOnly);

    PlayListModel model;
    model.setFolder(QDir(folder.path()), { "*.wav" });
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0).data(Qt::UserRole + 3).toString(), QFileInfo(folder.filePath("a.wav")).absoluteFilePath());
    QCOMPARE(model.index(0).data(Qt::UserRole + 4).toTime(), QTime(0, 0, 2));
    QCOMPARE(model.index(1).data(Qt::UserRole + 4).toTime(), QTime(0, 0, 1));

    QSignalSpy reset(&model, SIGNAL(modelReset()));
    // Appending nothing must not reset the model, as a reset makes views drop their selection and
    // current row.
    model.appendFiles({});
    QCOMPARE(reset.count(), 0);
    model.appendFiles({ m_long });
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    // The added file goes to the end and is not sorted in among the folder's files.
    QCOMPARE(model.index(2).data().toString(), QString("long one.wav"));
    QCOMPARE(model.index(2).data(Qt::UserRole + 4).toTime(), QTime(0, 0, 3));
}

STRUMVALE_APP_TEST_MAIN(tst_PlayListModel)
#include "tst_PlayListModel.moc"
