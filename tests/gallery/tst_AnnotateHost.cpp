// The annotation editor as the gallery hosts it: the picture file a user
// chooses is checked before anything is decoded (a named pipe, a picture
// announcing more pixels than the editor or the file can hold), and the save
// dialog's proposed name can be read under the program's style sheets.

#include "GalleryEntry.h"
#include "GalleryHost.h"
#include "HugeHeaderPictures.h"
#include "ModalDriver.h"
#include "OrientedPictures.h"

#include <QMMusic/TunersStyleSheet.h>
#include <QMViewer/PictureHeader.h>
#include <QMWidgets/App.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/_ImageNoteEditor/ImageNoteEditor.h>
#include <QMWidgets/_ImageNoteEditor/ImageNoteWorkArea.h>
#include <QMWidgets/_ImageNoteEditor/NoteEditWidget.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The highest resident size of the process so far, and the present one, in
// kilobytes.
long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long residentKilobytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

QList<QMWidgets::ImageNoteEditor*> openEditors()
{
    QList<QMWidgets::ImageNoteEditor*> editors;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<QMWidgets::ImageNoteEditor*>(widget))
            if (editor->isVisible())
                editors << editor;
    return editors;
}

// What a person choosing `path` in the annotate entry sees: the message it
// shows (empty when none), read from the box before closing it.
struct Chosen
{
    QString message;
    QPointer<QTimer> boxDriver;
};

Chosen chooseInAnnotate(const QString& path)
{
    auto chosen = std::make_shared<Chosen>();
    whenModal([path, chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        chosen->boxDriver = whenModal(
            [chosen](QWidget* box) {
                if (qobject_cast<QMWidgets::MMessageBox*>(box))
                    for (QLabel* label : box->findChildren<QLabel*>())
                        if (!label->text().isEmpty())
                            chosen->message = label->text();
                box->close();
            },
            dialog, 10000);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    const Gallery::Entry* entry = Gallery::findEntry("annotate");
    if (entry)
        entry->create();
    // The picture is read off the window's thread; then the entry opens the
    // editor or says why not, and hands back to the gallery on the next
    // turn of the loop. The callers check which came, or that neither did.
    (void)QTest::qWaitFor([chosen] { return !chosen->message.isEmpty() || !openEditors().isEmpty(); }, 10000);
    QTest::qWait(50);
    // No message came: the driver must not answer a later dialog.
    delete chosen->boxDriver.data();
    return *chosen;
}

// The selection in a line edit's picture, between the text's first and
// last column: the tallest run of rows with some white between the letters
// (the line edit's own ground is grey). Its pixels, and those dark enough to
// be text.
QPair<int, int> selectionAndDarkText(const QImage& image, int left, int right)
{
    const auto isWhite = [](const QColor& c) { return qMin(c.red(), qMin(c.green(), c.blue())) >= 250; };
    int bestTop = 0;
    int bestRows = 0;
    for (int y = 0, runTop = 0, rows = 0; y <= image.height(); ++y) {
        int white = 0;
        for (int x = left; y < image.height() && x <= right; ++x)
            white += isWhite(image.pixelColor(x, y)) ? 1 : 0;
        if (y < image.height() && white * 5 > right - left + 1) {
            if (rows++ == 0)
                runTop = y;
            if (rows > bestRows) {
                bestRows = rows;
                bestTop = runTop;
            }
        } else {
            rows = 0;
        }
    }
    int pixels = 0;
    int dark = 0;
    for (int y = bestTop; y < bestTop + bestRows; ++y)
        for (int x = left; x <= right; ++x) {
            const QColor c = image.pixelColor(x, y);
            ++pixels;
            dark += qMax(c.red(), qMax(c.green(), c.blue())) < 110 ? 1 : 0;
        }
    return {pixels, dark};
}

double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class tst_AnnotateHost : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QWidget* m_chooser = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Gallery::applyStyleSheets();
        // The gallery's own window, which an entry returns to when it is done
        // (without one, a finished entry would end the program).
        m_chooser = new QWidget;
        m_chooser->setObjectName("GalleryChooser");
    }
    void cleanupTestCase() { delete m_chooser; }
    void cleanup()
    {
        for (QMWidgets::ImageNoteEditor* editor : openEditors())
            delete editor;
        qApp->setStyleSheet(QString());
        Gallery::applyStyleSheets();
    }

    // A picture announcing far more pixels than the editor or its few bytes
    // can hold is refused with a message before any decoding: the process
    // stays small and no editor opens.
    void hugePicturesAreRefusedUndecoded_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("says");
        // Qt's BMP reader itself refuses a header of more than 16384 x 16384
        // pixels, so that file reads as no picture at all.
        for (const QString& format : HugeHeaderPictures::formats())
            QTest::newRow(qPrintable(format + " 20000 x 20000"))
                << format << 20000 << (format == "bmp" ? "cannot be read as a picture" : "too large to annotate");
        QTest::newRow("jpg 9000 x 9000 in a few hundred bytes") << "jpg" << 9000 << "in only";
    }
    void hugePicturesAreRefusedUndecoded()
    {
        QFETCH(QString, format);
        QFETCH(int, side);
        QFETCH(QString, says);
        const QString path = m_dir.filePath(QString("huge-%1.%2").arg(side).arg(format));
        QVERIFY(HugeHeaderPictures::write(path, HugeHeaderPictures::picture(format, side, side)));

        const long before = residentKilobytes();
        QElapsedTimer clock;
        clock.start();
        const Chosen chosen = chooseInAnnotate(path);
        const long grown = peakKilobytes() - before;
        QVERIFY2(chosen.message.contains(says), qPrintable(chosen.message));
        QVERIFY2(chosen.message.contains(QDir::toNativeSeparators(path)), qPrintable(chosen.message));
        QVERIFY(openEditors().isEmpty());
        QVERIFY2(grown < 200 * 1024, qPrintable(QString("grew by %1 MB").arg(grown / 1024)));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString("%1 ms").arg(clock.elapsed())));
    }

    // A named pipe chosen as the picture gets a message, and the window
    // keeps answering: a 10 ms timer goes on firing. (Without the check,
    // opening the pipe would wait for a writer; a helper opens one after
    // three seconds so that such a fault fails here instead of hanging.)
    void namedPipeIsRefusedWithoutWaiting()
    {
        const QString pipe = m_dir.filePath("picture.png");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        std::atomic<bool> finished {false};
        std::thread writer([&finished, pipe] {
            const QByteArray name = QFile::encodeName(pipe);
            for (int waited = 0; !finished && waited < 30000; waited += 50) {
                if (waited >= 3000) {
                    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        ::close(fd);
                        return;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });

        QTimer tick;
        tick.setInterval(10);
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGap = qMax(longestGap, sinceTick.restart());
        });
        sinceTick.start();
        tick.start();
        const Chosen chosen = chooseInAnnotate(pipe);
        tick.stop();
        finished = true;
        writer.join();

        QVERIFY2(chosen.message.contains("not a regular file"), qPrintable(chosen.message));
        QVERIFY(openEditors().isEmpty());
        // A read that waited on the pipe would stand still until the writer
        // opens it, 3 s in; a dialog and a message box on a loaded
        // sanitizer build take a good part of a second on their own.
        QVERIFY2(longestGap < 2000, qPrintable(QString("the window stood still for %1 ms").arg(longestGap)));
    }

    void ordinaryPictureOpensInTheEditor()
    {
        const QString path = m_dir.filePath("ordinary.png");
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 200));
        QVERIFY(picture.save(path));
        const Chosen chosen = chooseInAnnotate(path);
        QCOMPARE(chosen.message, QString());
        const QList<QMWidgets::ImageNoteEditor*> editors = openEditors();
        QCOMPARE(editors.size(), 1);
        auto* area = editors.first()->findChild<QMWidgets::ImageNoteWorkArea*>();
        QCOMPARE(area->size(), QSize(300, 200));
        QCOMPARE(area->compositePixmap().toImage().pixelColor(150, 100), QColor(40, 120, 200));
        QVERIFY(!area->isModified());
    }

    void cameraPhotographOpensUpright_data()
    {
        QTest::addColumn<int>("orientation");
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::newRow(qPrintable(QString("orientation %1").arg(orientation))) << orientation;
    }
    // A photograph is annotated the way up the camera meant, and what the
    // editor keeps is plain upright pixels: written out, the file carries no
    // orientation that would turn it a second time.
    void cameraPhotographOpensUpright()
    {
        QFETCH(int, orientation);
        const QString path = m_dir.filePath(QString("camera-%1.jpg").arg(orientation));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(OrientedPictures::cameraJpeg(orientation, QSize(240, 160)));
        file.close();
        const Chosen chosen = chooseInAnnotate(path);
        QCOMPARE(chosen.message, QString());
        const QList<QMWidgets::ImageNoteEditor*> editors = openEditors();
        QCOMPARE(editors.size(), 1);
        auto* area = editors.first()->findChild<QMWidgets::ImageNoteWorkArea*>();
        QCOMPARE(area->size(), QSize(240, 160));
        const QImage shown = area->compositePixmap().toImage();
        QVERIFY(OrientedPictures::looksUpright(shown));

        const QString saved = m_dir.filePath("annotated.jpg");
        QVERIFY(shown.save(saved));
        QFile written(saved);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QMViewer::PictureHeader::Facts facts = QMViewer::PictureHeader::facts(written);
        QCOMPARE(int(facts.transformation), int(QImageIOHandler::TransformationNone));
        QVERIFY(OrientedPictures::looksUpright(QMViewer::PictureHeader::read(saved, 1000000)));
    }

    // Under the host's style rules the note's box still sets its text off,
    // and its four buttons stand out from the box.
    void noteReadsUnderTheHostStyle_data()
    {
        QTest::addColumn<QColor>("ground");
        QTest::newRow("over white") << QColor(Qt::white);
        QTest::newRow("over black") << QColor(Qt::black);
    }
    void noteReadsUnderTheHostStyle()
    {
        QFETCH(QColor, ground);
        QMWidgets::ImageNoteWorkArea area;
        QPixmap picture(300, 150);
        picture.fill(ground);
        area.slotSetPixmap(picture);
        area.slotSetMode(QMWidgets::ImageNoteWorkArea::Text);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPoint(20, 20), area.mapToGlobal(QPoint(20, 20)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&area, &event);
            area.repaint();
        }
        auto* note = area.findChild<QMWidgets::NoteEditWidget*>();
        QVERIFY(note && note->isVisible());
        const QImage face = area.grab(note->geometry()).toImage();
        const QColor box = face.pixelColor(150, 30);
        const double ratio = contrastRatio(Qt::yellow, box);
        QVERIFY2(ratio >= 4.5, qPrintable(QString("yellow on %1: %2").arg(box.name()).arg(ratio)));
        for (QPushButton* button : note->findChildren<QPushButton*>()) {
            const QImage buttonFace = face.copy(QRect(button->mapTo(note, QPoint(0, 0)), button->size()));
            int standsOut = 0;
            for (int y = 0; y < buttonFace.height(); ++y)
                for (int x = 0; x < buttonFace.width(); ++x) {
                    const QColor c = buttonFace.pixelColor(x, y);
                    standsOut += qAbs(c.red() - box.red()) + qAbs(c.green() - box.green())
                                   + qAbs(c.blue() - box.blue()) > 150;
                }
            QVERIFY2(standsOut * 3 > buttonFace.width() * buttonFace.height(),
                     qPrintable(button->objectName() + QString(": %1 of %2 pixels").arg(standsOut).arg(
                                    buttonFace.width() * buttonFace.height())));
        }
    }

    // The save dialog proposes a name with the whole of it selected; under
    // the program's style sheets the selected text must not vanish into the
    // white selection.
    void proposedFileNameIsReadable_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::newRow("application style sheet") << "application";
        QTest::newRow("tuners style sheet") << "tuners";
    }
    void proposedFileNameIsReadable()
    {
        QFETCH(QString, sheet);
        if (sheet == "tuners")
            qApp->setStyleSheet(QMMusic::tunersStyleSheet());
        QMWidgets::ImageNoteWorkArea area;
        QPixmap picture(200, 100);
        picture.fill(Qt::white);
        area.slotSetPixmap(picture);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        QImage face;
        int left = 0;
        int right = 0;
        QString proposed;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (edit) {
                proposed = edit->text();
                // Where the text begins and ends, then all of it selected.
                edit->setCursorPosition(0);
                const QRect first = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                edit->end(false);
                const QRect last = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                edit->selectAll();
                left = qMax(0, first.center().x() + 1);
                right = qMin(edit->width() - 1, last.center().x() - 1);
                face = edit->grab().toImage();
            }
            dialog->reject();
        });
        area.slotSave();
        QVERIFY2(proposed.startsWith("EditedScreenShot_"), qPrintable(proposed));
        QVERIFY(!face.isNull());
        QVERIFY(right - left > 50);
        const QPair<int, int> counts = selectionAndDarkText(face, left, right);
        QVERIFY2(counts.first > 8 * (right - left), "no white selection drawn");
        QVERIFY2(counts.second > 30, qPrintable(QString("%1 text pixels in the selection").arg(counts.second)));
    }
};

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    app.setAttribute(Qt::AA_Use96Dpi, true);
    app.setLibraryPath("libs/cpp/QMMusic/");
    tst_AnnotateHost tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_AnnotateHost.moc"
