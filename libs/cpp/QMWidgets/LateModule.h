#pragma once

#include <QString>
#include <QStringList>

namespace QMWidgets {

// Parts of the program that its first frame does not need (sound, network)
// are built as modules of their own, so that their libraries are loaded only
// when the program first asks for them. A module is looked for beside the
// program, then in the app folder beside the program's folder (where the
// build puts it), and never unloaded: objects it made
// may live until the process ends.
class LateModule
{
public:
    using Entry = void (*)();

    // Where a module of that file name is looked for, in order. GUI thread
    // (it asks the application for its folder).
    static QStringList candidates(const QString& fileName);
    // Loads the first candidate that loads (once per file name; any thread)
    // and resolves the symbol; null when none does, with the reason in error.
    static Entry resolve(const QStringList& candidates, const char* symbol, QString* error = nullptr);
};

} // namespace QMWidgets
