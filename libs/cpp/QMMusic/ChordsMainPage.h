#pragma once

#include <QStringList>
#include <QVector>

#include "BaseMainPage.h"

namespace QMMusic {

class ChordsButtonsPanel;
class ChordView;
class Transposer;

// The instrument-independent chord page: the button panel to choose a chord,
// the chord view to see it, the transposer strip to collect it. Each
// instrument page supplies its 132 chords through initChords().
class ChordsMainPage : public BaseMainPage
{
    Q_OBJECT
public:
    explicit ChordsMainPage(QWidget* parent = nullptr);
    ~ChordsMainPage() override;

    void setInstrument(const QString& id);
    void setInstrumentParameter(int value);
    virtual void initChords() = 0;

    int currentTabIndex() const;
    void setCurrentTabIndex(int index);
    QStringList transposerChords() const;
    void setTransposerChords(const QStringList& chords);
    void loadTransposerSoundSetting();
    void updateFavoritesMenu();
    void selectChord(const QString& name);
    QString chordName() const;

public slots:
    void slotPlayChord(QStringList samples);
    void slotPlay();

private slots:
    void slotSetChordAndName(int n, QString str);

protected:
    // Stores chord `index` of a fretted instrument: each string sounds the
    // sample its fret reaches from the open note (strings[s][fret]), and a
    // fret outside the row sounds nothing. The frets are kept as given. The
    // tables name each index once; any other index would write outside the
    // chord entries and is ignored.
    template <int Strings, int Frets>
    void setFrettedChord(int index, const QString* const (&strings)[Strings][Frets],
                         const int (&frets)[Strings])
    {
        if (index < 0 || index >= chordSamples.size())
            return;
        QStringList samples;
        QVector<int> fingering;
        for (int s = 0; s < Strings; ++s) {
            const int fret = frets[s];
            samples << ((fret >= 0 && fret < Frets) ? *strings[s][fret] : QString());
            fingering << fret;
        }
        chordSamples[index] = samples;
        chordFingerings[index] = fingering;
    }

    int instrumentParameter = 30;
    ChordsButtonsPanel* buttonsPanel = nullptr;
    ChordView* chordView = nullptr;
    int currentChord = 0;
    // One entry per chord index: the samples to sound and the fingering,
    // string by string in the instrument's order; "" is a silent string.
    QVector<QStringList> chordSamples;
    QVector<QVector<int>> chordFingerings;
    Transposer* transposer = nullptr;
    QString resourcesPath;
};

} // namespace QMMusic
