#pragma once

#include <QFrame>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QPushButton;

namespace QMMusic {

class ChordsButtonsPanel;
class ChordsTabBar;
class FavoritesDeleteDlg;

// The strip at the bottom of a chord page: chords collected as tabs, each
// tab's text the root, a line feed and the type ("C #\nm7", "D b\n"); moved
// by semitones from the "Transpose" menu; a click on a tab selects its chord
// on the button panel and, with the sound on, asks the page to play it.
// Named progressions are kept as favourites in the settings.
class Transposer : public QFrame
{
    Q_OBJECT
public:
    explicit Transposer(QWidget* parent = nullptr);
    ~Transposer() override;

    // The panel the strip reads chords from and selects them on; not owned.
    void setButtonsPanel(ChordsButtonsPanel* panel);

    void loadSoundSetting();
    // Moves every tab by the number of semitones the action's text begins
    // with, up or down.
    void transpose(QAction* action, bool up);

    QStringList chords() const;
    void setChords(const QStringList& chords);
    int currentIndex() const;
    void setCurrentIndex(int index);

    void loadFavorites();
    void saveFavorites();
    void updateFavoritesMenu();
    // The lock file every change of the stored favourites is made under,
    // in the user's runtime folder.
    static QString favoritesLockFile();

    ChordsTabBar* tabBar() const;

signals:
    void play();

private slots:
    void slotAddChord();
    void slotRemoveChord();
    void slotNewFavorite();
    void slotTabClicked();
    void slotTransposeD();
    void slotTransposeB();
    void slotSoundClicked();
    void slotChordsCountChanged(int n);
    void slotSaveFavorite();
    void slotLoadFavorite();
    void slotDeleteFavorite();

private:
    void updateSoundText();
    // Adds the favourites names[from] to names[to - 1] to `menu`, grouped
    // into sub-menus filled when they open where there are many.
    void addFavoriteEntries(QMenu* menu, const QStringList& names, int from, int to);
    // Reads the stored favourites afresh, applies `change` to them and
    // writes them back, with no other copy of the program in between; then
    // rebuilds the menu. Empty when the change reached the disk, else why
    // not; the favourites are then as they were.
    QString changeStoredFavorites(const std::function<void()>& change);

    ChordsTabBar* m_tabBar;
    ChordsButtonsPanel* buttonsPanel = nullptr;
    QStringList flatNotes;
    QStringList sharpNotes;
    QMenu* favoritesMenu;
    QMap<QString, QStringList> favorites;
    QPushButton* transposeButton;
    QAction* saveAction = nullptr;
    QPushButton* removeButton;
    QPushButton* soundButton;
    FavoritesDeleteDlg* deleteDlg = nullptr;
};

} // namespace QMMusic
