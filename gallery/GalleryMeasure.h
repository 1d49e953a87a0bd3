#pragma once

#include <QStringList>

// The gallery as its own yardstick: how much processor time a component's
// first frame costs over the gallery's list window, and how much memory a
// component keeps once its window has closed. Benchmarks, not tests: the
// figures depend on the machine.
namespace Gallery {

// Opens the component (or, for an empty id, the list window), prints the
// wall and processor time from the process start to its first complete
// frame and ends the program. bench/run-gallery-open.sh runs it in turn.
int measureFirstFrame(const QString& id);

// Opens and closes each component twice in this one process, over the list
// window, and prints the resident memory before each opening and after each
// closing; all unattended components when ids is empty. The exit code is 1
// when a component keeps more than limitMiB after its second closing.
int measureMemory(QStringList ids, double limitMiB);

} // namespace Gallery
