// Runs a change of the book that is no edit of the user's (window state,
// settings made on first use) with the context's undo registration off; the
// changes are processed before registration is on again, so no step is left.
#pragma once

#include <functional>

namespace vp {
class ManagedObjectContext;
}

void KTCMPerformWithoutUndo(vp::ManagedObjectContext *context, const std::function<void()> &change);
