/*
 * Sets up the wait window and starts its animation at once, without showing the window itself.
 */
#include "WaitLabel.h"

#include <QMovie>
#include <QVBoxLayout>

namespace QMWidgets {

WaitLabel::WaitLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.5);
    setText(text);
    setFixedSize(width(), 300);

    auto* movieLabel = new QLabel(this);
    auto* movie = new QMovie(":/pix/loading.gif", QByteArray(), movieLabel);
    movieLabel->setMovie(movie);
    movie->start();
    // Must follow start(), which loads the first frame; before that there is no image to take the
    // size from.
    movieLabel->setFixedSize(movie->currentImage().size() + QSize(5, 5));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(movieLabel);
}

} // namespace QMWidgets
