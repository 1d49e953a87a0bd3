// The style-sheet editor: its colouring, menus and tool bar, applying and
// clearing the sheet, the tool-tip labels, and loading and saving files.

#include "AppTestMain.h"
#include "FullDevice.h"
#include "ModalDriver.h"

#include <QMWidgets/CssDoc.h>
#include <QMWidgets/CssEditor.h>
#include <QMWidgets/CssSyntaxHighlighter.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>

#include <sys/stat.h>

using namespace QMWidgets;

namespace {

// One letter per character: g grey comment, c cyan, G green, w white, . none.
QStringList colourMap(const QString& text)
{
    QTextDocument document;
    // The document is the highlighter's parent and deletes it when the function returns.
    auto* highlighter = new CssSyntaxHighlighter(&document);
    document.setPlainText(text);
    highlighter->rehighlight(); // the editor has it done from the event loop
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's length counts its closing paragraph separator, hence the -1; an empty line has
        // length 1 and gives an empty string.
        QString line(block.length() - 1, '.');
        // A syntax highlighter puts its colours into the block layout's format ranges and leaves
        // the text's own character formats alone, so they have to be read from there.
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            const QColor colour = range.format.foreground().color();
            // A colour outside the four known ones stays '?', so it shows up in the comparison
            // instead of passing for uncoloured text.
            QChar code = '?';
            if (colour == QColor(Qt::darkGray))
                code = 'g';
            else if (colour == QColor(Qt::cyan))
                code = 'c';
            else if (colour == QColor(Qt::green))
                code = 'G';
            else if (colour == QColor(Qt::white))
                code = 'w';
            for (int i = range.start; i < range.start + range.length && i < line.size(); ++i)
                line[i] = code;
        }
        lines << line;
    }
    return lines;
}

// Looks through all actions below the window and returns the first with this exact text, ampersand
// included, or nullptr. Menu and tool bar are both covered.
QAction* action(QWidget* window, const QString& text)
{
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

void chooseFile(const QString& path)
{
    // The path is captured by value because the callback runs later, once chooseFile has returned
    // and its argument may be gone.
    whenModal([path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Any other modal window is closed, so that the trigger waiting on it can return and the
        // checks after it fail instead of the test hanging.
        if (!dialog) {
            modal->close();
            return;
        }
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class. It is virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Chooses `path` in the next file dialog, then closes the message box that
// follows, keeping its text.
void chooseFileThenNote(const QString& path, QString* told)
{
    whenModal([path, told](QWidget* fileDialog) {
        auto* dialog = qobject_cast<QFileDialog*>(fileDialog);
        if (!dialog) {
            fileDialog->close();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
        // The second wait is set from within the first callback, so the two windows are answered
        // in turn. `told` is written only then and has to outlive this function; the texts are
        // appended, so the caller starts with an empty string.
        whenModal([told](QWidget* box) {
            for (QLabel* label : box->findChildren<QLabel*>())
                *told += label->text();
            box->close();
        }, fileDialog);
    });
}

// A file that can't be opened reads as an empty string, which compares equal to an empty file. The
// callers therefore expect some text, never an empty result.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

class tst_CssEditor : public QObject
{
    Q_OBJECT
private slots:
    void colouring_data();
    void colouring();
    void keywordLookup();
    void windowStructure();
    void applyAndReset();
    void toolTipInfo();
    void loadAndSave();
    void cancelledDialogsChangeNothing();
    void whatIsNoFileIsRefusedAtOnce_data();
    void whatIsNoFileIsRefusedAtOnce();
    void saveOnFullDeviceKeepsEarlierFile();
};

// Each string in `colours` stands for one line of `text`, with one code per character in the
// alphabet of colourMap. Rows with a line break check that an open comment or string carries over
// into the next block.
void tst_CssEditor::colouring_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("colours");

    QTest::newRow("slash star slash is a comment") << "/*/ x" << QStringList{ "ggg.." };
    QTest::newRow("comment over lines") << "a /* b\n\nc */ d" << QStringList{ "..gggg", "", "gggg.." };
    QTest::newRow("either quote closes") << "\"ab' c" << QStringList{ "cccc.." };
    QTest::newRow("escaped quote stays open") << "'a\\'b'" << QStringList{ "cccccc" };
    QTest::newRow("open string goes on") << "x \"ab\ncd\" y" << QStringList{ "..ccc", "ccc.." };
    QTest::newRow("digits one by one") << "h1 {}" << QStringList{ ".c.ww" };
    // Keywords are matched at any position, not only at word starts: in "print" the "int" from
    // index 2 is coloured.
    QTest::newRow("keyword inside a word") << "print" << QStringList{ "..www" };
    QTest::newRow("foreach wins over for") << "foreach" << QStringList{ "wwwwwww" };
    QTest::newRow("longer operators first") << "a<<b->c" << QStringList{ ".ww.ww." };
    // From the # on, everything is green, even the braces and the digit that other rows show in
    // white and cyan.
    QTest::newRow("id selector to the end") << "#id { x: 1 }" << QStringList{ "GGGGGGGGGGGG" };
    QTest::newRow("line comment") << "x // y 1" << QStringList{ "..gggggg" };
    // Only the punctuation is coloured: { at index 6, : at 12, ; at 17 and } at 18. Property names
    // and values stay plain.
    QTest::newRow("rule") << "QLabel{color: red;}" << QStringList{ "......w.....w....ww" };
}

void tst_CssEditor::colouring()
{
    QFETCH(QString, text);
    QFETCH(QStringList, colours);
    QCOMPARE(colourMap(text), colours);
}

void tst_CssEditor::keywordLookup()
{
    QTextDocument document;
    // Declared after its document, the highlighter is destroyed first and takes itself off the
    // document's children, so it is not deleted twice.
    CssSyntaxHighlighter highlighter(&document);
    QCOMPARE(highlighter.isKeywordAt(0, "foreach"), QString("foreach"));
    // The lookup gives the keyword that starts exactly at the index: 2 in "print" gives "int".
    // Case counts, so "Int" gives nothing, and an index beyond the text, 5 in "abc", gives an
    // empty string as well.
    QCOMPARE(highlighter.isKeywordAt(2, "print"), QString("int"));
    QCOMPARE(highlighter.isKeywordAt(1, "a->b"), QString("->"));
    QCOMPARE(highlighter.isKeywordAt(0, "Int"), QString());
    QCOMPARE(highlighter.isKeywordAt(5, "abc"), QString());
}

void tst_CssEditor::windowStructure()
{
    CssEditor editor;
    QStringList menus;
    for (QAction* a : editor.menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{ "&File", "&Help" }));

    struct Entry {
        const char* text;
        const char* shortcut;
    };
    const QList<QAction*> file = editor.menuBar()->actions().at(0)->menu()->actions();
    const QList<QAction*> help = editor.menuBar()->actions().at(1)->menu()->actions();
    // The lists are compared by position, so moving an entry breaks the test as much as renaming
    // it. An empty shortcut means that the action has none.
    const QList<Entry> fileEntries = { { "&Open...", "Ctrl+O" }, { "&Save", "Ctrl+S" }, { "&SetInfo", "Ctrl+I" },
                                       { "&Apply", "Ctrl+A" }, { "S&ave As...", "" } };
    const QList<Entry> helpEntries = { { "&About", "F1" }, { "&Reset", "R" } };
    QCOMPARE(file.size(), fileEntries.size());
    for (int i = 0; i < file.size(); ++i) {
        QCOMPARE(file.at(i)->text(), QString(fileEntries.at(i).text));
        QCOMPARE(file.at(i)->shortcut().toString(), QString(fileEntries.at(i).shortcut));
    }
    QCOMPARE(help.size(), helpEntries.size());
    for (int i = 0; i < help.size(); ++i) {
        QCOMPARE(help.at(i)->text(), QString(helpEntries.at(i).text));
        QCOMPARE(help.at(i)->shortcut().toString(), QString(helpEntries.at(i).shortcut));
    }

    QToolBar* bar = editor.findChild<QToolBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QString("Operations"));
    QCOMPARE(editor.toolBarArea(bar), Qt::TopToolBarArea);
    QStringList tools;
    for (QAction* a : bar->actions())
        tools << a->text();
    QCOMPARE(tools, (QStringList{ "&Open...", "&Save", "&Apply", "&Reset", "&SetInfo" }));
    // Compares pointers, not texts: the tool bar holds the very action of the File menu, so a
    // change to one shows in both.
    QCOMPARE(bar->actions().at(0), file.at(0));

    QCOMPARE(editor.statusBar()->currentMessage(), QString("Ready"));
    auto* doc = qobject_cast<CssDoc*>(editor.centralWidget());
    QVERIFY(doc);
    QCOMPARE(doc->document()->defaultFont().family(), QString("Lucida Console"));
    QCOMPARE(doc->document()->defaultFont().pointSize(), 12);
    // The editor has colours of its own; applyAndReset checks that neither applying nor clearing
    // the application's sheet touches them.
    QCOMPARE(doc->styleSheet(), QString("QTextEdit{background: #000060; color: yellow;}"));
    QVERIFY(editor.windowTitle().isEmpty());
}

void tst_CssEditor::applyAndReset()
{
    CssEditor editor;
    auto* doc = qobject_cast<CssDoc*>(editor.centralWidget());
    const QString sheet = "QLabel{color: red;}";
    doc->setPlainText(sheet);
    // Apply works on the whole application, not on the editor alone, so the sheet is read back
    // from qApp. The reset further down also leaves qApp without a sheet for the tests that
    // follow.
    action(&editor, "&Apply")->trigger();
    QCOMPARE(qApp->styleSheet(), sheet);
    QCOMPARE(doc->styleSheet(), QString("QTextEdit{background: #000060; color: yellow;}"));

    action(&editor, "&Reset")->trigger();
    QCOMPARE(qApp->styleSheet(), QString());
    QCOMPARE(doc->styleSheet(), QString("QTextEdit{background: #000060; color: yellow;}"));
}

void tst_CssEditor::toolTipInfo()
{
    QWidget window;
    // The window has a name but no tool tip, `named` has both, `unnamed` only a tip. Together they
    // show that the object name decides whether a widget is labelled, and that an earlier tip is
    // kept after the label.
    window.setObjectName("Panel");
    auto* named = new QPushButton(&window);
    named->setObjectName("Go");
    named->setToolTip("tip");
    auto* unnamed = new QPushButton(&window);
    unnamed->setToolTip("plain");

    CssEditor editor;
    auto* doc = qobject_cast<CssDoc*>(editor.centralWidget());
    QAction* setInfo = action(&editor, "&SetInfo");
    setInfo->trigger();
    QCOMPARE(window.toolTip(), QString("QWidget\nPanel\n"));
    QCOMPARE(named->toolTip(), QString("QPushButton\nGo\ntip"));
    QCOMPARE(unnamed->toolTip(), QString("plain"));

    // A second run doesn't recognise its own label and puts another in front: "QPushButton\nGo\n"
    // now stands twice before "tip".
    setInfo->trigger();
    QCOMPARE(named->toolTip(), QString("QPushButton\nGo\nQPushButton\nGo\ntip"));
    // The editor's own text and its parts stay unlabelled.
    QVERIFY(!doc->viewport()->objectName().isEmpty());
    QCOMPARE(doc->viewport()->toolTip(), QString());
}

void tst_CssEditor::loadAndSave()
{
    // The path is absolute because it is compared as text with currentFile() and the window title.
    const QString sheet = QDir::current().absoluteFilePath("sheet.qss");
    {
        // The inner scope closes the file, so its bytes are on disk before the editor opens it.
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("QLabel{color: red;}\n/* note */");
    }
    CssEditor editor;
    editor.show();
    auto* doc = qobject_cast<CssDoc*>(editor.centralWidget());

    chooseFile(sheet);
    action(&editor, "&Open...")->trigger();
    QCOMPARE(doc->toPlainText(), QString("QLabel{color: red;}\n/* note */"));
    QCOMPARE(doc->currentFile(), sheet);
    QCOMPARE(editor.windowTitle(), sheet);

    doc->setPlainText("QLabel{color: blue;}");
    // The document already has a file from the Open above, so this Save writes straight to it and
    // no dialog has to be answered.
    action(&editor, "&Save")->trigger();
    QCOMPARE(readFile(sheet), QString("QLabel{color: blue;}"));

    // A fresh editor has no file yet: Save asks for a name first.
    CssEditor fresh;
    fresh.show();
    auto* freshDoc = qobject_cast<CssDoc*>(fresh.centralWidget());
    freshDoc->setPlainText("QWidget{}");
    const QString saved = QDir::current().absoluteFilePath("new.qss");
    QString caption = "unset";
    // The caption is taken before the dialog is accepted. With no current file it can't be the
    // path, while Save As further down has to show exactly that path.
    whenModal([&caption, saved](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        caption = modal->windowTitle();
        dialog->selectFile(saved);
        static_cast<QDialog*>(dialog)->accept();
    });
    action(&fresh, "&Save")->trigger();
    QCOMPARE(readFile(saved), QString("QWidget{}"));
    QCOMPARE(fresh.windowTitle(), saved);
    QVERIFY2(caption != saved, qPrintable(caption));

    // Save As shows the current file in its title.
    whenModal([&caption](QWidget* modal) {
        caption = modal->windowTitle();
        modal->close();
    });
    action(&fresh, "S&ave As...")->trigger();
    QCOMPARE(caption, saved);
}

void tst_CssEditor::cancelledDialogsChangeNothing()
{
    CssEditor editor;
    editor.show();
    auto* doc = qobject_cast<CssDoc*>(editor.centralWidget());
    doc->setPlainText("kept");
    // Closing a dialog rejects it, the same as Cancel. The fresh editor has no file, so Save asks
    // for a name too and needs a callback of its own.
    whenModal([](QWidget* modal) { modal->close(); });
    action(&editor, "&Open...")->trigger();
    whenModal([](QWidget* modal) { modal->close(); });
    action(&editor, "&Save")->trigger();
    QCOMPARE(doc->toPlainText(), QString("kept"));
    QCOMPARE(doc->currentFile(), QString());
    QVERIFY(editor.windowTitle().isEmpty());
}

void tst_CssEditor::whatIsNoFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "pipe.qss" << "it is not a regular file";
    QTest::newRow("device") << "/dev/zero" << "it is not a regular file";
}

// Opens `path` through the editor's menu and answers the dialogs; the
// message shown, and the longest the event loop stood still meanwhile.
qint64 openAndNote(CssEditor& editor, const QString& path, QString* told)
{
    // The callback appends to `told`, and the same string serves two calls in a row, so the
    // earlier message has to go first.
    told->clear();
    chooseFileThenNote(path, told);
    return longestStallDuring([&editor] { action(&editor, "&Open...")->trigger(); });
}

// A named pipe would hold the window until something wrote to it, a device
// would never end: both are refused with a message while timers go on. The
// window's own stall is measured first on a file refused for its size,
// which takes the same dialogs, so that a busy machine slows both alike.
void tst_CssEditor::whatIsNoFileIsRefusedAtOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // absoluteFilePath() places "pipe.qss" in the current folder but returns "/dev/zero"
    // unchanged, as that is absolute already.
    const QString path = QDir::current().absoluteFilePath(name);
    if (name.endsWith(".qss")) {
        // mkfifo() fails if the name exists, so a pipe left from an earlier run is removed first.
        // Only the .qss row makes one; the device is there already.
        QFile::remove(path);
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const QString tooLarge = QDir::current().absoluteFilePath("too-large.qss");
    {
        QFile file(tooLarge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize() gives the file its length without writing any content. One byte above the limit
        // is the smallest size that has to be refused.
        QVERIFY(file.resize(CssDoc::maximumFileBytes + 1));
    }
    CssEditor editor;
    editor.show();
    auto* doc = qobject_cast<CssDoc*>(editor.centralWidget());
    doc->setPlainText("kept");
    QString told;
    // Must be measured before the real case, as `floor` is what the limit below is built from.
    const qint64 floor = openAndNote(editor, tooLarge, &told);
    QVERIFY2(told.startsWith("The style sheet could not be opened: it is larger than"), qPrintable(told));

    const qint64 longestGap = openAndNote(editor, path, &told);
    QCOMPARE(told, "The style sheet could not be opened: " + reason + ".");
    QCOMPARE(doc->toPlainText(), QString("kept"));
    QCOMPARE(doc->currentFile(), QString());
    // Twice the measured stall plus 500 ms: with a floor of 120 ms the limit is 740 ms. The fixed
    // part keeps the limit usable when the floor is close to zero.
    QVERIFY2(longestGap < 2 * floor + 500,
             qPrintable(QString("%1 ms against %2 ms for a file refused at once").arg(longestGap).arg(floor)));
    QFile::remove(tooLarge);
}

// The sheet used to be truncated in place: on a full disk the earlier file
// was left empty. Now it keeps its bytes and the user is told.
void tst_CssEditor::saveOnFullDeviceKeepsEarlierFile()
{
    const QString sheet = QDir::current().absoluteFilePath("full.qss");
    {
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("QLabel{color: red;}");
    }
    CssEditor editor;
    editor.show();
    auto* doc = qobject_cast<CssDoc*>(editor.centralWidget());
    chooseFile(sheet);
    action(&editor, "&Open...")->trigger();
    QCOMPARE(editor.windowTitle(), sheet);
    // A save that succeeds puts the path in the title, which is what it shows already. With
    // another title set first, an unchanged one proves that the failed save didn't touch it.
    editor.setWindowTitle("before the save");
    doc->setPlainText("QLabel{color: blue; background: yellow;}");
    QString told;
    // The sheet came from a file, so Save asks for no name and the only window to answer is the
    // message.
    whenModal([&told](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>())
            told += label->text();
        box->close();
    });
    {
        // Lives for the save alone; its scope ends before the file is read back and compared.
        FullDevice full(8);
        action(&editor, "&Save")->trigger();
    }
    QCOMPARE(readFile(sheet), QString("QLabel{color: red;}"));
    QCOMPARE(told, QString("The style sheet could not be saved: the file would be larger than allowed."));
    QCOMPARE(editor.windowTitle(), QString("before the save"));
}

STRUMVALE_APP_TEST_MAIN(tst_CssEditor)
#include "tst_CssEditor.moc"
