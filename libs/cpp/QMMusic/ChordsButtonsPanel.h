#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QVector>

class QButtonGroup;
class QPushButton;

namespace QMMusic {

// The chord chooser of every chord page: 21 root buttons above 11 chord-type
// buttons, each set an exclusive group, so one root and one type are always
// chosen. Every click, and every selectChord(), reports the chord through
// chordChanged(). The style sheet selects the object names set here.
class ChordsButtonsPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ChordsButtonsPanel(QWidget* parent = nullptr);
    ~ChordsButtonsPanel() override;

    // Checks the root and type buttons the name designates and emits
    // chordChanged() once, with the name as given.
    void selectChord(const QString& name);

    QString rootText() const;
    QString typeText() const;
    QString chordName() const;
    // 0..131; 131 for a name that is no chord name.
    int chordIndex(const QString& name) const;

    void hideMajor();
    void hideMinor();
    void hideAug();
    void hideDim();
    void hideSixth();
    void hideMinorSixth();
    void hideSeventh();
    void hideMinorSeventh();
    void hideMajorSeventh();
    void hideNinth();
    void hideSus4();

    // Read-only access for pages and tests.
    const QVector<QPushButton*>& rootButtonList() const { return rootButtons; }
    const QVector<QPushButton*>& typeButtonList() const { return typeButtons; }

signals:
    void chordChanged(int index, const QString& name);

private slots:
    void slotButtonClicked();

private:
    void setupButton(QPushButton* button);
    QPushButton* typeButton(const QString& text) const;

    QVector<QPushButton*> rootButtons;
    // Declaration order: major, "m", "aug", "dim", "6", "m6", "7", "m7",
    // "maj7", "9", "sus4".
    QVector<QPushButton*> typeButtons;
    QButtonGroup* rootGroup = nullptr;
    QButtonGroup* typeGroup = nullptr;
    QStringList rootTexts;
};

// The shorter screen side divided by n (0 for n = 0).
int screenPart(int n);

} // namespace QMMusic
