#include "Transposer.h"

#include "ChordsButtonsPanel.h"
#include "ChordsTabBar.h"
#include "FavoritesDeleteDlg.h"

#include <QMWidgets/App.h>
#include <QMWidgets/LazyIconEngine.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/MenuPlacement.h>
#include <QMWidgets/Styling.h>

#include <QAction>
#include <QBoxLayout>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace QMMusic {

using QMWidgets::App;
using QMWidgets::MMessageBox;

namespace {

// The favourite a store without favourites yields.
const QString kDefaultFavorite = QStringLiteral(
    "Orlen Dusk - Quiet Harbour:B\nm,E\nm,F #\n7,A\n7,D\n,D\nm,G\nm,A\n7,C\n7,F\n");

const char* const kCountKey = "FavoritesCount";

// A menu lists at most this many favourites, as many rows as a small screen
// shows; more are grouped into sub-menus named after their first and last
// favourite, filled when they open. A flat menu of 200,000 entries takes
// seconds to build and cannot be read.
constexpr int kMenuFanOut = 25;

QString menuText(const QString& name)
{
    // "&" in a name is shown as typed, not taken for a shortcut mark.
    return QString(name).replace('&', "&&");
}
const char* const kSoundKey = "TransposerSoundOn";

QString favoriteKey(int index) { return QString("Favorite%1").arg(index); }

struct StoredFavorite {
    int index;
    QString entry;
};

// The favourite entries the store really holds, in index order. The stored
// count is not trusted for this: it may be damaged, or left smaller or
// larger than the entries by another copy of the program or a hand edit.
QVector<StoredFavorite> storedFavorites()
{
    App* app = App::instance();
    const QString prefix = app->settingsKey(QStringLiteral("Favorite"));
    QSettings* settings = app->settings();
    QVector<StoredFavorite> stored;
    for (const QString& key : settings->allKeys()) {
        // "Favorite" and an index written as the program writes it: no sign,
        // no leading zero, at most nine digits.
        if (!key.startsWith(prefix))
            continue;
        const int digits = key.size() - prefix.size();
        if (digits < 1 || digits > 9 || (digits > 1 && key.at(prefix.size()) == QLatin1Char('0')))
            continue;
        int index = 0;
        bool number = true;
        for (int i = prefix.size(); i < key.size() && number; ++i) {
            const ushort c = key.at(i).unicode();
            number = c >= '0' && c <= '9';
            index = index * 10 + int(c - '0');
        }
        if (number)
            stored.append({ index, settings->value(key).toString() });
    }
    std::sort(stored.begin(), stored.end(),
              [](const StoredFavorite& a, const StoredFavorite& b) { return a.index < b.index; });
    return stored;
}

// The highest index below `count` without a stored entry, or -1. Only the
// entries present are looked at, however large the count.
int lastGapBelow(int count, const QVector<StoredFavorite>& stored)
{
    if (count <= 0)
        return -1;
    int gap = count - 1;
    for (auto it = stored.crbegin(); it != stored.crend() && gap >= 0; ++it) {
        if (it->index > gap)
            continue;
        if (it->index < gap)
            break;
        --gap;
    }
    return gap;
}

// Keeps two copies of the program from interleaving their read, change and
// write of the favourites; each then keeps what the other saved.
class FavoritesLock
{
public:
    FavoritesLock()
        : name(Transposer::favoritesLockFile())
        , file(name)
    {
        // Held for the few milliseconds the store takes to be read and
        // written. Should the other copy hang while holding it, this save
        // goes ahead after a while rather than being lost.
        if (!file.tryLock(3000))
            qWarning("Saving the favourites without the lock %s", qPrintable(name));
    }

private:
    const QString name;
    QLockFile file;
};

} // namespace

Transposer::Transposer(QWidget* parent)
    : QFrame(parent)
{
    setObjectName("Transposer");

    m_tabBar = new ChordsTabBar(nullptr);
    m_tabBar->setMovable(true);
    m_tabBar->setUsesScrollButtons(true);
    // Chords stand side by side, like a progression on paper.
    m_tabBar->setExpanding(false);
    connect(m_tabBar, &ChordsTabBar::tabClicked, this, &Transposer::slotTabClicked);
    connect(m_tabBar, &ChordsTabBar::countChanged, this, &Transposer::slotChordsCountChanged);

    auto* addButton = new QPushButton("+");
    auto* favoritesButton = new QPushButton("Favorites");
    soundButton = new QPushButton(tr("Sound On"));
    transposeButton = new QPushButton(tr("Transpose"));
    removeButton = new QPushButton("-");

    soundButton->setCheckable(true);
    loadSoundSetting();

    connect(addButton, &QPushButton::clicked, this, &Transposer::slotAddChord);
    connect(removeButton, &QPushButton::clicked, this, &Transposer::slotRemoveChord);
    connect(soundButton, &QPushButton::clicked, this, &Transposer::slotSoundClicked);

    for (QPushButton* button : {addButton, favoritesButton, soundButton, transposeButton, removeButton})
        button->setFlat(true);
    addButton->setObjectName("PushButtonAdd");
    removeButton->setObjectName("PushButtonRemove");
    transposeButton->setObjectName("TransposerButton");
    favoritesButton->setObjectName("TransposerButton");
    soundButton->setObjectName("TransposerButton");
    // "+" and "-" read out as signs say little; the tips say what they do.
    QMWidgets::setToolTipAndAccessibleName(addButton, tr("Add chord"));
    QMWidgets::setToolTipAndAccessibleName(removeButton, tr("Remove selected chord"));

    addButton->setFixedSize(40, 40);
    removeButton->setFixedSize(40, 40);
    transposeButton->setFixedHeight(40);
    favoritesButton->setFixedHeight(40);
    soundButton->setFixedHeight(40);

    auto* transposeMenu = new QMenu(transposeButton);
    transposeMenu->setObjectName("TransposerMenu");
    for (int n = 11; n >= 1; --n)
        transposeMenu->addAction(QString::number(n) + " #", this, &Transposer::slotTransposeD);
    for (int n = 1; n <= 11; ++n)
        transposeMenu->addAction(QString::number(n) + " b", this, &Transposer::slotTransposeB);

    flatNotes = QStringList{"C", "D b", "D", "E b", "E", "F", "G b", "G", "A b", "A", "B b", "B"};
    flatNotes += flatNotes;
    sharpNotes = QStringList{"C", "C #", "D", "D #", "E", "F", "F #", "G", "G #", "A", "A #", "B"};
    sharpNotes += sharpNotes;
    transposeButton->setMenu(transposeMenu);
    QMWidgets::MenuPlacement::besideOpener(transposeMenu);

    favoritesMenu = new QMenu(favoritesButton);
    favoritesMenu->setObjectName("FavoritesMenu");
    updateFavoritesMenu();
    favoritesButton->setMenu(favoritesMenu);
    QMWidgets::MenuPlacement::besideOpener(favoritesMenu);

    const bool small = App::isSmallScreen();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(3);
    buttonRow->setContentsMargins(1, 1, 1, 1);
    buttonRow->addWidget(addButton);
    buttonRow->addSpacing(4);
    buttonRow->addWidget(removeButton);
    buttonRow->addSpacing(4);
    buttonRow->addWidget(soundButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(transposeButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(favoritesButton);

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(0);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->addWidget(m_tabBar);
    // The bar is only as wide as its tabs, so that they start at the left:
    // any alignment a style sheet gives a bar centres the tabs in it. A
    // strip too long for the row takes all of it and scrolls.
    tabRow->addStretch(1);

    auto* frame = new QFrame;
    frame->setObjectName("TransposerFrame");
    auto* frameLayout = new QVBoxLayout;
    const int frameGap = small ? 1 : 3;
    frameLayout->setSpacing(frameGap);
    frameLayout->setContentsMargins(frameGap, frameGap, frameGap, frameGap);
    frameLayout->addLayout(buttonRow);
    frameLayout->addLayout(tabRow);
    frame->setLayout(frameLayout);

    auto* layout = new QHBoxLayout;
    if (small) {
        layout->setSpacing(1);
        layout->setContentsMargins(1, 1, 1, 1);
    }
    layout->addWidget(frame);
    setLayout(layout);

    slotChordsCountChanged(0);
}

Transposer::~Transposer()
{
    // The dialog has no parent so that it opens as a window of its own;
    // nothing else would delete it.
    delete deleteDlg;
}

void Transposer::setButtonsPanel(ChordsButtonsPanel* panel) { buttonsPanel = panel; }

ChordsTabBar* Transposer::tabBar() const { return m_tabBar; }

void Transposer::updateSoundText()
{
    soundButton->setText(soundButton->isChecked() ? tr("Sound On") : tr("Sound Off"));
}

void Transposer::loadSoundSetting()
{
    soundButton->setChecked(App::instance()->value(kSoundKey, true).toBool());
    updateSoundText();
}

void Transposer::slotSoundClicked()
{
    updateSoundText();
    App::instance()->setValue(kSoundKey, soundButton->isChecked());
}

void Transposer::slotChordsCountChanged(int n)
{
    const bool any = n != 0;
    transposeButton->setEnabled(any);
    removeButton->setEnabled(any);
    if (saveAction)
        saveAction->setEnabled(any);
    soundButton->setEnabled(any);
}

void Transposer::slotAddChord()
{
    if (!buttonsPanel)
        return;
    m_tabBar->addTab(buttonsPanel->rootText() + "\n" + buttonsPanel->typeText());
    // The chord just added stays in sight, also on a strip too long for the
    // window; the current tab does not change.
    m_tabBar->scrollToLastTab();
}

void Transposer::slotRemoveChord()
{
    const int index = m_tabBar->currentIndex();
    if (index >= 0)
        m_tabBar->removeTab(index);
}

void Transposer::slotNewFavorite()
{
    m_tabBar->changeTabs([this] {
        // Removing the current tab makes the bar choose and scroll to
        // another, laying out all the tabs left; so the first tab is made
        // current once and goes last.
        m_tabBar->setCurrentIndex(0);
        for (int i = m_tabBar->count() - 1; i >= 0; --i)
            m_tabBar->removeTab(i);
    });
}

void Transposer::slotTabClicked()
{
    if (!buttonsPanel)
        return;
    QString name = m_tabBar->tabText(m_tabBar->currentIndex());
    name.remove('\n');
    // No tab, or an empty one from a hand-edited favourite: there is no
    // chord to choose, and choosing "" would land on the last chord of the
    // table under an empty name.
    if (name.isEmpty())
        return;
    buttonsPanel->selectChord(name);
    if (soundButton->isChecked())
        emit play();
}

void Transposer::slotTransposeD() { transpose(qobject_cast<QAction*>(sender()), true); }

void Transposer::slotTransposeB() { transpose(qobject_cast<QAction*>(sender()), false); }

void Transposer::transpose(QAction* action, bool up)
{
    if (!action)
        return;
    const QStringList words = action->text().split(up ? " " : "b", Qt::KeepEmptyParts);
    bool ok = false;
    const int steps = words.first().trimmed().toInt(&ok, 10);
    if (!ok || !buttonsPanel)
        return;

    m_tabBar->changeTabs([&] {
        for (int i = 0; i < m_tabBar->count(); ++i) {
            const QString text = m_tabBar->tabText(i);
            const QStringList parts = text.split('\n', Qt::KeepEmptyParts);
            const QString root = parts.first();
            const QString type = parts.size() >= 2 ? parts.last() : QString();
            const QStringList& notes = QString(text).remove('\n').contains('#') ? sharpNotes : flatNotes;
            // Up from the first octave, down from the second, so that 1 to
            // 11 steps stay inside the two octaves.
            const int from = up ? notes.indexOf(root) : notes.lastIndexOf(root);
            if (from < 0)
                continue;
            const int to = up ? from + steps : from - steps;
            if (to < 0 || to >= notes.size())
                continue;
            m_tabBar->setTabText(i, notes.at(to) + "\n" + type);
        }
    });
}

QStringList Transposer::chords() const
{
    QStringList result;
    for (int i = 0; i < m_tabBar->count(); ++i)
        result << m_tabBar->tabText(i);
    return result;
}

void Transposer::setChords(const QStringList& chords)
{
    // The tabs there are take the new texts, as tabs hold nothing else;
    // only the difference in number is added or removed. The first tab is
    // current before any tab goes (see slotNewFavorite) and afterwards.
    m_tabBar->changeTabs([&] {
        m_tabBar->setCurrentIndex(0);
        for (int i = m_tabBar->count() - 1; i >= chords.size(); --i)
            m_tabBar->removeTab(i);
        for (int i = 0; i < chords.size(); ++i) {
            if (i < m_tabBar->count())
                m_tabBar->setTabText(i, chords.at(i));
            else
                m_tabBar->addTab(chords.at(i));
        }
        m_tabBar->setCurrentIndex(0);
    });
}

int Transposer::currentIndex() const { return m_tabBar->currentIndex(); }

void Transposer::setCurrentIndex(int index) { m_tabBar->setCurrentIndex(index); }

QString Transposer::favoritesLockFile()
{
    const QString settingsFile = QFileInfo(App::instance()->settings()->fileName()).absoluteFilePath();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QFileInfo(settingsFile).absolutePath();
    // Named after the settings file, so that programs keeping their
    // favourites in different files do not wait for each other.
    const QByteArray id = QCryptographicHash::hash(settingsFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QDir(folder).filePath(QFileInfo(settingsFile).fileName() + "-" + id + ".favorites.lock");
}

void Transposer::loadFavorites()
{
    favorites.clear();
    auto add = [this](const QString& entry) {
        // Chord texts never hold ":", so the name is everything before the
        // last one and may hold ":" itself.
        const int colon = entry.lastIndexOf(':');
        const QString name = colon < 0 ? entry : entry.left(colon);
        const QString chordList = colon < 0 ? entry : entry.mid(colon + 1);
        favorites[name] = chordList.split(',', Qt::KeepEmptyParts);
    };
    // Every entry present is read, whatever the count says; an entry missing
    // below the count stands for the default favourite, as on a first start.
    // Entries are taken in index order, a later one replacing an earlier
    // one of the same name.
    const QVector<StoredFavorite> stored = storedFavorites();
    const int gap = lastGapBelow(App::instance()->value(kCountKey, 1).toInt(), stored);
    bool defaultRead = gap < 0;
    for (const StoredFavorite& favorite : stored) {
        if (!defaultRead && favorite.index > gap) {
            add(kDefaultFavorite);
            defaultRead = true;
        }
        add(favorite.entry);
    }
    if (!defaultRead)
        add(kDefaultFavorite);
}

void Transposer::saveFavorites()
{
    App* app = App::instance();
    const QVector<StoredFavorite> before = storedFavorites();
    app->setValue(kCountKey, favorites.size());
    int i = 0;
    for (auto it = favorites.constBegin(); it != favorites.constEnd(); ++it, ++i)
        app->setValue(favoriteKey(i), it.key() + ":" + it.value().join(','));
    // Entries are read whether the count covers them or not, so those past
    // the new end go. The save and delete actions read every entry into the
    // map just before (changeStoredFavorites), so none is lost by this.
    for (const StoredFavorite& favorite : before)
        if (favorite.index >= i)
            app->settings()->remove(app->settingsKey(favoriteKey(favorite.index)));
}

QString Transposer::changeStoredFavorites(const std::function<void()>& change)
{
    QString problem;
    {
        FavoritesLock lock;
        App* app = App::instance();
        QSettings* settings = app->settings();
        // What another copy of the program saved meanwhile is read first and
        // kept; only the one favourite the user named changes.
        settings->sync();
        loadFavorites();
        const QMap<QString, QStringList> stored = favorites;
        change();
        saveFavorites();
        problem = app->storeSettings();
        if (!problem.isEmpty()) {
            // Not on the disk: the store goes back to what the disk holds, so
            // that the menu offers only what a new start would.
            favorites = stored;
            saveFavorites();
        }
    }
    updateFavoritesMenu();
    return problem;
}

void Transposer::updateFavoritesMenu()
{
    loadFavorites();
    // The groups of the last rebuild go with their entries.
    for (QMenu* group : favoritesMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        group->deleteLater();
    favoritesMenu->clear();
    // The icons are read when the menu first opens.
    using QMWidgets::LazyIconEngine;
    favoritesMenu->addAction(LazyIconEngine::icon(":/new.png"), tr("&New"), this,
                             &Transposer::slotNewFavorite);
    saveAction = favoritesMenu->addAction(LazyIconEngine::icon(":/save.png"), tr("&Save..."), this,
                                          &Transposer::slotSaveFavorite);
    saveAction->setEnabled(m_tabBar->count() > 0);
    favoritesMenu->addAction(LazyIconEngine::icon(":/delete.png"), tr("&Delete..."), this,
                             &Transposer::slotDeleteFavorite);
    favoritesMenu->addSeparator();
    const QStringList names = favorites.keys();
    addFavoriteEntries(favoritesMenu, names, 0, names.size());
}

void Transposer::addFavoriteEntries(QMenu* menu, const QStringList& names, int from, int to)
{
    const int count = to - from;
    if (count <= kMenuFanOut) {
        for (int i = from; i < to; ++i) {
            QAction* entry = menu->addAction(menuText(names.at(i)), this, &Transposer::slotLoadFavorite);
            entry->setData(names.at(i));
        }
        return;
    }
    int groupSize = kMenuFanOut;
    while ((count + groupSize - 1) / groupSize > kMenuFanOut)
        groupSize *= kMenuFanOut;
    for (int first = from; first < to; first += groupSize) {
        const int last = qMin(first + groupSize, to);
        QMenu* group = menu->addMenu(menuText(names.at(first)) + QString::fromUtf8(" \u2013 ")
                                     + menuText(names.at(last - 1)));
        connect(group, &QMenu::aboutToShow, this, [this, group, names, first, last] {
            if (group->isEmpty())
                addFavoriteEntries(group, names, first, last);
        });
    }
}

void Transposer::slotSaveFavorite()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Save Favorite"), tr("Favorite's Name:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    if (name.isEmpty()) {
        MMessageBox::warning(this, tr("Warning"), tr("Can not create the favorite without name"),
                             QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // Another progression under that name would be lost without a word.
    if (favorites.contains(name)) {
        const int answer = MMessageBox::question(
            this, tr("Save Favorite"),
            tr("A favorite named \"%1\" already exists.\nDo you want to replace it?").arg(name),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    const QStringList tabs = chords();
    const QString problem = changeStoredFavorites([&] { favorites[name] = tabs; });
    if (!problem.isEmpty())
        MMessageBox::warning(this, tr("Warning"), tr("The favorite could not be saved: %1.").arg(problem));
}

void Transposer::slotLoadFavorite()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString name = action->data().isValid() ? action->data().toString() : action->text();
    const auto it = favorites.constFind(name);
    if (it != favorites.constEnd())
        setChords(it.value());
}

void Transposer::slotDeleteFavorite()
{
    // Filled now rather than at every rebuild of the menu: a list of many
    // thousands takes its time.
    // Made when first asked for: the window's first frame does not show it.
    if (!deleteDlg)
        deleteDlg = new FavoritesDeleteDlg(nullptr);
    deleteDlg->setNames(favorites.keys());
    if (deleteDlg->exec() != QDialog::Accepted)
        return;
    const QString name = deleteDlg->selectedName();
    if (name.isEmpty())
        return;
    const QString text = tr("Remove the favorite:\n \"") + name + tr("\"?");
    const int answer = MMessageBox::warning(this, tr("Warning"), text,
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    const QString problem = changeStoredFavorites([&] { favorites.remove(name); });
    if (!problem.isEmpty())
        MMessageBox::warning(this, tr("Warning"), tr("The favorite could not be deleted: %1.").arg(problem));
}

} // namespace QMMusic
