#pragma once

#include <QFrame>
#include <QMap>
#include <QPixmap>
#include <QString>

namespace QMMusic {

// An 88-key keyboard from A0 to C8. A press names, marks and sounds the key
// under it; a note given from outside marks its key. No modes, no buttons.
class PianoBoard : public QFrame
{
    Q_OBJECT
public:
    explicit PianoBoard(QWidget* parent = nullptr);
    ~PianoBoard() override;

    // The board note of the key at the widget position, or "".
    QString noteAt(int x, int y);

signals:
    // Letter and octave; 1 for a black key, otherwise 0.
    void noteChanged(const QString& note, int accidental);

public slots:
    void slotSetNote(const QString& note, int accidental);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The key shown, as its number "1" to "88"; "" shows none.
    QString currentKey;
    QPixmap boardPixmap;
    float aspectRatio = 0.0f;
    QMap<QString, QString> overlayPaths;
};

} // namespace QMMusic
