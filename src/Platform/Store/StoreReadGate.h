// A gate that the workers reading a context's deferred rows pass as they
// start and every so many rows after: closed, it holds them there until it
// opens or their read is stopped. For tests that show what runs while a
// worker reads (the window answering, a read stopped midway), and what a
// worker's failure gives its context (a hook run at each pass may throw).
#pragma once

#include <functional>

namespace vp::StoreReadGate {

void close();
void open();
// Blocks until a worker waits at the closed gate.
void waitUntilHeld();
// How many times workers passed (or were held at) the gate since reset().
int passes();
void reset();
// Runs on the worker at each pass, before the gate holds it (empty: none).
void setPassHook(std::function<void()> hook);

} // namespace vp::StoreReadGate
