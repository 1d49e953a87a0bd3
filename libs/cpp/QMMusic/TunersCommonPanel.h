#pragma once

#include <QFrame>

class QHBoxLayout;
class QMenu;
class QPushButton;

namespace QMMusic {

// The tuners' row of panel buttons: "Repeat" switches the string buttons'
// repeat mode, "Pitch" chooses the concert pitch (A4 in Hz) from a menu, and
// "App" opens the application menu. The panel keeps both choices in the
// settings ("Pitch", "Repeat"); it reads them once, when it is built.
class TunersCommonPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TunersCommonPanel(QWidget* parent = nullptr);

    // Shows "A4:<hz>Hz" and stores hz as the concert pitch; a pitch the
    // menu does not offer is taken as the default, 440.
    void setPitch(int hz);
    // hz when it is one of the offered concert pitches, else 440: there are
    // tones only for those, and any other number would be shown and stored.
    static int offeredPitch(int hz);
    // The stored concert pitch, bounded as above.
    static int storedPitch();
    // Hides Pitch, Repeat and App; what a subclass added stays.
    void hideButtons();
    // Shows the concert pitch and the repeat mode a panel built earlier
    // would have read, storing neither: the settings keep what was chosen
    // since.
    void showAsReadBefore(int hz, bool repeat);
    // Keeps a menu of the tuners' panels inside the window it opens from,
    // beside its button, as every button's menu opens
    // (QMWidgets::MenuPlacement).
    static void keepInWindow(QMenu* menu);

signals:
    void repeatModeChangedTo(bool on);

private slots:
    void slotSetPitch415();
    void slotSetPitch430();
    void slotSetPitch435();
    void slotSetPitch439();
    void slotSetPitch440();
    void slotSetPitch442();
    void slotSetPitch443();
    void slotSetPitch445();
    void slotSetPitch452();
    void slotSetPitch460();
    void slotAbout();
    void slotRepeatModeChanged(bool on);

protected:
    QHBoxLayout* m_layout = nullptr;
    QPushButton* m_pitchButton = nullptr;
    QPushButton* m_repeatButton = nullptr;
    QPushButton* m_appButton = nullptr;
};

} // namespace QMMusic
