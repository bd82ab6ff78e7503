// Loads Qt's image-format plugins on a worker thread while the first window
// is being built. Qt's image reader asks every format plugin whether it reads
// a file before it uses its own PNG reader, so the first picture or icon the
// program reads (the menu bar's extension arrow) would otherwise load a dozen
// plugins and their libraries (TIFF, WebP, MNG, JPEG) on the main thread.
#pragma once

namespace vp {

// Starts the load on the global thread pool (once per process); the main
// thread's first image read waits for it only if it is still running.
void warmUpImageReaders();

} // namespace vp
