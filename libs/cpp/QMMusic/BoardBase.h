#pragma once

#include "BoardParts.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVector>

class QPushButton;

#include <cstddef>

namespace QMMusic {

// The picture board of a string instrument. A press on the neck names the
// note under it, marks every place of that note with an overlay, emits it and
// plays its sample. In training the board ignores presses, picks notes at
// random on request and shows only a narrow band of the note's overlay as a
// hint. An instrument adds its word, its two note lists and its hit table.
class BoardBase : public QFrame
{
    Q_OBJECT
public:
    BoardBase(const QString& instrument, QWidget* parent);
    ~BoardBase() override;

    virtual bool isHit(const int& refX, const int& refY, const QPoint& point);
    virtual QPixmap trainingPixmap(QPixmap overlay);

protected:
    // Fills overlayNames (replacing it) and appends to trainingNotes.
    virtual void initNotes() = 0;

public:
    // Widget pixels to the board note under them, or "".
    virtual QString noteAt(int x, int y) = 0;

    void initOverlayPaths();
    // Puts the mode buttons back on "Training" without a signal, for a page
    // that refuses to leave training.
    void checkTrainingButton();
    bool isInTraining();

signals:
    // Letter and octave ("G4"); 1 for a sharp, otherwise 0.
    void noteChanged(const QString& note, int accidental);
    // Spelled as the note-finding pages connect to it.
    void traningSelected();
    void findNoteSelected();

public slots:
    void slotSetNote(const QString& note, int accidental);
    void slotNextNote();
    void slotSetInTraining(bool on);

protected:
    // The hit table test every board's noteAt runs: scaled, every point
    // through the virtual isHit; the nearest hit wins (boardPointAt).
    template <std::size_t N>
    QString noteFromTable(const BoardPoint (&table)[N], int x, int y)
    {
        return noteFromTable(table, int(N), x, y);
    }
    QString noteFromTable(const BoardPoint* table, int count, int x, int y);

    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QString currentNote;
    QPixmap boardPixmap;
    float aspectRatio = 0.0f;
    QMap<QString, QString> overlayPaths;
    QPushButton* trainingButton = nullptr;
    bool inTraining = false;
    QString instrument;
    QList<QString> overlayNames;
    QVector<QString> trainingNotes;
};

} // namespace QMMusic
