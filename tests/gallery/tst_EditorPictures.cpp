// The annotation editor's host pictures: every text-less button shows a
// picture, the tool pictures and cursors can be told apart, the cursors take
// the pen colour only where they should, and the thickness icons grow.

#include "GalleryHost.h"

#include <QMWidgets/App.h>
#include <QMWidgets/_ImageNoteEditor/ImageNoteEditor.h>
#include <QMWidgets/_ImageNoteEditor/NoteEditWidget.h>
#include <graphics/ImageHelpers.h>

#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <iterator>

namespace {

// The cursor test counts pixels by exact match with this colour and then has recolorImage replace
// it. The comparison includes alpha, so a half-transparent or slightly shaded blue pixel is not
// counted.
const QColor PureBlue(0, 0, 255);

// Pixels that differ clearly between two pictures of one size, over a
// neutral grey so that transparency counts too.
int clearlyDifferent(const QImage& a, const QImage& b)
{
    // Drawing onto an opaque grey image blends alpha into the colours: a fully transparent pixel
    // becomes 128, 128, 128 and so differs from opaque white by 381 in all.
    auto flat = [](const QImage& image) {
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(QColor(128, 128, 128));
        QPainter painter(&out);
        painter.drawImage(0, 0, image);
        return out;
    };
    const QImage fa = flat(a);
    const QImage fb = flat(b);
    int count = 0;
    // The bounds come from the first picture alone, so callers must pass a second one of the same
    // size.
    for (int y = 0; y < fa.height(); ++y)
        for (int x = 0; x < fa.width(); ++x) {
            const QColor ca = fa.pixelColor(x, y);
            const QColor cb = fb.pixelColor(x, y);
            // The comparison yields 0 or 1, which is what gets added. Channel differences of 40,
            // 30 and 20 make 90 and do not count; 40, 40 and 20 make 100 and do.
            count += qAbs(ca.red() - cb.red()) + qAbs(ca.green() - cb.green()) + qAbs(ca.blue() - cb.blue()) > 96;
        }
    return count;
}

QImage picture(const QString& name, const QSize& size)
{
    // Ignoring the aspect ratio makes the result exactly the size asked for, which the fixed pixel
    // loops in thicknessIconsGrow rely on.
    return QImage(name).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

struct Cursor
{
    const char* name;
    // True demands at least 8 pure blue pixels that change with the pen colour; false demands that
    // recolouring leaves no clear difference.
    bool recoloured;
};

// Both cursor tests run from this table, so a new row is checked on its own and against every
// other row. The names also serve as test row tags and should stay unique.
const Cursor Cursors[] = {
    {":/Pen_cur.png", true},         {":/Eraser_cur.png", false},     {":/Highlighter_cur.png", true},
    {":/Rect_cur.png", true},        {":/FilledRect_cur.png", true},  {":/Blur_cur.png", false},
    {":/Oval_cur.png", true},        {":/Line_cur.png", true},        {":/Arrow_cur.png", true},
    {":/Text_cur.png", true},
};

} // namespace

class tst_EditorPictures : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test, so the editor and the note are built with the
    // style sheets already applied.
    void initTestCase() { Gallery::applyStyleSheets(); }

    void everyRuleNamesAnExistingPicture()
    {
        QFile rules(":/gallery/host/noteeditor.qss");
        QVERIFY(rules.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(rules.readAll());
        int urls = 0;
        // Captures only unquoted paths that start with a colon: url(:/a.png) gives :/a.png.
        QRegularExpressionMatchIterator it = QRegularExpression(R"(url\((:[^)]+)\))").globalMatch(text);
        while (it.hasNext()) {
            const QString path = it.next().captured(1);
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
            ++urls;
        }
        // Without this, a sheet in which the pattern matches nothing would pass unchecked.
        QVERIFY(urls > 0);
    }

    // Each button the editor and its note leave without text shows a
    // picture of its own: its face is not plain.
    void everyTextlessButtonShowsAPicture()
    {
        QMWidgets::ImageNoteEditor editor;
        QMWidgets::NoteEditWidget note;
        editor.show();
        note.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(QTest::qWaitForWindowExposed(&note));
        QList<QPushButton*> buttons = editor.findChildren<QPushButton*>() + note.findChildren<QPushButton*>();
        QMap<QString, QImage> faces;
        for (QPushButton* button : buttons) {
            if (!button->text().isEmpty() || !button->icon().isNull())
                continue;
            button->show();
            const QImage face = button->grab().toImage();
            QVERIFY2(face.width() >= 16 && face.height() >= 16, qPrintable(button->objectName()));
            // The top left pixel stands for the background; whatever differs clearly from it
            // counts as picture.
            const QColor corner = face.pixelColor(0, 0);
            int marked = 0;
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x) {
                    const QColor c = face.pixelColor(x, y);
                    marked += qAbs(c.red() - corner.red()) + qAbs(c.green() - corner.green())
                            + qAbs(c.blue() - corner.blue()) > 96;
                }
            // More than a twentieth of the face must be marked: for 32 x 32 that is 1024 / 20 =
            // 51, so at least 52 pixels.
            QVERIFY2(marked > face.width() * face.height() / 20,
                     qPrintable(button->objectName() + QString(" %1 of %2x%3").arg(marked).arg(face.width()).arg(face.height())));
            faces.insert(button->objectName(), face);
        }
        // Faces are keyed by object name, so two buttons sharing a name would collapse into one
        // entry and lower this count.
        QCOMPARE(faces.size(), 21);
        // No two faces alike.
        const QStringList names = faces.keys();
        for (int i = 0; i < names.size(); ++i)
            for (int j = i + 1; j < names.size(); ++j) {
                const QImage a = faces.value(names.at(i));
                // Buttons may differ in size, and clearlyDifferent needs equal ones.
                const QImage b = faces.value(names.at(j)).scaled(a.size());
                QVERIFY2(clearlyDifferent(a, b) > 20, qPrintable(names.at(i) + " / " + names.at(j)));
            }
    }

    void cursorsTakeThePenColourWhereTheyShould_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("recoloured");
        for (const Cursor& cursor : Cursors)
            QTest::newRow(cursor.name) << QString(cursor.name) << cursor.recoloured;
    }

    void cursorsTakeThePenColourWhereTheyShould()
    {
        QFETCH(QString, name);
        QFETCH(bool, recoloured);
        const QImage image = QImage(name).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        int blue = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                blue += image.pixelColor(x, y) == PureBlue;
        const QImage red = MGraphX::recolorImage(image, PureBlue, Qt::red).convertToFormat(QImage::Format_ARGB32);
        const int changed = clearlyDifferent(image, red);
        if (recoloured) {
            QVERIFY2(blue >= 8, qPrintable(QString::number(blue)));
            // Blue turned to red differs by 510, far over the threshold of 96, so each replaced
            // pixel counts; blended edge pixels may add more.
            QVERIFY(changed >= blue);
        } else {
            QCOMPARE(changed, 0);
        }
        // Something marks the middle, where the hot spot is.
        int near = 0;
        // A block of 9 x 9 pixels centred on (16, 16); one mostly opaque pixel is enough.
        for (int y = 12; y <= 20; ++y)
            for (int x = 12; x <= 20; ++x)
                near += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY(near > 0);
    }

    void cursorsDiffer()
    {
        const int count = int(std::size(Cursors));
        // Starting j after i compares each pair once and never a cursor with itself.
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                const char* a = Cursors[i].name;
                const char* b = Cursors[j].name;
                QVERIFY2(clearlyDifferent(picture(a, {32, 32}), picture(b, {32, 32})) > 12,
                         qPrintable(QString(a) + " / " + b));
            }
    }

    // Ink across the middle column: more for every wider entry; the dash
    // entry's stroke has gaps.
    void thicknessIconsGrow()
    {
        // Starting from zero makes the 1 px icon show some ink too.
        int last = 0;
        for (int px : {1, 2, 3, 4, 5, 10, 15}) {
            const QImage icon = picture(":/" + QString::number(px) + "px.png", {32, 32});
            int ink = 0;
            for (int y = 0; y < 32; ++y)
                ink += qAlpha(icon.pixel(16, y)) > 100;
            QVERIFY2(ink > last, qPrintable(QString::number(px)));
            last = ink;
        }
        const QImage dash = picture(":/dash.png", {32, 32});
        int gaps = 0;
        // Looks along the middle row, leaving out four columns at either end so that an empty
        // margin is not taken for gaps.
        for (int x = 4; x < 28; ++x)
            gaps += qAlpha(dash.pixel(x, 16)) < 50;
        QVERIFY(gaps >= 4);
    }
};

int main(int argc, char** argv)
{
    // Widgets need the application object, so it is created before the tests run.
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleGallery");
    tst_EditorPictures tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_EditorPictures.moc"
