// Runs work over the rows of a picture in bands, on the calling thread and on
// whatever threads of the shared pool are idle. The caller takes every band
// that no helper has begun, so it never waits for work still queued: safe on
// a pool thread too (the preview worker runs filters there).
#pragma once

#include <functional>

namespace KTImageFilterSteps {

// fn(firstRow, endRow) for disjoint bands covering 0 .. rows; returns when
// every band is done. fn must only touch its own rows.
void forEachRowBand(int rows, const std::function<void(int, int)> &fn);

} // namespace KTImageFilterSteps
