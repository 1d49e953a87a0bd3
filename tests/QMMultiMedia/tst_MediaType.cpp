/*
 * Checks that a file name is sorted into audio, video, image or other by its extension alone,
 * whatever its case. The names are plain strings and no such files are created. One table of rows
 * feeds a single test, which asks mediaType() and the three yes-or-no functions about the same
 * name.
 */
#include <QMMultiMedia/MediaType.h>

#include <QtTest>

class tst_MediaType : public QObject
{
    Q_OBJECT
private slots:
    void classify_data();
    void classify();
};

void tst_MediaType::classify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("upper-case mp3") << "Song.MP3" << int(QMMultiMedia::Audio);
    QTest::newRow("wav with path") << "/music/a b/take.wav" << int(QMMultiMedia::Audio);
    QTest::newRow("3ga") << "voice.3ga" << int(QMMultiMedia::Audio);
    QTest::newRow("aiff") << "x.aiff" << int(QMMultiMedia::Audio);
    QTest::newRow("upper-case m4v") << "Clip.M4V" << int(QMMultiMedia::Video);
    QTest::newRow("3gp") << "clip.3gp" << int(QMMultiMedia::Video);
    QTest::newRow("vob") << "DVD.vob" << int(QMMultiMedia::Video);
    QTest::newRow("upper-case tiff") << "Scan.TIFF" << int(QMMultiMedia::Image);
    QTest::newRow("jpeg") << "photo.jpeg" << int(QMMultiMedia::Image);
    QTest::newRow("gif") << "a.gif" << int(QMMultiMedia::Image);
    QTest::newRow("text") << "notes.txt" << int(QMMultiMedia::Other);
    // The whole name equals a known extension, but without a dot it does not count as one.
    QTest::newRow("no dot") << "mp3" << int(QMMultiMedia::Other);
    QTest::newRow("empty") << "" << int(QMMultiMedia::Other);
    QTest::newRow("only the end counts") << "song.mp3.bak" << int(QMMultiMedia::Other);
    // The last dot of the path belongs to the folder, so it must not lend its type to the file.
    QTest::newRow("extension in the folder") << "/a.mp3/readme" << int(QMMultiMedia::Other);
}

void tst_MediaType::classify()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QCOMPARE(QMMultiMedia::mediaType(name), type);
    // The three answers must agree with mediaType(): one is true for a known type, and for Other
    // all are false.
    QCOMPARE(QMMultiMedia::isAudio(name), type == QMMultiMedia::Audio);
    QCOMPARE(QMMultiMedia::isVideo(name), type == QMMultiMedia::Video);
    QCOMPARE(QMMultiMedia::isImage(name), type == QMMultiMedia::Image);
}

QTEST_GUILESS_MAIN(tst_MediaType)
#include "tst_MediaType.moc"
