// What a closed context leaves behind is freed after it: a big book's graph
// is a million objects, and freeing them at once would hold the closing
// window's thread for a third of a second. The objects go a slice per turn
// of the event loop on the context's own thread; the rows of a read not yet
// taken in (never touched by any object of the window) go on a worker.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace vp {

class ManagedObject;
class ObjectModel;

namespace ContextDisposal {

// Frees objects (their model kept until the last has gone) and rows. Up to
// objectsPerTurn() objects are freed at once, the rest in later turns, each
// slice also ending after a few milliseconds; with no event loop to come
// (no application, or one closing down) all at once.
void dispose(std::vector<std::unique_ptr<ManagedObject>> objects, std::shared_ptr<const ObjectModel> model,
             std::shared_ptr<const void> rows);

// The objects freed at once and in each later turn (50,000 unless set).
std::size_t objectsPerTurn();
void setObjectsPerTurn(std::size_t count);
// The objects waiting for a later turn.
std::size_t waiting();

} // namespace ContextDisposal

} // namespace vp
