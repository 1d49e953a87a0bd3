#pragma once

#include <QColor>

namespace QMWidgets {

// The fixed colours of the swatch's drop-down grid: a grey ramp in the first
// column, then tints of red, orange, yellow, green, cyan, blue and magenta,
// lightest at the top. Row 5 of the orange column is a brown (#804040) that
// annotators use for skin and wood tones.
class ColorWidgetPalette
{
public:
    static constexpr int Rows = 6;
    static constexpr int Columns = 8;

    // The colour of a cell; an invalid QColor outside the grid.
    static QColor color(int row, int column);
};

} // namespace QMWidgets
