#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace QMWidgets {

// A progress bar with a stop button while work runs (Running), giving way
// to a label when it is finished (Finished, the state it starts in).
// A report below 100 while the label is visible starts a run; 100 or more,
// or the stop button, finishes it. isStopped() tells a cancelled run from a
// completed one until the next report below 100.
class ComboProgress : public QWidget
{
    Q_OBJECT
public:
    explicit ComboProgress(QWidget* parent = nullptr);

    bool isStopped() const;
    int value() const;
    // The finished state's label, whose text is the host's.
    QLabel* label() const;
    void setFinished(bool finished);

public slots:
    void slotSetProgress(int percent);

private slots:
    void slotStopPressed();

private:
    QProgressBar* progressBar;
    QPushButton* stopButton;
    QLabel* m_label;
    bool stopped = false;
};

} // namespace QMWidgets
