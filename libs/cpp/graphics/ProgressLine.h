#pragma once

namespace MGraphX {

// A progress value from 0 to 100 that setProgress never lowers, with the
// place and colour a drawing of it would use.
class ProgressLine
{
public:
    ProgressLine(const int& x, const int& y, const int& width, const int& height, const int& colour);
    virtual ~ProgressLine();
    // Empty here; for subclasses that draw the line.
    virtual void firstHook();
    virtual void secondHook();

    // Raises the progress to p (at most 100); negative values and lower
    // values change nothing.
    void setProgress(const int& p);
    // Adds d, clamped to 100; negative steps change nothing.
    void addProgress(const int& d);
    int progress() const { return m_progress; }

protected:
    // Where and in which colour a subclass's hooks would draw the line.
    int m_x;
    int m_y;
    int m_width;
    int m_height;
    int m_colour;

private:
    int m_progress = 0;
};

} // namespace MGraphX
