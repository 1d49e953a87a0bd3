#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace QMMusic {

// The metronome's control strip: the tempo with minus and plus, the classical
// tempo names with their ranges, the beats per bar and the switches for the
// visible and the audible tick. It holds the tempo and the beats per bar and
// announces every change; it makes no sound and draws nothing of its own.
class MetronomeControls : public QFrame
{
    Q_OBJECT
public:
    // One row of the tempo-name list.
    struct TempoRange
    {
        const char* name;
        const char* range;
        int lowest;
        int highest;
    };
    static const TempoRange kTempoRanges[6];
    static constexpr int kSlowest = 38;
    static constexpr int kFastest = 208;

    explicit MetronomeControls(QWidget* parent);

    // The tempo shown, 1000 when the read-out holds no number.
    int tempo() const;
    // Shows the tempo and announces it, even when it is unchanged; the
    // tempo list is left as it is.
    void setTempo(int bpm);
    int beatsCount() const { return m_beatsCount; }
    // Makes the row holding bpm current (nothing outside the rows' range).
    void selectTempoRange(int bpm);

signals:
    void beatsCountChanged(int beats);
    // checked means that tick is switched off.
    void visibleTickChanged(bool checked);
    void audibleTickChanged(bool checked);
    void intervalChanged(int bpm);

private slots:
    void slotBeatsCountChanged();
    void slotTempoInc();
    void slotTempoDec();
    void slotCurrentItemChanged();

private:
    QPushButton* m_visibleTickButton;
    QPushButton* m_audibleTickButton;
    QTreeWidget* m_tempoList;
    QPushButton* m_beatsButton;
    QPushButton* m_beatButton;
    QLabel* m_tempoLabel;
    QPushButton* m_tempoIncButton;
    QPushButton* m_tempoDecButton;
    int m_beatsCount = 4;
    QTreeWidgetItem* m_rows[6] = {};
};

} // namespace QMMusic
