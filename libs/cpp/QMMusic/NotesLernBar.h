#pragma once

#include <QFrame>

namespace QMMusic {

// The share of right answers in green and of wrong ones in red, with the
// right percentage written across it. Counts are plain values; the owner
// repaints when it has changed them.
class NotesLernBar : public QFrame
{
    Q_OBJECT
public:
    explicit NotesLernBar(QWidget* parent = nullptr);

    void setWrong(const int& n);
    void setRight(const int& n);
    void incWrong();
    void incRight();
    void reset();
    int wrong() const;
    int right() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int wrongCount = 0;
    int rightCount = 0;
};

} // namespace QMMusic
