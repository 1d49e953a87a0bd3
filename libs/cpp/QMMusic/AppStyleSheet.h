#pragma once

#include <QString>

// The application's look: one dark-theme style sheet whose sizes are
// placeholders ("<!TabHeight!>") filled for a normal or a small screen.
namespace QMMusic {

// Fills the template for the current screen and installs it on the application.
void applyAppStyleSheet();

// The template text, placeholders unfilled.
QString appStyleSheetTemplate();

// The template filled with normal or small-screen sizes.
QString filledAppStyleSheet(bool smallScreen);

} // namespace QMMusic
