// Hands work from the network thread to the main thread, for an owner that
// may be gone by then: the owner keeps the token alive, and the work is
// dropped when the token has expired once the main thread gets to it.
#pragma once

#include <functional>
#include <memory>

using KTNetPrintAliveToken = std::shared_ptr<int>;

void KTNetPrintOnMainQueue(std::weak_ptr<int> alive, std::function<void()> work);
