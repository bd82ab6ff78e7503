// Work for a worker thread whose result a window takes on the main thread:
// decoding a picture or parsing a long file without stalling the window.
#pragma once

#include <functional>

class QObject;

namespace vp {

// Runs work on the shared thread pool; the function it answers runs
// afterwards on the main thread, unless receiver has been destroyed by then
// (a closed window hears nothing). An empty answer runs nothing.
void runInBackground(QObject *receiver, std::function<std::function<void()>()> work);

} // namespace vp
