// FileDialog: the dialog each helper runs on a parent (mode, caption,
// folder, filters, options), what an accepted or rejected dialog returns,
// and the selected-filter string, which the helpers leave alone.

#include "ModalDriver.h"

#include <QMWidgets/FileDialog.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using QMWidgets::FileDialog;

Q_DECLARE_METATYPE(QFileDialog::FileMode)
Q_DECLARE_METATYPE(QFileDialog::AcceptMode)

namespace {

const QString Filters = "Text (*.txt);;Images (*.png)";

// Runs one helper by name; a single-file result becomes a list of one (or
// none when it is empty), so that every helper is checked alike.
QStringList run(const QString& helper, QWidget* parent, const QString& caption, const QString& dir,
                QString* selectedFilter = nullptr, QFileDialog::Options options = QFileDialog::Options())
{
    if (helper == "open-many")
        return FileDialog::getOpenFileNames(parent, caption, dir, Filters, selectedFilter, options);
    const QString file = helper == "open"
        ? FileDialog::getOpenFileName(parent, caption, dir, Filters, selectedFilter, options)
        : FileDialog::getSaveFileName(parent, caption, dir, Filters, selectedFilter, options);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

// Answers the next file dialog with `answer`; a dialog of another kind is
// closed, and the test then fails on what it expected.
void answerFileDialog(std::function<void(QFileDialog*)> answer)
{
    whenModal([answer](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog)
            answer(dialog);
        else
            modal->close();
    });
}

// Types names into the dialog, as a person choosing several files does.
// The dialog would select typed names in its list (once it has read the
// folder) and rewrite the text from that selection; the text is set without
// that echo so the answer does not depend on how far the reading got.
void typeNames(QFileDialog* dialog, const QString& names)
{
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* list = dialog->findChild<QAbstractItemView*>("listView");
    QVERIFY(edit && list);
    list->selectionModel()->clearSelection();
    const QSignalBlocker quiet(edit);
    edit->setText(names);
}

} // namespace

class tst_FileDialog : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QWidget m_parent;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char* name : {"a.txt", "b.txt", "c.png"}) {
            QFile file(m_dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_parent.show();
    }

    void dialogOnParent_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QFileDialog::FileMode>("fileMode");
        QTest::addColumn<QFileDialog::AcceptMode>("acceptMode");
        QTest::newRow("open") << "open" << QFileDialog::ExistingFile << QFileDialog::AcceptOpen;
        QTest::newRow("save") << "save" << QFileDialog::AnyFile << QFileDialog::AcceptSave;
        QTest::newRow("open-many") << "open-many" << QFileDialog::ExistingFiles << QFileDialog::AcceptOpen;
    }

    void dialogOnParent()
    {
        QFETCH(QString, helper);
        QFETCH(QFileDialog::FileMode, fileMode);
        QFETCH(QFileDialog::AcceptMode, acceptMode);
        QPointer<QFileDialog> seen;
        QFileDialog::FileMode seenFileMode = QFileDialog::Directory;
        QFileDialog::AcceptMode seenAcceptMode = QFileDialog::AcceptMode(-1);
        QString caption;
        QStringList filters;
        QString folder;
        QWidget* parent = nullptr;
        bool readOnly = false;
        answerFileDialog([&](QFileDialog* dialog) {
            seen = dialog;
            seenFileMode = dialog->fileMode();
            seenAcceptMode = dialog->acceptMode();
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            parent = dialog->parentWidget();
            readOnly = dialog->testOption(QFileDialog::ReadOnly);
            dialog->reject();
        });
        const QStringList result = run(helper, &m_parent, "Pick a chord sheet", m_dir.path(), nullptr,
                                       QFileDialog::ReadOnly);
        QCOMPARE(result, QStringList());
        QCOMPARE(seenFileMode, fileMode);
        QCOMPARE(seenAcceptMode, acceptMode);
        QCOMPARE(caption, QString("Pick a chord sheet"));
        QCOMPARE(filters, (QStringList{"Text (*.txt)", "Images (*.png)"}));
        QCOMPARE(folder, QDir(m_dir.path()).absolutePath());
        QCOMPARE(parent, &m_parent);
        QVERIFY(readOnly);
        // The dialog lives only for the call.
        QVERIFY(seen.isNull());
    }

    void acceptedChoice_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("open") << "open" << "b.txt" << QStringList{"b.txt"};
        QTest::newRow("save under a new name") << "save" << "new.txt" << QStringList{"new.txt"};
        QTest::newRow("open two") << "open-many" << "\"a.txt\" \"c.png\"" << QStringList{"a.txt", "c.png"};
    }

    void acceptedChoice()
    {
        QFETCH(QString, helper);
        QFETCH(QString, typed);
        QFETCH(QStringList, chosen);
        answerFileDialog([typed](QFileDialog* dialog) {
            typeNames(dialog, typed);
            static_cast<QDialog*>(dialog)->accept();
        });
        QStringList expected;
        for (const QString& name : chosen)
            expected << QDir(m_dir.path()).absoluteFilePath(name);
        QStringList result = run(helper, &m_parent, "Choose", m_dir.path());
        result.sort();
        QCOMPARE(result, expected);
    }

    void acceptedWithoutSelection_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::newRow("open") << "open";
        QTest::newRow("open-many") << "open-many";
    }

    // Accepted with nothing selected (as a dialog closed by its host
    // might be): the helpers return nothing rather than a folder.
    void acceptedWithoutSelection()
    {
        QFETCH(QString, helper);
        answerFileDialog([](QFileDialog* dialog) { dialog->QDialog::accept(); });
        QCOMPARE(run(helper, &m_parent, "Choose", m_dir.path()), QStringList());
    }

    void selectedFilterUntouched_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("typed");
        QTest::newRow("open") << "open" << "c.png";
        QTest::newRow("save") << "save" << "d.png";
        QTest::newRow("open-many") << "open-many" << "\"c.png\"";
    }

    void selectedFilterUntouched()
    {
        QFETCH(QString, helper);
        QFETCH(QString, typed);
        QString selectedFilter = "Text (*.txt)";
        answerFileDialog([typed](QFileDialog* dialog) {
            dialog->selectNameFilter("Images (*.png)");
            typeNames(dialog, typed);
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(run(helper, &m_parent, "Choose", m_dir.path(), &selectedFilter).size(), 1);
        QCOMPARE(selectedFilter, QString("Text (*.txt)"));
    }

    // Without a parent Qt's own helper runs, and it reports the filter the
    // person chose.
    void withoutParentQtReportsFilter()
    {
        QString selectedFilter = "Text (*.txt)";
        answerFileDialog([](QFileDialog* dialog) {
            dialog->selectNameFilter("Images (*.png)");
            typeNames(dialog, "c.png");
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(run("open", nullptr, "Choose", m_dir.path(), &selectedFilter),
                 QStringList{QDir(m_dir.path()).absoluteFilePath("c.png")});
        QCOMPARE(selectedFilter, QString("Images (*.png)"));
    }
};

QTEST_MAIN(tst_FileDialog)
#include "tst_FileDialog.moc"
