#include "GalleryEntry.h"
#include "GalleryHost.h"

#include <QMWidgets/App.h>

#include <QPointer>
#include <QtTest>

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
};

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    app.setLibraryPath("libs/cpp/QMMusic/");
    tst_Gallery tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_Gallery.moc"
