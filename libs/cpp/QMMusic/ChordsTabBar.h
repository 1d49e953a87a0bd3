#pragma once

#include <QTabBar>

#include <functional>

namespace QMMusic {

// The transposer's row of chord tabs. Reports every mouse release over the
// bar, by which time the tab under the pointer is the current one, every
// change of the current tab by the arrow keys (as a click on it), and every
// change in the number of tabs.
class ChordsTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit ChordsTabBar(QWidget* parent = nullptr);

    // Even without tabs the bar asks for the height of its tabs, so that the
    // first chord added moves nothing around it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Scrolls the row until the last tab is in sight; the current tab stays.
    void scrollToLastTab();

    // Runs `change`, which may add, remove and rename any number of tabs,
    // with the tabs laid out once afterwards instead of after each step.
    void changeTabs(const std::function<void()>& change);

signals:
    void tabClicked();
    void countChanged(int count);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    int tabRowHeight() const;
};

} // namespace QMMusic
