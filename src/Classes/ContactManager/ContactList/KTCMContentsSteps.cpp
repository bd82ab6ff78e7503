// A list's contents built part by part.
#include "KTCMContentsSteps.h"

#include <algorithm>

namespace {

// Units run between two looks at the time: reading a contact's values is
// a fraction of a microsecond, the clock a little more.
constexpr size_t kUnitsBetweenLooks = 256;

} // namespace

bool KTCMContentsSteps::advance(const TimeUp &timeUp)
{
    while (!m_parts.empty()) {
        // A part may add parts behind it (a deque's elements stay where
        // they are as it grows at its end): it is taken out once done.
        Part &part = m_parts.front();
        if (!part(timeUp))
            return false;
        m_parts.pop_front();
        if (timeUp())
            break;
    }
    return m_parts.empty();
}

KTCMListTree KTCMContentsSteps::finish()
{
    const TimeUp never = [] { return false; };
    while (!advance(never)) {
    }
    return std::move(tree);
}

bool KTCMContentsSteps::inRuns(size_t &next, size_t end, const TimeUp &timeUp, const std::function<void(size_t)> &unit)
{
    while (next < end) {
        const size_t stop = std::min(end, next + kUnitsBetweenLooks);
        for (; next < stop; ++next)
            unit(next);
        if (next < end && timeUp())
            return false;
    }
    return true;
}
