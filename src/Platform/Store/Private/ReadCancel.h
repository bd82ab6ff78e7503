// Internal: the flag a store read running on a worker thread looks at
// between rows and while it waits for a locked file. A context that goes
// before its worker's read is done sets it, so that closing a big book's
// window does not wait for the whole read.
#pragma once

#include <atomic>
#include <utility>

namespace vp {

class ReadCancel {
public:
    // While a scope is open, reads on this thread stop once flag is set.
    class Scope {
    public:
        explicit Scope(const std::atomic<bool> *flag) : m_previous(std::exchange(t_flag, flag)) {}
        ~Scope() { t_flag = m_previous; }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        const std::atomic<bool> *m_previous;
    };

    // Whether a scope is open on this thread, and whether its flag is set.
    static bool watched() { return t_flag != nullptr; }
    static bool requested() { return t_flag && t_flag->load(std::memory_order_relaxed); }

private:
    static inline thread_local const std::atomic<bool> *t_flag = nullptr;
};

} // namespace vp
