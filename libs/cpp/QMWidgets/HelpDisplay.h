#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>

namespace QMWidgets {

// Paints one slide of the introduction, centred on black and scaled to fit.
class HelpDisplay : public QFrame
{
    Q_OBJECT
public:
    explicit HelpDisplay(QWidget* parent = nullptr);

    void setSlide(const QString& filePath);
    QString slide() const;

    // Far above the slides' own size (1024 x 768); a picture whose header
    // announces more is not read.
    static constexpr qint64 maximumSlidePixels = 4096 * 4096;
    // The picture in a regular file no larger than that; null otherwise.
    static QImage readSlide(const QString& filePath);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_filePath;
    QPixmap m_picture;
    QPixmap m_scaled;
    QSize m_scaledFor;
};

} // namespace QMWidgets
