// Draws the piano chord pictures: for every distinct key pattern of the piano
// chord table, "a_<pattern>.png" (one octave, C to B, the chord's keys
// marked) and "b_<pattern>.png" (the same keys with their note names). A
// pattern is twelve characters for C to B, "0" where the chord presses that
// pitch class in either octave and "X" where it does not: the name the chord
// views look the pictures up by.
//
//   pianokeys <PianoChords.csv> <output-dir>
//
// The pictures are 300 x 200, transparent outside the keyboard. The top
// fifth stays empty: the views write the chord's name there.

#include <TableFile.h>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cstdio>

namespace {

const int kWidth = 300;
const int kHeight = 200;

int fail(const QString& message)
{
    std::fprintf(stderr, "pianokeys: %s\n", qPrintable(message));
    return 1;
}

// Reads every chord's pattern from the table; an empty set and a message on
// a row that cannot be read.
QSet<QString> readPatterns(const QString& path, QString* error)
{
    tables::Table table;
    QVector<tables::ChordRow> rows;
    if (!tables::readChordTable(path, &rows, error, &table))
        return {};
    if (!tables::isKeyTable(table)) {
        *error = path + ": expected index,root,type,keys";
        return {};
    }
    QSet<QString> patterns;
    for (const tables::ChordRow& row : rows) {
        QString pattern(12, QLatin1Char('X'));
        for (int key = 0; key < row.values.size(); ++key)
            if (row.values.at(key) == 0)
                pattern[(tables::kLowestChordKey + key) % 12] = QLatin1Char('0');
        if (!pattern.contains(QLatin1Char('0'))) {
            *error = QStringLiteral("%1:%2: a chord without keys").arg(path).arg(row.line);
            return {};
        }
        patterns.insert(pattern);
    }
    if (patterns.isEmpty())
        *error = path + " holds no chord";
    return patterns;
}

struct Key {
    QRectF rect;
    bool black;
};

// The twelve keys of one octave in the picture, C first.
QVector<Key> octave()
{
    const qreal left = 24, top = 46, white = 36, whiteHeight = 146;
    const qreal black = 22, blackHeight = 90;
    static const int whiteOf[12] = { 0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6 };
    QVector<Key> keys;
    keys.reserve(12);
    for (int pc = 0; pc < 12; ++pc) {
        if (whiteOf[pc] >= 0) {
            keys.append({ QRectF(left + whiteOf[pc] * white, top, white, whiteHeight), false });
        } else {
            // A black key sits over the line between its two white neighbours,
            // nudged outwards in its group as on a real keyboard.
            const int below = whiteOf[pc - 1];
            static const qreal nudge[12] = { 0, -3, 0, 3, 0, 0, -4, 0, 0, 0, 4, 0 };
            const qreal centre = left + (below + 1) * white + nudge[pc];
            keys.append({ QRectF(centre - black / 2, top, black, blackHeight), true });
        }
    }
    return keys;
}

QString noteName(int pc, bool flatToo)
{
    static const char* const sharps[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    static const char* const flats[12] = { "", "Db", "", "Eb", "", "", "Gb", "", "Ab", "", "Bb", "" };
    QString name = QString::fromLatin1(sharps[pc]);
    if (flatToo && *flats[pc])
        name += QLatin1Char('\n') + QString::fromLatin1(flats[pc]);
    return name;
}

QImage draw(const QString& pattern, bool names)
{
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QVector<Key> keys = octave();
    const QColor pressedWhite(255, 196, 92), pressedBlack(224, 128, 20), mark(200, 40, 30);

    // The keyboard's case: a dark frame behind the keys, showing between them.
    const QRectF all = keys[0].rect.united(keys[11].rect).adjusted(-6, -8, 6, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 28, 32));
    p.drawRoundedRect(all, 6, 6);
    p.setBrush(QColor(150, 20, 24));
    p.drawRect(QRectF(all.left() + 6, all.top() + 3, all.width() - 12, 3));

    QFont font;
    font.setBold(true);
    for (int pass = 0; pass < 2; ++pass) {
        for (int pc = 0; pc < 12; ++pc) {
            const Key& key = keys[pc];
            if (key.black != (pass == 1))
                continue;
            const bool pressed = pattern.at(pc) == QLatin1Char('0');
            QPainterPath shape;
            shape.addRoundedRect(key.rect.adjusted(0.75, 0, -0.75, 0), 3, 3);
            QLinearGradient shade(key.rect.topLeft(), key.rect.bottomLeft());
            if (key.black) {
                shade.setColorAt(0, pressed ? pressedBlack.darker(130) : QColor(20, 20, 22));
                shade.setColorAt(1, pressed ? pressedBlack : QColor(70, 70, 76));
            } else {
                shade.setColorAt(0, pressed ? pressedWhite.darker(115) : QColor(236, 236, 230));
                shade.setColorAt(1, pressed ? pressedWhite : QColor(255, 255, 252));
            }
            p.setPen(QPen(QColor(40, 40, 40), 1));
            p.setBrush(shade);
            p.drawPath(shape);
            if (!pressed)
                continue;
            // The mark: a dot where the finger goes, near the key's front.
            const qreal r = key.black ? 7 : 9;
            const QPointF at(key.rect.center().x(), key.rect.bottom() - (key.black ? 14 : 18));
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(mark);
            p.drawEllipse(at, r, r);
            if (!names)
                continue;
            font.setPixelSize(key.black ? 12 : 19);
            p.setFont(font);
            p.setPen(key.black ? Qt::white : QColor(20, 20, 20));
            const QRectF label = key.black ? QRectF(key.rect.left() - 4, key.rect.top() + 8, key.rect.width() + 8, 40)
                                           : QRectF(key.rect.left(), key.rect.top() + 93, key.rect.width(), 26);
            // White keys take their name below the black keys, clear of them.
            p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, noteName(pc, key.black));
        }
    }
    p.end();
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: pianokeys <PianoChords.csv> <output-dir>\n");
        return 2;
    }
    QString error;
    const QSet<QString> patterns = readPatterns(args.at(1), &error);
    if (!error.isEmpty())
        return fail(error);
    QDir out(args.at(2));
    if (!out.mkpath(QStringLiteral(".")))
        return fail("cannot make " + args.at(2));
    for (const QString& pattern : patterns) {
        for (const bool names : { false, true }) {
            const QString file = out.filePath((names ? "b_" : "a_") + pattern + ".png");
            if (!draw(pattern, names).save(file))
                return fail("cannot write " + file);
        }
    }
    return 0;
}
