// Qt's picture cache is emptied when the window it was attached to goes, and
// not before: closing a window of large pictures gives their memory back.
// (What the C library returns to the system shows in the gallery's memory
// benchmark, not here.)

#include <QMViewer/PictureMemoryRelease.h>

#include <QPixmapCache>
#include <QtTest>
#include <QWidget>

#include <memory>

class tst_PictureMemoryRelease : public QObject
{
    Q_OBJECT
private slots:
    void emptiedWhenTheWindowGoes()
    {
        QPixmap picture(64, 64);
        picture.fill(Qt::red);
        auto window = std::make_unique<QWidget>();
        QMViewer::PictureMemoryRelease::attach(window.get());
        QVERIFY(QPixmapCache::insert(QStringLiteral("kept"), picture));

        window->show();
        window->hide();
        QPixmap found;
        QVERIFY(QPixmapCache::find(QStringLiteral("kept"), &found));

        window.reset();
        QVERIFY(!QPixmapCache::find(QStringLiteral("kept"), &found));
        // Another window without it leaves the cache alone.
        QVERIFY(QPixmapCache::insert(QStringLiteral("kept"), picture));
        std::make_unique<QWidget>().reset();
        QVERIFY(QPixmapCache::find(QStringLiteral("kept"), &found));
    }
};

QTEST_MAIN(tst_PictureMemoryRelease)
#include "tst_PictureMemoryRelease.moc"
