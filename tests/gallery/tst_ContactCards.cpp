// The contact-card page as a user meets it: a named pipe chosen in the file
// dialog gives a message instead of holding the window, a card cut short is
// listed with a warning, a large book is read while the window goes on
// (a page closed meanwhile stops the reading), a value of megabytes is
// shown cut as quickly as a short one and saved whole, and a save on a full
// disk or into a read-only file says why it failed and leaves the earlier
// file as it was.

#include "FullDevice.h"
#include "GalleryEntry.h"
#include "GalleryHost.h"
#include "ModalDriver.h"

#include <QMWidgets/App.h>
#include <graphics/vCard.h>

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {

using Step = std::function<void(QWidget*)>;

// Answers the modal windows that come up, one after another. The next
// answer is set up before a step runs, since accepting a file dialog can
// open a question of its own before it returns.
void answerInTurn(QList<Step> steps, QWidget* previous = nullptr)
{
    if (steps.isEmpty())
        return;
    const Step step = steps.takeFirst();
    whenModal(
        [step, steps](QWidget* modal) {
            answerInTurn(steps, modal);
            step(modal);
        },
        previous);
}

Step choose(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->selectFile(path);
        // What pressing Open or Save does.
        static_cast<QDialog*>(dialog)->accept();
    };
}

// Keeps the message box's text and closes it.
Step readMessage(QString* text)
{
    return [text](QWidget* modal) {
        QStringList lines;
        for (const QLabel* label : modal->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                lines << label->text();
        }
        *text = lines.join('\n');
        static_cast<QDialog*>(modal)->accept();
    };
}

QPushButton* button(QWidget* page, const QString& text)
{
    for (QPushButton* candidate : page->findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

QString statusOf(QWidget* page)
{
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (label->wordWrap())
            return label->text();
    }
    return QString();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

std::unique_ptr<QWidget> openPage()
{
    const Gallery::Entry* entry = Gallery::findEntry("contact-cards");
    if (!entry)
        return nullptr;
    std::unique_ptr<QWidget> page(entry->create());
    page->show();
    return page;
}

} // namespace

class tst_ContactCards : public QObject
{
    Q_OBJECT
private slots:
    void namedPipeGivesAMessage()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath("book.vcf");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const std::unique_ptr<QWidget> page = openPage();
        QVERIFY(page);
        QString message;
        answerInTurn({choose(pipe), readMessage(&message)});
        button(page.get(), "Open...")->click();
        QTRY_COMPARE(message, QString("The contact file could not be opened: it is not a regular file."));
        QCOMPARE(page->findChild<QListWidget*>()->count(), 1); // the example card is still there
        QCOMPARE(statusOf(page.get()), QString("1 card from an example card"));
        QVERIFY(button(page.get(), "Open...")->isEnabled());
    }

    void cardCutShortIsListedWithAWarning()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("book.vcf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("begin:vcard\nversion:2.1\nfn:Ann\nend:vcard\nBEGIN:VCARD\nVERSION:3.0\nFN:Bob\nTEL:1\n");
        file.close();
        const std::unique_ptr<QWidget> page = openPage();
        QVERIFY(page);
        answerInTurn({choose(path)});
        button(page.get(), "Open...")->click();
        const QListWidget* list = page->findChild<QListWidget*>();
        QTRY_COMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("Ann"));
        QCOMPARE(list->item(1)->text(), QString("Bob"));
        QCOMPARE(statusOf(page.get()),
                 QString("2 cards from book.vcf\nCard 2 has no END:VCARD line; it was read to the end of the text."));
    }

    // The book is read on a thread of its own: the page answers while it
    // reads (the open button waits for the reading, which the status names)
    // and lists the cards when it is done; a page closed while it reads
    // stops the reading.
    void largeBookIsReadWhileThePageGoesOn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("book.vcf");
        QByteArray book;
        for (int i = 0; i < 20000; ++i)
            book += "BEGIN:VCARD\nVERSION:3.0\nFN:Player " + QByteArray::number(i) + "\nNOTE:" + QByteArray(200, 'n')
                    + "\nEND:VCARD\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(book);
        file.close();

        std::unique_ptr<QWidget> page = openPage();
        QVERIFY(page);
        answerInTurn({choose(path)});
        button(page.get(), "Open...")->click();
        QCOMPARE(statusOf(page.get()), QString("Reading book.vcf..."));
        QVERIFY(!button(page.get(), "Open...")->isEnabled());
        const QListWidget* list = page->findChild<QListWidget*>();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 20000, 60000);
        QCOMPARE(list->item(19999)->text(), QString("Player 19999"));
        QCOMPARE(statusOf(page.get()), QString("20000 cards from book.vcf"));
        QVERIFY(button(page.get(), "Open...")->isEnabled());
        QVERIFY(!page->findChild<QProgressBar*>()->isVisible());

        answerInTurn({choose(path)});
        button(page.get(), "Open...")->click();
        QVERIFY(!button(page.get(), "Open...")->isEnabled());
        page.reset();
    }

    // A card with a note of 10 MB is shown cut, with a note of how much is
    // not shown, in about the time of a card whose note is cut as well but
    // is 500 times shorter (the floor, shown in this run); the card saved
    // keeps the whole note.
    void longValueIsShownCutAndSavedWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("book.vcf");
        const QString longNote = QString("Banjo, fiddle and guitar. ").repeated(10 * 1000 * 1000 / 26);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nNOTE:" + QByteArray("Banjo. ").repeated(20000 / 7)
                   + "\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nFN:Bob\nNOTE:" + longNote.toUtf8() + "\nEND:VCARD\n");
        file.close();
        const std::unique_ptr<QWidget> page = openPage();
        QVERIFY(page);
        answerInTurn({choose(path)});
        button(page.get(), "Open...")->click();
        auto* list = page->findChild<QListWidget*>();
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, 60000);
        QCOMPARE(list->item(1)->text(), QString("Bob"));

        // Showing a card and painting the page, each card in turn, the
        // quickest of ten: a busy machine slows both alike.
        const auto show = [&](int row) {
            QElapsedTimer clock;
            clock.start();
            list->setCurrentRow(row);
            page->repaint();
            const double ms = clock.nsecsElapsed() / 1e6;
            QCoreApplication::processEvents();
            return ms;
        };
        double floor = 1e30;
        double shown = 1e30;
        for (int round = 0; round < 10; ++round) {
            floor = std::min(floor, show(0));
            shown = std::min(shown, show(1));
        }
        // Milliseconds either way; laying the whole note out took minutes.
        QVERIFY2(shown <= 25 * floor, qPrintable(QString("%1 ms, the floor %2 ms").arg(shown).arg(floor)));

        const QString text = page->findChild<QPlainTextEdit*>()->toPlainText();
        QVERIFY2(text.size() < 10000, qPrintable(QString::number(text.size())));
        QVERIFY(text.startsWith("BEGIN:VCARD\nVERSION:2.1\nFN:Bob\nNOTE;ENCODING=QUOTED-PRINTABLE:Banjo, fiddle"));
        const QString note = QString::fromUtf8("\u2026 %1 more characters not shown")
                                 .arg(QLocale(QLocale::English).toString(qint64(longNote.size() - 2000)));
        QVERIFY2(text.endsWith("\n" + note + "\nEND:VCARD"), qPrintable(text.right(200)));
        const QTreeWidgetItem* listed = page->findChild<QTreeWidget*>()->topLevelItem(1);
        QCOMPARE(listed->text(0), QString("NOTE"));
        QCOMPARE(listed->text(1), longNote.left(77) + "...");

        const QString saved = dir.filePath("bob.vcf");
        answerInTurn({choose(saved)});
        button(page.get(), "Save selected card...")->click();
        QTRY_VERIFY(statusOf(page.get()).startsWith("Saved"));
        const QList<vCard> back = vCard::fromFile(saved);
        QCOMPARE(back.size(), 1);
        QVERIFY(back.first().property("NOTE").value() == longNote);
    }

    // The user's read-only file stays as it was, and the page says why.
    void saveIntoAReadOnlyFileSaysWhy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ada.vcf");
        const QByteArray earlier("BEGIN:VCARD\nFN:Earlier\nEND:VCARD");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
        file.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const std::unique_ptr<QWidget> page = openPage();
        QVERIFY(page);
        QString message;
        const Step replace = [](QWidget* modal) {
            auto* question = qobject_cast<QMessageBox*>(modal);
            QVERIFY(question);
            question->button(QMessageBox::Yes)->click();
        };
        answerInTurn({choose(path), replace, readMessage(&message)});
        button(page.get(), "Save selected card...")->click();
        QCOMPARE(message, QString("The contact card could not be saved: the file is read-only."));
        QCOMPARE(contentOf(path), earlier);
    }

    void saveOnAFullDiskSaysWhy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ada.vcf");
        const QByteArray earlier("BEGIN:VCARD\nFN:Earlier\nEND:VCARD");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
        file.close();
        const std::unique_ptr<QWidget> page = openPage();
        QVERIFY(page);
        std::shared_ptr<FullDevice> full;
        QString message;
        const Step fillTheDisk = [&full, path](QWidget* modal) {
            full = std::make_shared<FullDevice>(16);
            choose(path)(modal);
        };
        const Step replace = [](QWidget* modal) {
            auto* question = qobject_cast<QMessageBox*>(modal);
            QVERIFY(question);
            question->button(QMessageBox::Yes)->click();
        };
        const Step read = [&full, &message](QWidget* modal) {
            full.reset();
            readMessage(&message)(modal);
        };
        answerInTurn({fillTheDisk, replace, read});
        button(page.get(), "Save selected card...")->click();
        full.reset();
        QCOMPARE(message, QString("The contact card could not be saved: the file would be larger than allowed."));
        QCOMPARE(contentOf(path), earlier);
        QVERIFY(!statusOf(page.get()).startsWith("Saved"));
    }
};

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    Gallery::applyStyleSheets();
    tst_ContactCards tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_ContactCards.moc"
