/*
 * Builds one window with an animated wire-frame cube on the left and a grid of processed pictures
 * on the right. The cube is redrawn in full at each timer tick: CubeView advances two angles, and
 * its paint handler builds a fresh model, draws it on an ImageProcess canvas and copies that to
 * the widget. The pictures are computed once, while the window is built, from a single sample
 * image; each PictureTile then only scales its own result.
 */
#include "../GalleryEntry.h"

#include <graphics/G3D.h>
#include <graphics/ImageHelpers.h>
#include <graphics/ImageProcess.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

// The graphics library at work: a wire-frame cube turning on a planar
// buffer, and one picture through each of the picture helpers.
namespace {

constexpr int background = 0x1B2130;
constexpr int floorColour = 0x262E42;
constexpr int edgeColour = 0x7FD3FF;
constexpr int vertexColour = 0xFFB347;

// A cube drawn each frame from its resting corners, turned by the angles
// so far, so that rounding never piles up in the model.
class CubeView : public QWidget
{
public:
    explicit CubeView(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumSize(320, 320);
        setToolTip(tr("A G3D wire-frame model drawn on an ImageProcess buffer"));
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // Both angles stay within 0 to 359. The second turns twice as fast, so the motion
            // repeats after 360 ticks, about 12 seconds at 33 ms each.
            m_angleX = (m_angleX + 1) % 360;
            m_angleY = (m_angleY + 2) % 360;
            update();
        });
        timer->start(33);
    }

    ~CubeView() override
    {
        // The projection belongs to every model in the process.
        G3DModel({}).model.setProjection(MGraphX::G3D::defaultProjectionFactor,
                                         MGraphX::G3D::defaultProjectionDistance);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        // The canvas is measured in device pixels: a widget 400 wide at ratio 1.5 gets 600. The
        // lower bound of 1 keeps a widget of no width or height from asking for an empty canvas.
        const int w = qMax(1, qRound(width() * ratio));
        const int h = qMax(1, qRound(height() * ratio));
        const int side = std::min(w, h);
        const float half = side * 0.2f;

        MGraphX::ImageProcess canvas(24, w, h, background);
        // Drawn before the cube so that the cube's lines lie over it. With a side of 320 its
        // centre is 115 pixels below the middle.
        canvas.fillEllipse(w / 2, h / 2 + int(side * 0.36), int(side * 0.3), int(side * 0.06), floorColour);

        // Corners 0 to 3 form the face at -half and 4 to 7 the one at +half, in the same turning
        // order; the edge table relies on this numbering.
        const float corners[] = {-half, -half, -half, half, -half, -half, half, half, -half, -half, half, -half,
                                 -half, -half, half,  half, -half, half,  half, half, half,  -half, half, half};
        G3DModel cube(corners);
        // Viewed from four half-sides away: the near face looks a third
        // larger, the far one a fifth smaller.
        const int distance = int(half * 4);
        cube.model.setProjection(distance, distance);
        cube.model.moveX(w / 2.0f);
        cube.model.moveY(h / 2.0f);
        cube.model.rotateX(m_angleX);
        cube.model.rotateY(m_angleY);
        cube.model.rotateZ(20);
        cube.model.drawEdgesPrimary(&canvas);
        cube.model.drawVerticesSecondary(&canvas);
        // One-pixel lines vanish on a dense screen: there each line is drawn
        // again a pixel to the right and a pixel lower.
        if (ratio >= 1.5) {
            cube.model.moveX(1);
            cube.model.drawEdgesPrimary(&canvas);
            cube.model.moveX(-1);
            // The step right is undone first, so this copy is shifted down only. The vertices are
            // drawn once more at the end, over the added lines. The model is not moved back, as it
            // ends with this paint.
            cube.model.moveY(1);
            cube.model.drawEdgesPrimary(&canvas);
            cube.model.drawVerticesSecondary(&canvas);
        }

        QImage frame = canvas.toImage();
        // Marks the canvas as dense, so that it is drawn at the widget's logical size instead of
        // enlarged by the ratio.
        frame.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(0, 0, frame);
    }

private:
    struct G3DModel
    {
        // A null pointer gives a model with no corners or edges; the destructor uses one merely to
        // reach setProjection.
        explicit G3DModel(const float* corners)
            : model(corners ? 8 : 0, corners, corners ? 12 : 0, edges, edgeColour, vertexColour, 0, 0, 0)
        {
        }
        // Twelve pairs of corner indices: four around the first face, four around the second, then
        // four joining corner n to n + 4.
        static constexpr int edges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
        MGraphX::G3D model;
    };

    int m_angleX = 25;
    int m_angleY = 0;
};

// A picture fitted into the tile at the screen's own resolution, over a
// chequer so that transparency shows.
class PictureTile : public QWidget
{
public:
    PictureTile(const QImage& picture, QWidget* parent)
        : QWidget(parent)
        , m_picture(picture)
    {
        setFixedSize(240, 180);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int cell = 10;
        for (int y = 0; y < height(); y += cell) {
            // The parity of the cell's column plus row picks the colour: (10, 0) gives 1 and grey,
            // (10, 10) gives 2 and white.
            for (int x = 0; x < width(); x += cell)
                painter.fillRect(x, y, cell, cell, ((x + y) / cell) % 2 ? QColor(0xcc, 0xcc, 0xcc) : Qt::white);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The whole picture stays visible and centred: 480 x 360 fills the 240 x 180 tile exactly,
        // while a square one becomes 180 x 180 with 30 pixels free on either side.
        const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, m_picture);
    }

private:
    QImage m_picture;
};

QImage samplePicture()
{
    QImage picture(":/graphics/sample.png");
    if (picture.isNull()) {
        Gallery::status(QObject::tr("The sample picture :/graphics/sample.png is missing; showing a gradient"));
        picture = QImage(480, 360, QImage::Format_ARGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 480, 360);
        gradient.setColorAt(0, QColor(20, 20, 140));
        gradient.setColorAt(1, QColor(255, 210, 63));
        painter.fillRect(picture.rect(), gradient);
    }
    // Either source leaves in the same format, so the helpers get 32-bit pixels with alpha
    // whatever the file held.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// The picture faded out toward its edges through a mask, with a bubble.
QImage maskedWithBubble(const QImage& picture)
{
    QImage mask(picture.size(), QImage::Format_RGB32);
    QPainter maskPainter(&mask);
    // For a picture 480 wide the radius is 264: solid red reaches about 145 pixels from the
    // centre, then darkens to black at 264. The corners of a 480 x 360 picture, some 300 away, are
    // fully black.
    QRadialGradient fade(mask.rect().center(), mask.width() * 0.55);
    fade.setColorAt(0.55, Qt::red);
    fade.setColorAt(1, Qt::black);
    maskPainter.fillRect(mask.rect(), fade);
    // Painting on the mask has to be finished before it is converted to a pixmap below.
    maskPainter.end();

    QImage result = MGraphX::applyAlphaMask(QPixmap::fromImage(picture), QPixmap::fromImage(mask)).toImage();
    QPainter painter(&result);
    QFont font;
    font.setPixelSize(30);
    font.setBold(true);
    MGraphX::drawBubble(&painter, QPoint(40, 36), QObject::tr("G major"), font, QColor(200, 80, 30), true, 0.95f);
    return result;
}

QWidget* tile(const QString& title, const QImage& picture, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QLabel(title, box);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    layout->addWidget(new PictureTile(picture, box));
    return box;
}

QWidget* graphicsWindow()
{
    auto* window = new QWidget;
    window->setWindowTitle(QObject::tr("Graphics"));
    auto* layout = new QHBoxLayout(window);

    auto* cubeColumn = new QVBoxLayout;
    auto* cubeCaption = new QLabel(QObject::tr("Wire-frame cube"), window);
    cubeCaption->setAlignment(Qt::AlignCenter);
    cubeColumn->addWidget(cubeCaption);
    cubeColumn->addWidget(new CubeView(window), 1);
    layout->addLayout(cubeColumn, 1);

    const QImage picture = samplePicture();
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    const QList<QPair<QString, QImage>> forms = {
        {QObject::tr("Original"), picture},
        {QObject::tr("Greyscale"), MGraphX::greyscaleImage(picture)},
        {QObject::tr("Brightness +20, contrast +40"), MGraphX::adjustBrightnessContrast(picture, 20, 40)},
        {QObject::tr("Blue recoloured to red"), MGraphX::recolorImage(picture, QColor(0, 0, 255), QColor(220, 50, 30))},
        {QObject::tr("Blurred, radius 10"), MGraphX::blurImage(picture, picture.rect(), 10, false)},
        {QObject::tr("Alpha mask and bubble"), maskedWithBubble(picture)},
    };
    // Three to a row in list order: index 4 lands in row 1, column 1.
    for (int i = 0; i < forms.size(); ++i)
        grid->addWidget(tile(forms[i].first, forms[i].second, window), i / 3, i % 3);
    layout->addLayout(grid);
    return Gallery::scrollingWindow(window);
}

} // namespace

GALLERY_ENTRY("graphics", "Graphics", graphicsWindow);
