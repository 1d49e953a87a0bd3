#pragma once

#include "ChordsButtonsPanel.h"

#include <QFrame>

class QStackedWidget;

namespace QMMusic {

class BalalaikaTuner;
class BanjoTuner;
class BassGuitarTuner;
class CelloTuner;
class DombraTuner;
class DoubleBassTuner;
class GuitarTuner;
class MandolinTuner;
class UkuleleTuner;
class ViolaTuner;
class ViolinTuner;

// The tuners window's content: the instrument chooser, a separator line and
// a stack of the eleven reference-tone pages, the guitar's in front. It puts
// its own style sheet on the whole application and keeps its size in the
// settings ("Width", "Height").
//
// A page is built the first time it comes to the front (by the chooser, a
// slot or the stack itself); until then the stack keeps its place with an
// empty stand-in, so the stack's order and indexes are those of all eleven.
// A page built later starts as it would have started among all eleven at
// construction: with the concert pitch and repeat mode stored then (a
// choice made since on another page's panel is that panel's alone), and
// with the repeat mode and hidden panel buttons asked of all pages since.
class TunersMainPage : public QFrame
{
    Q_OBJECT
public:
    // With hideChooser the chooser is built but hidden; the stack takes the
    // width.
    explicit TunersMainPage(QWidget* parent = nullptr, bool hideChooser = false);

    // Leaves Pitch, Repeat and App to the chooser's panel.
    void hidePagesPanelButtons();

public slots:
    void slotShowViolin();
    void slotShowViola();
    void slotShowCello();
    void slotShowDoubleBass();
    void slotShowGuitar();
    void slotShowBassGuitar();
    void slotShowUkulele();
    void slotShowBanjo();
    void slotShowBalalaika();
    void slotShowMandolin();
    void slotShowDombra();
    void slotSetRepeatMode(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slotStackChanged(int index);

private:
    // The pages built so far, in member order.
    QList<class TunerBasePage*> pages() const;
    // The page of a member, built and put in its place on the stack when it
    // does not exist yet.
    template <class Page>
    Page* built(Page*& member, int index);
    // The page at a stack index, built when needed.
    TunerBasePage* pageAt(int index);
    void showPage(int index);
    void place(TunerBasePage* page, int index);

    ViolinTuner* m_violin = nullptr;
    ViolaTuner* m_viola = nullptr;
    CelloTuner* m_cello = nullptr;
    DoubleBassTuner* m_doubleBass = nullptr;
    GuitarTuner* m_guitar = nullptr;
    BassGuitarTuner* m_bassGuitar = nullptr;
    UkuleleTuner* m_ukulele = nullptr;
    BanjoTuner* m_banjo = nullptr;
    BalalaikaTuner* m_balalaika = nullptr;
    MandolinTuner* m_mandolin = nullptr;
    DombraTuner* m_dombra = nullptr;
    QStackedWidget* m_stack = nullptr;
    // The settings every page would have read at construction.
    int m_startPitch = 440;
    bool m_startRepeat = false;
    // What was asked of every page, for the pages built afterwards.
    bool m_repeatModeSet = false;
    bool m_repeatMode = false;
    bool m_pagesPanelButtonsHidden = false;
};

// The shorter screen side divided by divisor: the chord panel's screenPart
// under the tuners' name (0 for a divisor of 0).
inline int screenSideFraction(int divisor) { return screenPart(divisor); }

} // namespace QMMusic
