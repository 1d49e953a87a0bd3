#pragma once

#include <QString>

class QWidget;

// What the gallery does as the host of a library component: the
// application's names and folders, the application style sheet and the host
// rules and pictures the components leave to their host.
namespace Gallery {

// The application style sheet followed by every host rule file.
void applyStyleSheets();
QString hostStyleSheet();

// Creates the entry's window and shows it; false for an unknown id.
bool open(const QString& id);
// The same, handing back the window shown: nullptr for an unknown id and for
// an entry that ran a flow of its own (*known tells the two apart).
QWidget* openWindow(const QString& id, bool* known = nullptr);

// The chooser: every entry by id and title; Enter or a double click opens one.
QWidget* createChooser();

} // namespace Gallery
