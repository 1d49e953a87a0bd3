#include "GalleryEntry.h"
#include "GalleryHost.h"

#include <QMWidgets/App.h>

#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <memory>

// Every component the gallery offers opens as its host opens it, paints, and
// closes again without taking the process down.
class tst_Gallery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Gallery::applyStyleSheets();
        QVERIFY(!Gallery::entries().isEmpty());
    }

    void idsAreShortAndUnique()
    {
        QSet<QString> seen;
        for (const Gallery::Entry& entry : Gallery::entries()) {
            QVERIFY2(QRegularExpression("^[a-z0-9]+(-[a-z0-9]+)*$").match(entry.id).hasMatch(),
                     qPrintable(entry.id));
            QVERIFY(!entry.title.isEmpty());
            QVERIFY(!seen.contains(entry.id));
            seen.insert(entry.id);
        }
    }

    void opensEveryEntry_data()
    {
        QTest::addColumn<QString>("id");
        for (const Gallery::Entry& entry : Gallery::entries())
            if (entry.unattended)
                QTest::newRow(qPrintable(entry.id)) << entry.id;
    }

    void opensEveryEntry()
    {
        QFETCH(QString, id);
        const Gallery::Entry* entry = Gallery::findEntry(id);
        QVERIFY(entry);
        QPointer<QWidget> window = entry->create();
        if (!window)
            return;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!window->grab().isNull());
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void unknownIdOpensNothing()
    {
        QVERIFY(!Gallery::open("no-such-component"));
    }

    void boardPagesWriteTheNoteAsAMusicianDoes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QPoint>("place");  // in the boards' 800 x 194 frame
        QTest::addColumn<QString>("written");
        QTest::newRow("banjo fifth string, fret 7") << "board-banjo" << QPoint(387, 112) << "A4";
        QTest::newRow("bass C sharp") << "board-bass" << QPoint(719, 59) << QString::fromUtf8("C\u266F4");
        QTest::newRow("guitar open E") << "board-guitar" << QPoint(104, 132) << "E2";
        QTest::newRow("piano black key") << "board-piano" << QPoint(374, 90) << QString::fromUtf8("C\u266F4");
    }

    // What the board names, below it and in the status line, as "C♯4".
    void boardPagesWriteTheNoteAsAMusicianDoes()
    {
        QFETCH(QString, id);
        QFETCH(QPoint, place);
        QFETCH(QString, written);
        QStringList said;
        Gallery::setStatusSink([&said](const QString& text) { said << text; });
        std::unique_ptr<QWidget> window(Gallery::findEntry(id)->create());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget* board = nullptr;
        for (QWidget* child : window->findChildren<QWidget*>())
            if (QString(child->metaObject()->className()).endsWith("Board"))
                board = child;
        QVERIFY(board);
        const QPoint at((place.x() * board->width() + 799) / 800, (place.y() * board->height() + 193) / 194);
        QTest::mousePress(board, Qt::LeftButton, {}, at);
        Gallery::setStatusSink(nullptr);
        QCOMPARE(said, QStringList{written});
        auto* label = window->findChild<QLabel*>("GalleryBoardNote");
        QVERIFY(label);
        QCOMPARE(label->text(), written);
    }
};

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    app.setLibraryPath("libs/cpp/QMMusic/");
    tst_Gallery tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_Gallery.moc"
