#include <QMMultiMedia/ID3Info.h>
#include <QMMultiMedia/MediaType.h>
#include <QMWidgets/HelpDisplay.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdint>
#include <cstdlib>

// The pictures beside an audio file and the introduction's slides are
// files the program did not make. The input's first byte names the
// picture's file ending (the rest is its content); the whole input is also
// taken as a file name for the media type. A cover or slide that is read is
// never larger than its limit, and the type of a name depends on its
// ending only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_media";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static const QString folder = [] {
        const QString path = QDir::temp().filePath(QStringLiteral("fuzz_media-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(path);
        return path;
    }();

    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString text = QString::fromUtf8(bytes);
    const int type = QMMultiMedia::mediaType(text);
    if (type != QMMultiMedia::mediaType("folder/" + text))
        std::abort();
    if (QMMultiMedia::isImage(text) + QMMultiMedia::isAudio(text) + QMMultiMedia::isVideo(text) != (type != QMMultiMedia::Other))
        std::abort();
    if (size < 1)
        return 0;

    static const char* const endings[] = { "jpg", "png", "bmp", "gif", "tif", "tiff", "jpeg" };
    const QString picture = folder + "/cover." + endings[data[0] % 7];
    {
        QFile file(picture);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(bytes.mid(1));
    }
    const QPixmap cover = QMMultiMedia::ID3Info(folder + "/song.mp3").cover();
    if (qint64(cover.width()) * cover.height() > QMMultiMedia::ID3Info::maximumCoverPixels)
        std::abort();
    const QImage slide = QMWidgets::HelpDisplay::readSlide(picture);
    if (qint64(slide.width()) * slide.height() > QMWidgets::HelpDisplay::maximumSlidePixels)
        std::abort();
    QFile::remove(picture);
    return 0;
}
