#pragma once

#include <QString>

// The tuners window's look: the style sheet the tuners main page installs on
// the application, selecting the tuner widgets by their object names, and the
// dialogs and menus shown over the window.
namespace QMMusic {

QString tunersStyleSheet();

} // namespace QMMusic
