// SettingsDialog: tabs in registration order, Apply and export in name
// order, the export file's exact text and name, import into the pages
// without applying, and pages that outlive the dialogs showing them.

#include "AppTestMain.h"
#include "FullDevice.h"
#include "ModalDriver.h"

#include <QMWidgets/SettingsDialog.h>
#include <QMWidgets/SettingsWidget.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <limits>
#include <memory>
#include <sys/stat.h>

using QMWidgets::App;
using QMWidgets::SettingsDialog;
using QMWidgets::SettingsWidget;

namespace {

QStringList g_log;

// A page with one attribute "v" and optional text; it logs what reaches it.
class Page : public SettingsWidget
{
public:
    Page(const QString& tag, const QString& value)
        : m_tag(tag), value(value) {}
    void loadSettings(const QDomNode& node) override
    {
        const QDomElement element = node.toElement();
        value = element.attribute("v");
        text = element.text();
        g_log << "load " + m_tag + "=" + value;
    }
    QDomElement saveSettings(QDomDocument& document) override
    {
        QDomElement element = document.createElement(m_tag);
        element.setAttribute("v", value);
        if (!text.isEmpty())
            element.appendChild(document.createTextNode(text));
        return element;
    }
    QString settingsName() override { return m_tag; }
    void slotApply() override { g_log << "apply " + m_tag; }

    QString m_tag;
    QString value;
    QString text;
};

void clearRegistry()
{
    SettingsDialog::settingsWidgets.clear();
    SettingsDialog::settingsNames.clear();
    g_log.clear();
}

// Types `name` into a file dialog and accepts it.
void answerFileDialog(QWidget* modal, const QString& name)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) {
        modal->close();
        return;
    }
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* list = dialog->findChild<QAbstractItemView*>("listView");
    if (list)
        list->selectionModel()->clearSelection();
    if (edit) {
        const QSignalBlocker quiet(edit);
        edit->setText(name);
    }
    static_cast<QDialog*>(dialog)->accept();
}

// Answers the next file dialog with `name` (typed, then accepted).
void chooseFile(const QString& name)
{
    whenModal([name](QWidget* modal) { answerFileDialog(modal, name); });
}

// Answers the next file dialog with `name`, then closes the message box
// that follows, keeping its text and how long after the file was chosen it
// came.
void chooseFileThenNote(const QString& name, QString* told, qint64* waited = nullptr)
{
    whenModal([name, told, waited](QWidget* fileDialog) {
        auto clock = std::make_shared<QElapsedTimer>();
        answerFileDialog(fileDialog, name);
        clock->start();
        whenModal([told, waited, clock](QWidget* box) {
            if (waited)
                *waited = clock->elapsed();
            for (QLabel* label : box->findChildren<QLabel*>())
                *told += label->text();
            box->close();
        }, fileDialog);
    });
}

// A document of `depth` elements, each inside the one before.
QByteArray nested(int depth)
{
    return "<Settings>" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + "</Settings>";
}

// One entity of `length` characters, used `uses` times.
QByteArray entityBomb(int length, int uses)
{
    return "<!DOCTYPE Settings [<!ENTITY e \"" + QByteArray(length, 'x') + "\">]><Settings><A v=\""
           + QByteArray("&e;").repeated(uses) + "\"/></Settings>";
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList tabLabels(SettingsDialog& dialog)
{
    auto* tabs = dialog.findChild<QTabWidget*>();
    QStringList labels;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        labels << tabs->tabText(i);
    return labels;
}

} // namespace

class tst_SettingsDialog : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString exportTo(SettingsDialog& dialog, const QString& name)
    {
        chooseFile(name);
        QMetaObject::invokeMethod(&dialog, "slotSaveSettings");
        return m_dir->filePath(name);
    }

private slots:
    void init()
    {
        clearRegistry();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        App::instance()->setLastSaveFolderFromFile(m_dir->filePath("x"));
        App::instance()->setLastOpenFolderFromFile(m_dir->filePath("x"));
    }
    void cleanup() { clearRegistry(); }

    void tabsFollowRegistrationExportFollowsNames()
    {
        Page b("B", "2"), a("A", "1");
        SettingsDialog::registerSettingsWidget("B", &b);
        SettingsDialog::registerSettingsWidget("A", &a);
        SettingsDialog dialog;
        dialog.show();
        QCOMPARE(tabLabels(dialog), (QStringList{"B", "A"}));
        QVERIFY(dialog.findChild<QPushButton*>("StorageBrowserSS"));
        QVERIFY(dialog.findChild<QPushButton*>("StorageBrowserLS"));
        const QString path = exportTo(dialog, "out.ovsettings");
        QCOMPARE(readAll(path), QByteArray("<Settings>\n <A v=\"1\"/>\n <B v=\"2\"/>\n</Settings>\n"));
        dialog.hide();
    }

    void emptyRegistryExportsEmptyRoot()
    {
        SettingsDialog dialog;
        dialog.show();
        QCOMPARE(tabLabels(dialog), QStringList());
        QMetaObject::invokeMethod(&dialog, "slotApply");
        QCOMPARE(g_log, QStringList());
        QCOMPARE(readAll(exportTo(dialog, "empty.ovsettings")), QByteArray("<Settings/>\n"));
    }

    // Under the C locale a locale-encoded writer turns these into "?".
    void textOutsideAsciiRoundTrips()
    {
        const QString value = QString::fromUtf8("Grüße ж");
        Page a("A", value);
        a.text = value;
        SettingsDialog::registerSettingsWidget("A", &a);
        SettingsDialog dialog;
        const QString path = exportTo(dialog, "u.ovsettings");
        const QByteArray written = readAll(path);
        QVERIFY(written.contains(value.toUtf8()));
        a.value.clear();
        a.text.clear();
        chooseFile("u.ovsettings");
        QMetaObject::invokeMethod(&dialog, "slotLoadSettings");
        QCOMPARE(a.value, value);
        QCOMPARE(a.text, value);
        QCOMPARE(readAll(exportTo(dialog, "v.ovsettings")), written);
    }

    void extensionAppended_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("none") << "out" << "out.ovsettings";
        QTest::newRow("own") << "mine.ovsettings" << "mine.ovsettings";
        QTest::newRow("capitals") << "OUT.OVSETTINGS" << "OUT.OVSETTINGS.ovsettings";
        QTest::newRow("other") << "x.txt" << "x.txt.ovsettings";
    }

    void extensionAppended()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        SettingsDialog dialog;
        exportTo(dialog, typed);
        QCOMPARE(readAll(m_dir->filePath(written)), QByteArray("<Settings/>\n"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{written});
    }

    // The file to write is an existing folder, so nothing can be written
    // even as root; the folder of the chosen name is recorded all the same.
    void failedExportRecordsFolder()
    {
        QDir(m_dir->path()).mkpath("sub/taken.ovsettings");
        SettingsDialog dialog;
        QString told;
        chooseFileThenNote(m_dir->filePath("sub/taken"), &told);
        QMetaObject::invokeMethod(&dialog, "slotSaveSettings");
        QCOMPARE(App::instance()->lastSaveFolder(), m_dir->filePath("sub"));
        QVERIFY(QFileInfo(m_dir->filePath("sub/taken.ovsettings")).isDir());
        QCOMPARE(told, QString("The settings could not be saved: a folder has that name."));
    }

    // On a full disk the export fails as a whole: the earlier export keeps
    // its bytes and the user is told why.
    void exportOnFullDeviceKeepsEarlierFile_data()
    {
        QTest::addColumn<int>("room");
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("the end does not fit") << 20;
    }
    void exportOnFullDeviceKeepsEarlierFile()
    {
        QFETCH(int, room);
        Page a("A", QString(200, 'v'));
        SettingsDialog::registerSettingsWidget("A", &a);
        const QString path = m_dir->filePath("kept.ovsettings");
        const QByteArray earlier = "<Settings>\n <A v=\"earlier\"/>\n</Settings>\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        SettingsDialog dialog;
        QString told;
        // Typed without the extension, which the export adds, so that the
        // file dialog does not ask whether to replace the file.
        chooseFileThenNote(m_dir->filePath("kept"), &told);
        {
            FullDevice full(rlim_t(room + 0));
            QMetaObject::invokeMethod(&dialog, "slotSaveSettings");
        }
        QCOMPARE(readAll(path), earlier);
        QCOMPARE(told, QString("The settings could not be saved: the file would be larger than allowed."));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.ovsettings"});
    }

    void importMatchesTagsWithoutApplying()
    {
        Page a("A", "0"), b("B", "0");
        QWidget plain;
        SettingsDialog::registerSettingsWidget("B", &b);
        SettingsDialog::registerSettingsWidget("A", &a);
        SettingsDialog::registerSettingsWidget("Plain", &plain);
        QFile file(m_dir->filePath("in.ovsettings"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<Other>text<!-- note --><B v=\"5\"/>more<Z v=\"9\"/><A v=\"7\"/><b v=\"8\"/><B v=\"6\"/></Other>");
        file.close();
        SettingsDialog dialog;
        chooseFile("in.ovsettings");
        QMetaObject::invokeMethod(&dialog, "slotLoadSettings");
        QCOMPARE(g_log, (QStringList{"load B=5", "load A=7", "load B=6"}));
        QCOMPARE(App::instance()->lastOpenFolder(), m_dir->path());
    }

    void brokenImportLoadsNothing()
    {
        Page a("A", "0");
        SettingsDialog::registerSettingsWidget("A", &a);
        QFile file(m_dir->filePath("bad.ovsettings"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<Settings><A v=\"1\"/>");
        file.close();
        SettingsDialog dialog;
        QString told;
        chooseFileThenNote("bad.ovsettings", &told);
        QMetaObject::invokeMethod(&dialog, "slotLoadSettings");
        QCOMPARE(g_log, QStringList());
        QVERIFY2(told.startsWith("The settings could not be loaded: it is not a settings file (line 1: "),
                 qPrintable(told));
    }

    // Files no export makes, each refused with its reason before anything
    // is built from it, and soon: building them took minutes and gigabytes,
    // or more stack than there is.
    void hostileImportRefusedQuickly_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("50000 nested elements") << nested(50000) << "its elements are nested more than 256 deep";
        QTest::newRow("nested one too deep") << nested(256) << "its elements are nested more than 256 deep";
        QTest::newRow("entity of 50000 used 50000 times")
            << entityBomb(50000, 50000) << "its entities expand to more than 4194304 characters";
        QTest::newRow("entities within entities")
            << QByteArray("<!DOCTYPE S [<!ENTITY a \"xxxxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                          "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
                          "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]><S><A v=\"&g;\"/></S>")
            << "its entities expand to more than 4194304 characters";
        QTest::newRow("entity refers to itself")
            << QByteArray("<!DOCTYPE S [<!ENTITY a \"x&a;\">]><S><A v=\"&a;\"/></S>")
            << "its entities expand to more than 4194304 characters";
        QTest::newRow("larger than 4 MB")
            << "<Settings><A v=\"" + QByteArray(5 * 1024 * 1024, 'x') + "\"/></Settings>" << "it is larger than 4.0 MB";
    }
    void hostileImportRefusedQuickly()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        Page a("A", "0");
        SettingsDialog::registerSettingsWidget("A", &a);
        {
            QFile file(m_dir->filePath("hostile.ovsettings"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        SettingsDialog dialog;
        QString told;
        qint64 waited = -1;
        chooseFileThenNote("hostile.ovsettings", &told, &waited);
        QMetaObject::invokeMethod(&dialog, "slotLoadSettings");
        QCOMPARE(told, "The settings could not be loaded: " + reason + ".");
        QCOMPARE(g_log, QStringList());
        // The message box is looked for every 10 ms.
        qInfo("Refused after %lld ms", waited);
        QVERIFY2(waited >= 0 && waited < 1000, qPrintable(QString::number(waited)));
    }

    // A named pipe chosen as the file would hold the window until something
    // wrote to it: it is refused as readily as a file that does not parse,
    // and timers go on meanwhile. The window's longest stall is compared
    // with that file's in the same run, each the least of the imports so
    // far. Beside a heavy load one import in three may stall for half a
    // second whatever it reads, so the two are tried again, up to six
    // times, until the pipe's least stall is within bounds; a pipe that
    // waits for a writer stalls every time.
    void namedPipeImportKeepsWindowAnswering()
    {
        Page a("A", "0");
        SettingsDialog::registerSettingsWidget("A", &a);
        const QString pipe = m_dir->filePath("pipe.ovsettings");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString broken = m_dir->filePath("broken.ovsettings");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<Settings><A v=\"1\"");
        file.close();
        SettingsDialog dialog;
        const auto longestStall = [&dialog](const QString& path, QString* told) {
            chooseFileThenNote(path, told);
            return longestStallDuring([&dialog] { QMetaObject::invokeMethod(&dialog, "slotLoadSettings"); });
        };
        qint64 pipeStall = std::numeric_limits<qint64>::max();
        qint64 fileStall = std::numeric_limits<qint64>::max();
        const auto withinBounds = [&] { return pipeStall < 2 * fileStall + 200; };
        for (int i = 0; i < 6 && (i == 0 || !withinBounds()); ++i) {
            QString told;
            pipeStall = qMin(pipeStall, longestStall(pipe, &told));
            QCOMPARE(told, QString("The settings could not be loaded: it is not a regular file."));
            told.clear();
            fileStall = qMin(fileStall, longestStall(broken, &told));
            QVERIFY2(told.startsWith("The settings could not be loaded: "), qPrintable(told));
        }
        QCOMPARE(g_log, QStringList());
        QCOMPARE(a.value, QString("0"));
        QVERIFY2(withinBounds(),
                 qPrintable(QString("pipe %1 ms, a file that does not parse %2 ms").arg(pipeStall).arg(fileStall)));
    }

    // A file that does not parse loads nothing, yet its folder is where the
    // next import starts.
    void failedImportRecordsFolder()
    {
        Page a("A", "0");
        SettingsDialog::registerSettingsWidget("A", &a);
        QVERIFY(QDir(m_dir->path()).mkpath("sub"));
        QFile file(m_dir->filePath("sub/cut.ovsettings"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<Settings><A v=\"1\"");
        file.close();
        SettingsDialog dialog;
        QString told;
        chooseFileThenNote(m_dir->filePath("sub/cut.ovsettings"), &told);
        QMetaObject::invokeMethod(&dialog, "slotLoadSettings");
        QCOMPARE(g_log, QStringList());
        QVERIFY2(told.startsWith("The settings could not be loaded: "), qPrintable(told));
        QCOMPARE(a.value, QString("0"));
        QCOMPARE(App::instance()->lastOpenFolder(), m_dir->filePath("sub"));
    }

    // Cancel undoes nothing: the imported values stay in the pages, and
    // take effect only at a later Apply.
    void importThenCancelKeepsValuesUnapplied()
    {
        Page a("A", "0");
        SettingsDialog::registerSettingsWidget("A", &a);
        QFile file(m_dir->filePath("in.ovsettings"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<Settings><A v=\"4\"/></Settings>");
        file.close();
        SettingsDialog dialog;
        dialog.show();
        dialog.setResult(-1);
        chooseFile("in.ovsettings");
        QMetaObject::invokeMethod(&dialog, "slotLoadSettings");
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "&Cancel")
                button->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(a.value, QString("4"));
        QCOMPARE(g_log, QStringList{"load A=4"});
    }

    void applyAndOkInNameOrder_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("result");
        QTest::newRow("apply") << "slotApply" << -1;
        QTest::newRow("ok") << "slotOk" << int(QDialog::Accepted);
    }

    void applyAndOkInNameOrder()
    {
        QFETCH(QString, slot);
        QFETCH(int, result);
        Page c("C", "0"), a("A", "0");
        QWidget plain;
        SettingsDialog::registerSettingsWidget("C", &c);
        SettingsDialog::registerSettingsWidget("B", &plain);
        SettingsDialog::registerSettingsWidget("A", &a);
        SettingsDialog dialog;
        dialog.show();
        dialog.setResult(-1);
        QMetaObject::invokeMethod(&dialog, slot.toLatin1().constData());
        QCOMPARE(g_log, (QStringList{"apply A", "apply C"}));
        QCOMPARE(dialog.result(), result);
        QCOMPARE(tabLabels(dialog), (QStringList{"C", "B", "A"}));
    }

    // Pages belong to the registry: a dialog that showed them gives them
    // back when it goes, and a page deleted by its owner drops out.
    void pagesOutliveDialogs()
    {
        auto* a = new Page("A", "1");
        auto* gone = new Page("G", "0");
        SettingsDialog::registerSettingsWidget("A", a);
        SettingsDialog::registerSettingsWidget("G", gone);
        {
            SettingsDialog first;
            first.show();
            QCOMPARE(tabLabels(first), (QStringList{"A", "G"}));
        }
        QVERIFY(SettingsDialog::settingsWidgets.value("A"));
        QVERIFY(!a->parentWidget());
        delete gone;
        QVERIFY(!SettingsDialog::settingsWidgets.contains("G"));
        SettingsDialog second;
        second.show();
        QCOMPARE(tabLabels(second), QStringList{"A"});
        QMetaObject::invokeMethod(&second, "slotApply");
        QCOMPARE(g_log, QStringList{"apply A"});
        QCOMPARE(readAll(exportTo(second, "s.ovsettings")), QByteArray("<Settings>\n <A v=\"1\"/>\n</Settings>\n"));
        second.hide();
        second.findChild<QTabWidget*>()->clear();
        delete a;
    }

    // With a host's sheet that sizes tabs for short chord names and colours
    // check boxes for dark pages, the dialog's tabs still show their whole
    // labels and its check boxes do not look disabled.
    void tabsAndCheckBoxesReadUnderAHostsSheet()
    {
        qApp->setStyleSheet("QTabBar::tab{width: 55px; height: 40px; font: 12px;} QCheckBox{color: lightgray;}");
        Page transparency("Transparency", "0"), updates("Updates", "0");
        auto* box = new QCheckBox("Check for updates on start", &updates);
        SettingsDialog::registerSettingsWidget("Transparency", &transparency);
        SettingsDialog::registerSettingsWidget("Updates", &updates);
        {
            SettingsDialog dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* bar = dialog.findChild<QTabBar*>();
            QFont tabFont = bar->font();
            tabFont.setPixelSize(12);
            for (int i = 0; i < bar->count(); ++i) {
                const int label = QFontMetrics(tabFont).horizontalAdvance(bar->tabText(i));
                QVERIFY2(bar->tabRect(i).width() >= label + 8,
                         qPrintable(QString("%1: %2 for %3").arg(bar->tabText(i)).arg(bar->tabRect(i).width()).arg(label)));
            }
            bar->setCurrentIndex(1);
            QTRY_VERIFY(box->isVisible());
            const QColor text = box->palette().color(box->foregroundRole());
            const QColor face = box->parentWidget()->palette().color(QPalette::Window);
            QVERIFY2(qAbs(text.lightness() - face.lightness()) > 128,
                     qPrintable(text.name() + " on " + face.name()));
            dialog.hide();
        }
        qApp->setStyleSheet(QString());
    }

    // A page its owner deletes leaves the registry even while a dialog
    // shows it, and takes only its own entry: the page that replaced it
    // under its name stays.
    void deletedPageLeavesOnlyItsOwnEntry()
    {
        auto* shown = new Page("S", "1");
        auto* replaced = new Page("A", "1");
        Page newest("A", "2");
        SettingsDialog::registerSettingsWidget("S", shown);
        SettingsDialog::registerSettingsWidget("A", replaced);
        SettingsDialog::registerSettingsWidget("A", &newest);
        SettingsDialog dialog;
        dialog.show();
        delete shown;
        delete replaced;
        QCOMPARE(SettingsDialog::settingsWidgets.keys(), QStringList{"A"});
        QCOMPARE(SettingsDialog::settingsWidgets.value("A"), static_cast<QWidget*>(&newest));
        QMetaObject::invokeMethod(&dialog, "slotApply");
        QCOMPARE(g_log, QStringList{"apply A"});
        QCOMPARE(SettingsDialog::exportText(), QByteArray("<Settings>\n <A v=\"2\"/>\n</Settings>\n"));
        dialog.hide();
    }

    void nameRegisteredTwiceShowsNewestPageOnce()
    {
        Page first("A", "1"), newest("A", "2"), b("B", "3");
        SettingsDialog::registerSettingsWidget("A", &first);
        SettingsDialog::registerSettingsWidget("B", &b);
        SettingsDialog::registerSettingsWidget("A", &newest);
        SettingsDialog dialog;
        dialog.show();
        QCOMPARE(tabLabels(dialog), (QStringList{"A", "B"}));
        QCOMPARE(dialog.findChild<QTabWidget*>()->widget(0), static_cast<QWidget*>(&newest));
        dialog.hide();
    }
};

STRUMVALE_APP_TEST_MAIN(tst_SettingsDialog)
#include "tst_SettingsDialog.moc"
