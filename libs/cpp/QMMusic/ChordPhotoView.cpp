#include "ChordPhotoView.h"

#include "PictureAtSize.h"

#include <QMWidgets/App.h>

#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QPixmap>

namespace QMMusic {

using QMWidgets::App;

QString chordPhotoCode(const QString& instrumentId, const QVector<int>& fingering)
{
    if (instrumentId == QLatin1String("piano"))
        return pianoKeyPattern(fingering);
    QString code;
    for (int value : fingering)
        code += value < 0 ? QStringLiteral("X") : QString::number(value);
    return code;
}

QString chordPhotoName(const QString& libraryPath, const QString& instrumentId,
                       const QVector<int>& fingering)
{
    return ":/" + libraryPath + "_resources/imgs/Chords/" + instrumentId + "_"
           + chordPhotoCode(instrumentId, fingering) + ".jpg";
}

void appendUniqueLine(const QString& fileName, const QString& line)
{
    const QString path = App::instance()->appDataFolder(true) + fileName;

    QByteArray content;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        content = in.readAll();
        in.close();
    }
    const int zero = content.indexOf('\0');
    if (zero >= 0)
        content.truncate(zero);

    // Whole lines only: "C" must not be taken as present in a file that holds
    // "AC". Line ends written elsewhere as CR LF count as plain line ends.
    QString text = QString::fromUtf8(content);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    if (("\n" + text).contains("\n" + line + "\n"))
        return;

    QByteArray entry = line.toUtf8() + '\n';
    // A last line without its line end would otherwise run into the new one.
    if (!content.isEmpty() && !content.endsWith('\n'))
        entry.prepend('\n');

    QFile out(path);
    if (!out.open(QIODevice::Append)) {
        qWarning() << "appendUniqueLine: cannot open" << path << out.errorString();
        return;
    }
    if (out.write(entry) != entry.size())
        qWarning() << "appendUniqueLine: cannot write" << path << out.errorString();
}

ChordPhotoView::ChordPhotoView(QWidget* parent)
    : ChordBaseView(parent)
{
}

void ChordPhotoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QBrush background(QColor(71, 71, 71));
    if (App::isSmallScreen()) {
        const QPixmap tile(":/panelbackground.png");
        // Without the panel picture the solid colour still covers the view.
        if (!tile.isNull())
            background = QBrush(tile);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRect(rect());

    // Read at the size it is shown rather than whole: the photographs are
    // made for dense screens, and decoding all their pixels to shrink them
    // again was a good part of the window's first frame. Read again on every
    // paint, so the view holds no picture of its own.
    const QString name = chordPhotoName(App::instance()->libraryPath(), instrumentId, fingering);
    const qreal ratio = App::devicePixelRatio();
    const QSize device(int(width() * ratio), int(height() * ratio));
    drawScaledPicture(&painter, QPixmap::fromImage(PictureAtSize::read(name, device, Qt::KeepAspectRatio)), ratio);
}

} // namespace QMMusic
