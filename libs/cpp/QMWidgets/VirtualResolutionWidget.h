#pragma once

#include <QSize>
#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

namespace QMWidgets {

// Hosts one widget in a graphics scene at a fixed logical size and shows it
// stretched to fill the view, aspect ratio not kept. Sizes given before a
// widget is set are kept and applied when it arrives.
class VirtualResolutionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VirtualResolutionWidget(QWidget* parent = nullptr);

    void setWidget(QWidget* widget);
    // One shared widget without a parent, made on the first call and never
    // deleted.
    static VirtualResolutionWidget* instance();

public slots:
    void slotSetWidth(int w);
    void slotSetHeight(int h);
    void slotSetSize(QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyVirtualSize();

    QGraphicsScene* scene;
    QGraphicsView* view;
    QGraphicsProxyWidget* proxy = nullptr;
    QSize virtualSize{-1, -1};
};

} // namespace QMWidgets
