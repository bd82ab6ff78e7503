// Internal: the store's side of StoreReadGate.
#pragma once

namespace vp::StoreReadGate {

// Passed by a worker's read at its start and every so many rows; returns
// once the gate is open or the read is stopped.
void pass();
// Wakes the held workers, so that those whose read was stopped go on.
void wake();

} // namespace vp::StoreReadGate
