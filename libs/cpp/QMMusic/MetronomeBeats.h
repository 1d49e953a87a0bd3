#pragma once

#include <QFrame>
#include <QVector>

class QLabel;

namespace QMMusic {

// A row of up to twelve beat lights above the metronome's face: the beats of
// a bar are shown, the current one enabled and the others disabled.
class MetronomeBeats : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kMaxBeats = 12;

    explicit MetronomeBeats(QWidget* parent);
    ~MetronomeBeats() override;

    // Lights beat i alone; nothing for a beat outside 0..11.
    void setCurrentBeat(int i);
    int beatsCount() const { return m_shown; }

public slots:
    // Shows the first n lights; nothing for n outside 0..12.
    void slotSetBeats(int n);

private:
    QVector<QLabel*> m_beats;
    int m_shown = 0;
};

} // namespace QMMusic
