#pragma once

#include <QTabBar>

namespace QMMusic {

// The transposer's row of chord tabs. Reports every mouse release over the
// bar, by which time the tab under the pointer is the current one, and every
// change in the number of tabs.
class ChordsTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit ChordsTabBar(QWidget* parent = nullptr);

signals:
    void tabClicked();
    void countChanged(int count);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
};

} // namespace QMMusic
