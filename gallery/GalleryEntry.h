#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The gallery opens any library page, board, window or dialog by a short id.
// Each entry lives in its own file under entries/ and registers itself with
// GALLERY_ENTRY, so adding a component never touches a shared list.
namespace Gallery {

// Returns the window to show (the gallery shows it and deletes it when it
// closes), or nullptr when the entry runs a flow of its own (a modal dialog,
// a screen grab) and has already finished or taken care of its windows.
using Factory = std::function<QWidget*()>;

struct Entry
{
    QString id;
    QString title;
    Factory create;
    // False for entries that grab the screen, lock it or wait for a person:
    // the smoke test that opens every entry leaves those alone.
    bool unattended = true;
};

void registerEntry(const Entry& entry);
// In the order of their ids.
QList<Entry> entries();
const Entry* findEntry(const QString& id);

// One line for the user: the chooser's status bar (when there is one) and
// standard error, so a host-side request the Parts leave to the host is seen.
void status(const QString& text);
void setStatusSink(std::function<void(const QString&)> sink);

// A note as a musician writes it, from the letter and octave and the
// accidental a board or the staff announces: "G3", "C♯4", "B♭3".
QString writtenNote(const QString& note, int accidental);

// A window holding the content in a scroll area: a gallery page showing
// more than a small screen holds scrolls instead of hanging over its edge.
QWidget* scrollingWindow(QWidget* content);

// A main page as the host creates it: without a parent, with its shop
// entries added once, at the given size.
template <typename Page>
Factory hostedMainPage(int width, int height)
{
    return [width, height]() -> QWidget* {
        auto* page = new Page(nullptr);
        page->createShop();
        page->resize(width, height);
        return page;
    };
}

struct Registrar
{
    Registrar(const char* id, const char* title, Factory create, bool unattended = true)
    {
        registerEntry({QString::fromUtf8(id), QString::fromUtf8(title), std::move(create), unattended});
    }
};

} // namespace Gallery

#define GALLERY_CONCAT_(a, b) a##b
#define GALLERY_CONCAT(a, b) GALLERY_CONCAT_(a, b)
// GALLERY_ENTRY("board-violin", "Violin board", [] { return new QMMusic::ViolinBoard(nullptr); });
#define GALLERY_ENTRY(...) \
    static const Gallery::Registrar GALLERY_CONCAT(galleryRegistrar_, __LINE__)(__VA_ARGS__)
