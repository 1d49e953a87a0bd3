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

// The chooser: every entry by id and title; Enter or a double click opens one.
QWidget* createChooser();

} // namespace Gallery
