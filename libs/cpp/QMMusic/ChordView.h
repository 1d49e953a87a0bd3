#pragma once

#include <QFrame>
#include <QString>
#include <QVector>

namespace QMMusic {

class ChordPhotoView;
class ChordStandardView;
class ChordTabView;

// One chord shown three ways: the diagram above its tablature and the
// photograph at the right, with a column at the left holding the play button
// and the instrument picture (its look comes from the style sheet through the
// label's object name).
class ChordView : public QFrame
{
    Q_OBJECT
public:
    explicit ChordView(QWidget* parent = nullptr);
    ~ChordView() override;

    void setChord(int index, const QVector<int>& fingering, const QString& name);
    void setInstrument(const QString& id);
    QSize minimumSizeHint() const override;

signals:
    void play();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChordStandardView* standardView = nullptr;
    ChordTabView* tabView = nullptr;
    ChordPhotoView* photoView = nullptr;
    QFrame* instrumentLabel = nullptr;
    QString instrumentId;
};

} // namespace QMMusic
