#pragma once

#include "ChordsMainPage.h"

namespace QMMusic {

// The piano's chord page: two octaves of keys, C3 to B4, each with its note
// sample; a chord is the set of keys it presses. The views draw the keys
// instead of a string diagram.
class PianoChordsMainPage : public ChordsMainPage
{
    Q_OBJECT
public:
    explicit PianoChordsMainPage(QWidget* parent = nullptr);
    ~PianoChordsMainPage() override;

    void createShop() override;
    void initChords() override;

    // Fills the entry of a chord index from 24 key flags, C3 first: 0 is a
    // pressed key, any other value a key not pressed. The flags are kept as
    // given.
    void addChord(int index, int k0, int k1, int k2, int k3, int k4, int k5, int k6, int k7, int k8, int k9,
                  int k10, int k11, int k12, int k13, int k14, int k15, int k16, int k17, int k18, int k19,
                  int k20, int k21, int k22, int k23);

private:
    QString C3, Cd3, D3, Dd3, E3, F3, Fd3, G3, Gd3, A3, Ad3, B3,
        C4, Cd4, D4, Dd4, E4, F4, Fd4, G4, Gd4, A4, Ad4, B4;
};

} // namespace QMMusic
