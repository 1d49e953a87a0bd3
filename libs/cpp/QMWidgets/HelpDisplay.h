#pragma once

#include <QFrame>

namespace QMWidgets {

// Paints one slide of the introduction, centred on black and scaled to fit.
class HelpDisplay : public QFrame
{
    Q_OBJECT
public:
    explicit HelpDisplay(QWidget* parent = nullptr);

    void setSlide(const QString& filePath);
    QString slide() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_filePath;
};

} // namespace QMWidgets
