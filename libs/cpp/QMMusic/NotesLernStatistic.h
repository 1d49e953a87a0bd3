#pragma once

#include <QFrame>
#include <QMap>
#include <QPoint>
#include <QString>

class QLabel;
class QPushButton;

namespace QMMusic {

class NotesLernBar;

// The trainer's score: right count, a "Full Report" button, wrong count and
// the bar below them. The counts live in the bar alone. Results are kept per
// answer key: x how often pressing it was right, y how often wrong.
class NotesLernStatistic : public QFrame
{
    Q_OBJECT
public:
    explicit NotesLernStatistic(QWidget* parent = nullptr);
    ~NotesLernStatistic() override;

    void incRight();
    void incWrong();
    int rightCount() const;
    int wrongCount() const;
    // Adds component by component; a key not yet present starts at result.
    void addResult(const QString& key, const QPoint& result);
    void reset();
    void updateLabels();

    QMap<QString, QPoint> results() const;

private slots:
    void slotShowReport();

private:
    NotesLernBar* bar = nullptr;
    QLabel* rightLabel = nullptr;
    QLabel* wrongLabel = nullptr;
    QPushButton* reportButton = nullptr;
    QMap<QString, QPoint> resultsByKey;
};

} // namespace QMMusic
