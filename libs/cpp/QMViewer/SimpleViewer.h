#pragma once

#include <QString>
#include <QWidget>

namespace QMViewer {

// A bare widget that paints one picture file stretched over itself. The file
// is read at every paint, so it suits one small picture at a time.
class SimpleViewer : public QWidget
{
    Q_OBJECT
public:
    explicit SimpleViewer(QWidget* parent = nullptr);

public slots:
    // Takes effect at the next paint.
    void slotSetItem(QString str);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QString itemPath;
};

} // namespace QMViewer
