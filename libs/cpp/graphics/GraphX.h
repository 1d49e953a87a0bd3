#pragma once

namespace MGraphX {

// A pixel canvas that knows only how to set and read one pixel; everything
// else is drawn on top of those two calls in integer arithmetic, so any
// pixel store (planar buffers, a recording map in a test) gets the same
// lines, circles, ellipses and fills. Nothing is clipped here: the canvas
// decides what to do with coordinates outside its area.
class GraphX
{
public:
    virtual ~GraphX();

    virtual void setPixel(int x, int y, int colour) = 0;
    virtual int pixel(int x, int y) const = 0;

    // Class-wide values that nothing sets: 0, 0 and false on every canvas.
    virtual int sharedValueA() const;
    virtual int sharedValueB() const;
    virtual bool sharedFlag() const;

    // Whether (x, y) lies on the canvas. The fill stops its scans here, so a
    // canvas that reports some colour outside its area (the planar buffers
    // report 0) cannot send a fill of that colour off to infinity.
    virtual bool contains(int x, int y) const;

    // Both ends included; the same pixels whichever end comes first.
    void drawLine(int x1, int y1, int x2, int y2, int colour);
    // Half-open: x in [x1, x2) and y in [y1, y2).
    void drawHorizontalLine(int x1, int x2, int y, int colour);
    void drawVerticalLine(int y1, int y2, int x, int colour);
    void drawRect(int x, int y, int w, int h, int colour);
    void fillRect(int x, int y, int w, int h, int colour);
    void drawCircle(int cx, int cy, int r, int colour);
    void fillCircle(int cx, int cy, int r, int colour);
    void drawEllipse(int cx, int cy, int rx, int ry, int colour);
    void fillEllipse(int cx, int cy, int rx, int ry, int colour);
    // Paints the 4-connected region of the seed's colour around (x, y).
    void floodFill(int x, int y, int colour);
    // Fills the span through (x, y) and everything 4-connected to it that has
    // the colour (x, y) had; dir (+1 or -1) is the side to search first and
    // [prevLeft, prevRight] the span on the other side already painted.
    // Returns the right end of the span through (x, y).
    int fillSpan(int x, int y, int dir, int prevLeft, int prevRight, int colour);

protected:
    // Row-wise access for canvases that store rows and can do better than a
    // call per pixel; by default both go pixel by pixel through setPixel,
    // pixel and contains. A canvas that overrides setPixel or pixel keeps
    // these consistent with them.
    //
    // Sets (x, y) for x in [x1, x2) (x1 < x2); every line and fill ends here.
    virtual void setSpan(int x1, int x2, int y, int colour);
    // Walks row y from `from` to `to` (both included, in either direction)
    // and returns the first x where "on the canvas and of `colour`" is not
    // `matching`, or one step past `to` when there is none.
    virtual int scanRow(int from, int to, int y, int colour, bool matching) const;

private:
    static int s_sharedValueA;
    static int s_sharedValueB;
    static bool s_sharedFlag;
};

} // namespace MGraphX
