// A scene turns one row of a chord table into a photograph. Fretted
// instruments share one scene, driven by their profile; the piano's hand on
// a keyboard is a scene of its own.
#pragma once

#include "Profile.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace photo {

constexpr int kPhotoSize = 512;
// The photographs are drawn for the size a chord page shows them at: 165
// pixels at scale 1 in the application's window at its default size (264
// device pixels at 200 % on a 1920 x 1080 screen, which squeezes the
// window). What a player must see is drawn at least kShownLine pixels wide
// at that size.
constexpr double kShownSize = 165;
constexpr double kShownLine = 1.3;

class Scene
{
public:
    virtual ~Scene() = default;
    // One value per table column: a fret, 0 for an open string, -1 for a
    // string not played (for a keyboard: 0 for a pressed key, -1 otherwise).
    // With `layout`, it receives where the picture shows what a reader
    // looks for (see PhotoLayout.h).
    virtual QImage render(const std::vector<int>& values, QStringList* layout = nullptr) const = 0;
};

std::unique_ptr<Scene> makeKeyboardScene(const InstrumentProfile& profile);

// Null, with the reason in *error, for an instrument whose scene is not drawn yet.
std::unique_ptr<Scene> makeScene(const InstrumentProfile& profile, QString* error);

} // namespace photo
