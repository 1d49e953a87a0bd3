#pragma once

namespace QMWidgets {

// Start-up work a program does before its application object exists, so
// that its first window appears sooner.
class EarlyStart
{
public:
    // Asks Qt to draw windows with its raster engine only, unless the user
    // chose an OpenGL integration through QT_XCB_GL_INTEGRATION. Nothing in
    // these programs draws with OpenGL, yet setting it up for the first
    // window loads the GL driver stack, which costs more than building and
    // painting the whole window. Call before the application object exists.
    static void declineOpenGl();

    // Loads the system's font configuration on a thread of its own. Qt loads
    // it on the GUI thread when a window first measures text; started at the
    // top of main it is ready by then and costs the window nothing. Safe to
    // call more than once; the thread is joined when the program ends.
    static void loadFontConfigurationAhead();
};

} // namespace QMWidgets
