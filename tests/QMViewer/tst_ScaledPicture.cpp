// Reading picture files for showing them: upright as the camera meant,
// refused with a message when hostile, damaged files told from non-pictures,
// and reads that can be given up half way.

#include "HostilePictures.h"
#include "HugeHeaderPictures.h"
#include "OrientedPictures.h"

#include <QMViewer/PictureHeader.h>
#include <QMViewer/ScaledPicture.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using QMViewer::PictureHeader;
using QMViewer::ScaledPicture;

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The process's peak resident memory since the last reset, in MB.
void resetPeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

qint64 peakMemoryMB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

qint64 residentMB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

} // namespace

class tst_ScaledPicture : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QVector<HostilePictures::Fixture> m_hostile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).mkdir("hostile");
        m_hostile = HostilePictures::write(m_dir.filePath("hostile"));
        QCOMPARE(m_hostile.size(), 11);
    }

    void uprightAsTheCameraMeant_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("reader");
        for (const char* reader : { "whole", "fitted", "covering", "header" })
            for (int orientation = 1; orientation <= 8; ++orientation)
                QTest::newRow(qPrintable(QString("%1, orientation %2").arg(reader).arg(orientation)))
                    << orientation << QString(reader);
    }
    // Every way a picture is read for showing turns it upright, and its
    // announced size is the upright one, so that boxes are fitted to it.
    void uprightAsTheCameraMeant()
    {
        QFETCH(int, orientation);
        QFETCH(QString, reader);
        const QSize upright(240, 160);
        const QString path = m_dir.filePath(QString("camera-%1.jpg").arg(orientation));
        QVERIFY(write(path, OrientedPictures::cameraJpeg(orientation, upright)));
        QCOMPARE(PictureHeader::announcedSize(path), upright);

        QImage image;
        if (reader == "header") {
            image = PictureHeader::read(path, 1000000);
            QCOMPARE(image.size(), upright);
        } else {
            const QSize box = reader == "whole" ? QSize() : QSize(60, 60);
            const ScaledPicture picture = ScaledPicture::read(
                path, box, reader == "covering" ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
            QCOMPARE(picture.status(), ScaledPicture::Read);
            QCOMPARE(picture.fullSize(), upright);
            image = picture.image();
            const QSize expected = reader == "whole" ? upright : reader == "fitted" ? QSize(60, 40) : QSize(90, 60);
            QCOMPARE(image.size(), expected);
        }
        QVERIFY(OrientedPictures::looksUpright(image));
    }

    void hostilePicturesAreAnswered_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QSize>("box");
        for (int i = 0; i < m_hostile.size(); ++i) {
            const QString name = m_hostile.at(i).name;
            QTest::newRow(qPrintable(name + ", thumbnail")) << i << QSize(80, 80);
            QTest::newRow(qPrintable(name + ", whole")) << i << QSize();
        }
    }
    // A drawing naming itself or a pipe, a 16-bit PNG of 100 megapixels, a
    // progressive JPEG of empty scans, a drawing hiding another behind a
    // second "base64,", one carrying 40 pictures that fit one by one and
    // not together, a TIFF of one giant tile: each is answered at once, with
    // a message naming it and without the memory its decode would take. A
    // drawing asking for a style sheet (a pipe, a file of 1.2 GB, red rules)
    // is shown as drawn, the sheet unread. (Were the pipe opened, the read
    // would wait for a writer: one comes after three seconds, so that such a
    // fault fails here rather than hangs.) The time allowed grows with what
    // a plain parse of the same file takes in this run.
    void hostilePicturesAreAnswered()
    {
        QFETCH(int, fixture);
        QFETCH(QSize, box);
        QVERIFY(fixture < m_hostile.size());
        const HostilePictures::Fixture picture = m_hostile.at(fixture);
        std::atomic<bool> answered { false };
        const QByteArray pipe = QFile::encodeName(m_dir.filePath("hostile/pipe.png"));
        std::thread writer([&answered, pipe] {
            for (int waited = 0; !answered && waited < 30000; waited += 20) {
                if (waited >= 3000) {
                    const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        ::close(fd);
                        return;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        QElapsedTimer plain;
        plain.start();
        {
            QFile file(picture.path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(file.readAll());
            while (!xml.atEnd())
                xml.readNext();
        }
        const qint64 floor = plain.elapsed();

        const qint64 before = residentMB();
        resetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        const ScaledPicture read = ScaledPicture::read(picture.path, box);
        const qint64 took = clock.elapsed();
        const qint64 grown = peakMemoryMB() - before;
        answered = true;
        writer.join();

        if (picture.shown) {
            QCOMPARE(read.status(), ScaledPicture::Read);
            const QImage image = read.image();
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0x30, 0x60, 0xc0));
        } else {
            QVERIFY(read.status() != ScaledPicture::Read);
            QVERIFY(read.image().isNull());
            QVERIFY2(read.message().contains(QFileInfo(picture.path).fileName()), qPrintable(read.message()));
        }
        QVERIFY2(grown < 100, qPrintable(QString("grew by %1 MB").arg(grown)));
        // Not a speed goal (the benchmark measures that): a read that waited
        // on the pipe, recursed or decoded would take many seconds.
        QVERIFY2(took < qMax<qint64>(2500, 20 * floor),
                 qPrintable(QString("%1 ms (a plain parse %2 ms): %3").arg(took).arg(floor).arg(read.message())));
    }

    void drawings_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("says");
        const QByteArray head = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                                " width=\"60\" height=\"40\"><rect width=\"60\" height=\"40\" fill=\"#ff0000\"/>";
        const QByteArray png = encoded(OrientedPictures::upright(QSize(6, 4)), "PNG").toBase64();
        const QColor red(255, 0, 0);
        const QColor green(0, 255, 0);
        const QColor refused;
        const QByteArray classed = "<rect class=\"c\" width=\"60\" height=\"40\"/>";
        QTest::newRow("plain drawing") << head + "</svg>" << red << "";
        QTest::newRow("inner reference")
            << head + "<defs><rect id=\"r\" width=\"5\" height=\"5\"/></defs><use xlink:href=\"#r\" x=\"40\" y=\"20\"/></svg>" << red << "";
        QTest::newRow("inner reference given twice")
            << head + "<defs><rect id=\"r\" width=\"5\" height=\"5\"/></defs><use href=\"#r\" xlink:href=\"#r\"/></svg>"
            << red << "";
        QTest::newRow("picture carried inside")
            << head + "<image width=\"6\" height=\"4\" xlink:href=\"data:image/png;base64," + png + "\"/></svg>" << red
            << "";
        QByteArray wrapped = png;
        for (int at = 60; at < wrapped.size(); at += 65)
            wrapped.insert(at, "&#10;    ");
        QTest::newRow("picture carried inside, its base64 in lines")
            << head + "<image width=\"6\" height=\"4\" xlink:href=\"data:image/png;base64," + wrapped + "\"/></svg>"
            << red << "";
        QTest::newRow("style rules") << head + "<style>.c { fill: #00ff00 }</style>" + classed + "</svg>" << green << "";
        QTest::newRow("style sheet import left out, its rules kept")
            << head + "<style>@import url(/etc/hostname); .c { fill: #00ff00 }</style>" + classed + "</svg>" << green
            << "";
        QTest::newRow("script and foreign elements left out")
            << head + "<script>alert(1)</script><foreignObject><p xmlns=\"http://www.w3.org/1999/xhtml\">x</p>"
                      "</foreignObject></svg>"
            << red << "";
        QTest::newRow("link of an anchor left out")
            << head + "<a xlink:href=\"http://example.org/\"><rect width=\"5\" height=\"5\" fill=\"#ff0000\"/></a></svg>"
            << red << "";
        QTest::newRow("file named")
            << head + "<image width=\"6\" height=\"4\" xlink:href=\"/etc/hostname\"/></svg>" << refused << "refers to";
        QTest::newRow("address named")
            << head + "<image width=\"6\" height=\"4\" href=\"http://example.org/a.png\"/></svg>" << refused
            << "refers to";
        QTest::newRow("file named through an entity")
            << "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY pic \"<image xmlns:xlink='http://www.w3.org/1999/xlink'"
               " width='6' height='4' xlink:href='/etc/hostname'/>\">]>"
                + head + "&pic;</svg>"
            << refused << "refers to";
        QTest::newRow("entities of a drawing program")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">"
               "<!ENTITY ns_xlink \"http://www.w3.org/1999/xlink\"><!ENTITY green \"#00ff00\">]>"
               "<svg xmlns=\"&ns_svg;\" xmlns:xlink=\"&ns_xlink;\" width=\"60\" height=\"40\">"
               "<rect width=\"60\" height=\"40\" fill=\"&green;\"/></svg>")
            << green << "";
        QTest::newRow("entity naming another file")
            << "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY outside SYSTEM \"/etc/hostname\">]>" + head
                + "<text>&outside;</text></svg>"
            << refused << "entities";
        QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY l0 \"ha\">";
        for (int level = 1; level < 12; ++level)
            laughs += QByteArray("<!ENTITY l") + QByteArray::number(level) + " \""
                + QByteArray("&l" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
        QTest::newRow("entities that grow without end")
            << laughs + "]>" + head + "<text>&l11;</text></svg>" << refused << "damaged";
        QTest::newRow("drawing carried inside")
            << head + "<image width=\"6\" height=\"4\" xlink:href=\"data:image/svg+xml;base64,"
                   + QByteArray(head + "</svg>").toBase64() + "\"/></svg>"
            << refused << "not a plain picture";
        QTest::newRow("picture carried inside with padding half way")
            << head + "<image width=\"6\" height=\"4\" xlink:href=\"data:image/png;base64,AA==" + png + "\"/></svg>"
            << refused << "damaged";
        QTest::newRow("huge picture carried inside")
            << head + "<image width=\"6\" height=\"4\" xlink:href=\"data:image/gif;base64,"
                   + HostilePictures::png16(4000, 4000).toBase64() + "\"/></svg>"
            << refused << "too large";
        QTest::newRow("nested too deep") << head + QByteArray("<g>").repeated(300) + QByteArray("</g>").repeated(300) + "</svg>"
                                         << refused << "nested";
    }
    // A drawing is rendered as rebuilt from what a drawing needs: what
    // reaches outside it is left out or, where a picture would be missing,
    // the drawing is refused.
    void drawings()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QColor, colour);
        QFETCH(QString, says);
        const QString path = m_dir.filePath("drawing.svg");
        QVERIFY(write(path, svg));
        const ScaledPicture picture = ScaledPicture::read(path, QSize(30, 30));
        if (colour.isValid()) {
            QCOMPARE(picture.status(), ScaledPicture::Read);
            QCOMPARE(picture.image().size(), QSize(30, 20));
            QCOMPARE(picture.image().pixelColor(15, 10), colour);
        } else {
            QCOMPARE(picture.status(), says == "too large" ? ScaledPicture::TooLarge : ScaledPicture::Broken);
            QVERIFY2(picture.message().contains(says), qPrintable(picture.message()));
            QVERIFY2(picture.message().contains("drawing.svg"), qPrintable(picture.message()));
        }
    }

    void damagedPicturesAreToldFromOtherFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        const QByteArray jpeg = OrientedPictures::cameraJpeg(1);
        QByteArray overwritten = jpeg;
        overwritten.replace(0, 64, QByteArray(64, '\0'));
        QTest::newRow("photograph cut in its header") << "cut.jpg" << jpeg.left(100) << int(ScaledPicture::Broken);
        QTest::newRow("photograph with its start overwritten") << "zeroed.jpg" << overwritten << int(ScaledPicture::Broken);
        QTest::newRow("JPEG content under another name") << "data.bin" << jpeg.left(100) << int(ScaledPicture::Broken);
        QTest::newRow("text") << "notes.txt" << QByteArray("words, not pixels") << int(ScaledPicture::Unreadable);
        QTest::newRow("empty file named as a picture") << "empty.png" << QByteArray() << int(ScaledPicture::Broken);
        QTest::newRow("16-bit PNG of a sane size") << "deep.png" << HostilePictures::png16(300, 200)
                                                   << int(ScaledPicture::Read);
    }
    void damagedPicturesAreToldFromOtherFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        const QString path = m_dir.filePath(name);
        QVERIFY(write(path, bytes));
        const ScaledPicture picture = ScaledPicture::read(path, QSize(80, 80));
        QCOMPARE(int(picture.status()), status);
        if (status != ScaledPicture::Read)
            QVERIFY2(picture.message().contains(name), qPrintable(picture.message()));
    }

    // The memory a decode takes is weighed before it starts: the same
    // pixels cost more at 16 bits a channel than at 8, and a progressive
    // JPEG keeps its coefficients besides.
    void decodesAreWeighedByMemory_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("atLeast");
        QTest::addColumn<qint64>("atMost");
        const qint64 pixels = 9999LL * 10000;
        QTest::newRow("16-bit PNG, 100 megapixels") << HostilePictures::png16(9999, 10000) << pixels * 8 << pixels * 20;
        QTest::newRow("progressive JPEG, 100 megapixels")
            << HostilePictures::progressiveJpeg(9999, 10000, 3) << pixels * 6 << pixels * 12;
        // What its one tile unpacks to, whether or not a TIFF reader is here.
        QTest::newRow("TIFF of 16 x 16 pixels in one tile of 16384 x 16384")
            << HostilePictures::tiffTileBomb(16, 16, 16384) << 16384LL * 16384 * 4 << 16384LL * 16384 * 5;
        QTest::newRow("8-bit PNG, 1 megapixel") << encoded(QImage(1000, 1000, QImage::Format_RGB32), "PNG")
                                                << 4000000LL << 9000000LL;
    }
    void decodesAreWeighedByMemory()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, atLeast);
        QFETCH(qint64, atMost);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const qint64 weighed = PictureHeader::decodedBytes(PictureHeader::facts(buffer), QSize());
        QVERIFY2(weighed >= atLeast && weighed <= atMost, qPrintable(QString::number(weighed)));
    }

    // A GIF's frame may lie beyond its screen; the header weighs the decode
    // by both, the decoder cuts the frame to the screen. A picture read at
    // its own size tells the size it was read at, whatever was weighed.
    void ownSizeIsTheSizeRead_data()
    {
        QTest::addColumn<QPoint>("frameAt");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("read");
        QTest::newRow("frame on the screen, whole") << QPoint(2, 3) << QSize() << QSize(4, 10);
        QTest::newRow("frame below the screen, whole") << QPoint(0, 50) << QSize() << QSize(4, 10);
        QTest::newRow("frame right of the screen, whole") << QPoint(300, 0) << QSize() << QSize(4, 10);
        QTest::newRow("frame below the screen, box it fits in") << QPoint(0, 50) << QSize(64, 64) << QSize(4, 10);
        QTest::newRow("one pixel wide, frame far below, small box")
            << QPoint(0, 11000) << QSize(64, 64) << QSize(1, 8449);
    }
    void ownSizeIsTheSizeRead()
    {
        QFETCH(QPoint, frameAt);
        QFETCH(QSize, box);
        QFETCH(QSize, read);
        QByteArray gif = HugeHeaderPictures::gif(read.width(), read.height());
        qToLittleEndian<quint16>(quint16(frameAt.x()), gif.data() + 28);
        qToLittleEndian<quint16>(quint16(frameAt.y()), gif.data() + 30);
        const QString path = m_dir.filePath("frame.gif");
        QVERIFY(write(path, gif));
        const ScaledPicture picture = ScaledPicture::read(path, box);
        QCOMPARE(picture.status(), ScaledPicture::Read);
        QCOMPARE(picture.image().size(), read);
        QCOMPARE(picture.fullSize(), read);
    }

    // A read nobody waits for any more stops at its decoder's next read of
    // the file rather than decoding the rest.
    void abandonedReadStops()
    {
        // A photograph of noise: decoding it reads the file in
        // many small pieces.
        QImage noise(2000, 1500, QImage::Format_RGB32);
        quint32 seed = 1;
        for (int y = 0; y < noise.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = (seed = seed * 1664525u + 1013904223u);
        }
        const QString path = m_dir.filePath("noise.png");
        QVERIFY(write(path, encoded(noise, "PNG")));
        int asked = 0;
        const ScaledPicture whole = ScaledPicture::read(path, QSize(), Qt::KeepAspectRatio, [&asked] {
            ++asked;
            return false;
        });
        QCOMPARE(whole.status(), ScaledPicture::Read);
        QVERIFY2(asked > 100, qPrintable(QString::number(asked)));

        int askedBeforeGivingUp = 0;
        const ScaledPicture given = ScaledPicture::read(path, QSize(), Qt::KeepAspectRatio, [&askedBeforeGivingUp] {
            return ++askedBeforeGivingUp > 3;
        });
        QCOMPARE(given.status(), ScaledPicture::Abandoned);
        QVERIFY(given.image().isNull());
        QVERIFY2(askedBeforeGivingUp < 10, qPrintable(QString::number(askedBeforeGivingUp)));
    }


    // A drawing of twenty thousand elements is rebuilt element by
    // element; a read given up during the rebuild stops there, in a small
    // part of the time the whole read takes in this run.
    void abandonedRebuildStops()
    {
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">";
        for (int i = 0; i < 20000; ++i)
            svg += "<rect x=\"" + QByteArray::number(i % 100) + "\" width=\"1\" height=\"1\" fill=\"#102030\"/>";
        svg += "</svg>";
        const QString path = m_dir.filePath("many.svg");
        QVERIFY(write(path, svg));
        QElapsedTimer clock;
        clock.start();
        const ScaledPicture whole = ScaledPicture::read(path, QSize(50, 50));
        const qint64 wholeMs = clock.elapsed();
        QCOMPARE(whole.status(), ScaledPicture::Read);

        int asked = 0;
        clock.restart();
        const ScaledPicture given = ScaledPicture::read(path, QSize(50, 50), Qt::KeepAspectRatio, [&asked] {
            return ++asked > 3;
        });
        const qint64 givenMs = clock.elapsed();
        QCOMPARE(given.status(), ScaledPicture::Abandoned);
        QVERIFY(given.image().isNull());
        QVERIFY2(asked < 10, qPrintable(QString::number(asked)));
        QVERIFY2(givenMs * 4 < wholeMs, qPrintable(QString("%1 ms of %2 ms").arg(givenMs).arg(wholeMs)));
    }

    // Heavy decodes take turns across the process: while one is held up
    // half way, a second waits for it rather than decoding beside it.
    void heavyDecodesTakeTurns()
    {
        // 72 MB decoded (16 bits a channel), within what a read may take.
        const QString first = m_dir.filePath("heavy-1.png");
        const QString second = m_dir.filePath("heavy-2.png");
        QVERIFY(write(first, HostilePictures::png16(3000, 3000)));
        QVERIFY(write(second, HostilePictures::png16(3000, 3000)));

        std::atomic<bool> firstDecoding { false };
        std::atomic<bool> firstDone { false };
        std::atomic<bool> secondDoneBeforeFirst { false };
        ScaledPicture::Status firstStatus = ScaledPicture::Unreadable;
        std::thread one([&] {
            bool held = false;
            const ScaledPicture picture = ScaledPicture::read(first, QSize(), Qt::KeepAspectRatio, [&] {
                if (!held) {
                    held = true;
                    firstDecoding = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                }
                return false;
            });
            firstStatus = picture.status();
            firstDone = true;
        });
        while (!firstDecoding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const ScaledPicture picture = ScaledPicture::read(second, QSize());
        secondDoneBeforeFirst = !firstDone;
        one.join();
        QCOMPARE(firstStatus, ScaledPicture::Read);
        QCOMPARE(picture.status(), ScaledPicture::Read);
        QVERIFY(!secondDoneBeforeFirst);
    }
};

QTEST_MAIN(tst_ScaledPicture)
#include "tst_ScaledPicture.moc"
