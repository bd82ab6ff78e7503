// The fonts' part of the program's start, off the main thread where it can be:
// the font configuration loads while the application connects to the display,
// and Qt's font database is filled while the first window is being built.
#pragma once

#include <QFont>

#include <memory>

namespace vp {

// Runs initializeFonts() on a thread of its own from construction on; wait()
// (or the destructor) returns once the configuration is current. Qt reads no
// font while the application object is made, so the program starts this
// before it and waits right after it, before anything asks for a font.
class FontInitialization {
public:
    FontInitialization();
    ~FontInitialization();
    FontInitialization(const FontInitialization &) = delete;
    FontInitialization &operator=(const FontInitialization &) = delete;

    // Returns what initializeFonts() returned; later calls return it again.
    bool wait();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Fills Qt's font database and its fallback list for Japanese text in the
// given font on the global thread pool (once per process), so that the first
// window's layout finds them made. The main thread's first font look-up
// waits for it only if it is still running. Needs the application object.
void warmUpFontDatabase(const QFont &font);

} // namespace vp
