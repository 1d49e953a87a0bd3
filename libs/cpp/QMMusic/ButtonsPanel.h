#pragma once

#include <QFrame>
#include <QMap>

class QTimer;

namespace QMMusic {

class TuneButton;

// The row of ten string buttons at the bottom of a tuner page (ids 0 to 9,
// all hidden until a page shows the ones it uses) and the repeat timer. In
// repeat mode the buttons are checkable, at most one is checked, and the
// checked one plays again every second.
class ButtonsPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ButtonsPanel(QWidget* parent = nullptr);

    // Null for an id outside 0 to 9.
    TuneButton* button(int id) const;

public slots:
    void slotClicked(bool checked);
    void slotTimeOut();
    void slotSetRepeatMode(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMap<int, TuneButton*> m_buttons;
    bool m_repeat = false;
    QTimer* m_timer = nullptr;
};

} // namespace QMMusic
