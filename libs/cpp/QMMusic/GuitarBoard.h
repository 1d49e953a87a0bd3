#pragma once

#include <QFrame>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVector>

class QPushButton;

namespace QMMusic {

// The neck of a six-string guitar in standard tuning with 22 frets, 47 notes
// from E2 to D6. It behaves like a framework board (see BoardBase) but is a
// class of its own, and its guitar data is written into it.
class GuitarBoard : public QFrame
{
    Q_OBJECT
public:
    explicit GuitarBoard(QWidget* parent = nullptr);
    ~GuitarBoard() override;

    bool isHit(const int& refX, const int& refY, const QPoint& point);
    QString noteAt(int x, int y);
    QPixmap trainingPixmap(QPixmap overlay);

    void checkTrainingButton();
    bool isInTraining();

signals:
    void noteChanged(const QString& note, int accidental);
    void traningSelected();
    void findNoteSelected();

public slots:
    void slotSetNote(const QString& note, int accidental);
    void slotNextNote();
    void slotSetInTraining(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QString currentNote;
    QPixmap boardPixmap;
    float aspectRatio = 0.0f;
    QMap<QString, QString> overlayPaths;
    QPushButton* trainingButton = nullptr;
    QVector<QString> trainingNotes;
    bool inTraining = false;
};

} // namespace QMMusic
