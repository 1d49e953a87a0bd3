// The tuners' pictures the build draws: each instrument upright at about
// 800 x 1200, each chooser button in four states that differ, at twice the
// button's size, and no two instruments alike.

#include "AppTestMain.h"

#include <QImage>

namespace {

const QStringList kWords = {"Violin", "Viola",    "Cello",    "DoubleBass", "Guitar", "BassGuitar",
                            "Banjo",  "Ukulele", "Mandolin", "Balalaika",  "Dombra"};

QString normalButton(const QString& word)
{
    return word == "Cello" ? QString(":/_resources/imgs/CelloButton.png") : ":/" + word + "Button.png";
}

// Share of pixels whose colour differs clearly between two pictures of the
// same size.
double differingShare(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                          + std::abs(qBlue(p[col]) - qBlue(q[col]));
            if (d > 40)
                ++differing;
        }
    }
    return double(differing) / (x.width() * x.height());
}

} // namespace

class tst_TunerPictures : public QObject
{
    Q_OBJECT
private slots:
    void instruments()
    {
        QList<QImage> pictures;
        for (const QString& word : kWords) {
            const QImage picture(":/" + word + ".jpg");
            QVERIFY2(!picture.isNull(), qPrintable(word));
            QCOMPARE(picture.size(), QSize(800, 1200));
            // The instrument stands in the middle, lit against a dark stage.
            const QColor corner = picture.pixelColor(5, 5);
            QVERIFY(corner.lightness() < 40);
            pictures << picture;
        }
        for (int i = 0; i < pictures.size(); ++i)
            for (int j = i + 1; j < pictures.size(); ++j)
                QVERIFY2(differingShare(pictures[i], pictures[j]) > 0.02, qPrintable(kWords[i] + " " + kWords[j]));
    }

    void chooserButtons()
    {
        for (const QString& word : kWords) {
            const QList<QImage> states = {QImage(normalButton(word)), QImage(":/" + word + "Button_hvr.png"),
                                          QImage(":/" + word + "Button_pressed.png"),
                                          QImage(":/" + word + "Button_pressed_hvr.png")};
            for (const QImage& state : states) {
                QVERIFY2(!state.isNull(), qPrintable(word));
                QCOMPARE(state.size(), QSize(184, 184));
            }
            for (int i = 0; i < states.size(); ++i)
                for (int j = i + 1; j < states.size(); ++j)
                    QVERIFY2(states[i] != states[j], qPrintable(QString("%1 %2 %3").arg(word).arg(i).arg(j)));
        }
        // The cello's normal picture lives only at its own path.
        QVERIFY(QImage(":/CelloButton.png").isNull());
    }

    void smallPictures()
    {
        QCOMPARE(QImage(":/spinbox_button_dw.png").size(), QSize(9, 9));
        QCOMPARE(QImage(":/spinbox_button_dw@2x.png").size(), QSize(18, 18));
        QVERIFY(!QImage(":/aboutbackground.png").isNull());
        QVERIFY(!QImage(":/recommend.png").isNull());
        QVERIFY(!QImage(":/appicon.png").isNull());
    }
};

STRUMVALE_APP_TEST_MAIN(tst_TunerPictures)
#include "tst_TunerPictures.moc"
