// Changes the card makes to the stored contacts on its own (slot repairs,
// readings cleared with a name): no undo step and no last-update stamp, with
// the context's pending changes processed before and after.
#pragma once

#include <functional>

namespace vp {
class ManagedObject;
}

void KTCMPerformQuietChange(vp::ManagedObject *object, const std::function<void()> &change);
