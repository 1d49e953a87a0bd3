#pragma once

// Headers nearly every test program parses: compiled once per library's
// test programs and shared by them (see tests/CMakeLists.txt). The test
// sources still include what they use; this only saves the parsing.

#include <QtTest>

#ifdef QT_WIDGETS_LIB
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>
