// Measures with the screen measurer's size font over a range of rectangle
// sizes and prints every size whose text would not fit its rectangle.
// tst_ScreenMeasurer runs it once per test font, each time with a font
// configuration that holds only that font, so that "Times" resolves to it
// whatever else the machine has installed.
//
// Usage: MeasurerFitHelper <first side> <last side> <step>
// Prints "family <resolved family>", then "misfit <w>x<h> <advance>" lines,
// then "checked <count>".

#include <QMWidgets/_ImageNoteEditor/ScreenMeasurer.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextStream>

namespace {

class Probe : public QMWidgets::ScreenMeasurer
{
public:
    void select(int width, int height)
    {
        m_selection = QRect(QPoint(100, 100), QSize(width, height));
        // The pointer's ends, so that the text is the size this drag reads.
        m_pressPosition = QPointF(100, 100);
        m_currentPosition = QPointF(100 + width, 100 + height);
        m_selecting = true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 4)
        return 2;
    const int first = args.at(1).toInt();
    const int last = args.at(2).toInt();
    const int step = args.at(3).toInt();
    if (first < 1 || last < first || step < 1)
        return 2;

    QTextStream out(stdout);
    Probe probe;
    out << "family " << QFontInfo(QFont("Times", 20, QFont::Bold)).family() << '\n';
    int checked = 0;
    for (int width = first; width <= last; width += step) {
        for (int height = first; height <= last; height += step) {
            probe.select(width, height);
            const QFontMetrics metrics(probe.sizeFont());
            ++checked;
            // A line of 8 pixels or less is drawn in a label outside the
            // rectangle instead.
            if (metrics.height() <= 8)
                continue;
            const int advance = metrics.horizontalAdvance(probe.sizeText());
            if (advance > width)
                out << "misfit " << width << 'x' << height << ' ' << advance << '\n';
        }
    }
    out << "checked " << checked << '\n';
    return 0;
}
