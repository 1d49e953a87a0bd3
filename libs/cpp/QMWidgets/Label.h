#pragma once

#include <QLabel>
#include <QPixmap>

namespace QMWidgets {

// A label that paints a picture of its own over whatever QLabel paints,
// scaled to the label's current size in device pixels so that it stays sharp
// on high-density screens. Fill mode 0 fits the whole picture and centres it;
// any other mode covers the label from its top-left corner and lets the
// label cut off what overflows.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    ~Label() override;

    // Only stored: the next paint uses it.
    void setFillMode(int mode);
    // Not QLabel::setPixmap: this picture is the label's own and is painted
    // above QLabel's content. Hides the base function on purpose.
    void setPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap;
    int fillMode = 0;
};

} // namespace QMWidgets
