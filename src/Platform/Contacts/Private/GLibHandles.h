// Owning handles of GLib objects and errors, and a deadline that cancels a
// blocking call of the address-book service after a bounded time.
#pragma once

#include <gio/gio.h>

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace vp::contacts::glib {

struct ObjectUnref {
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template <typename T>
using Ref = std::unique_ptr<T, ObjectUnref>;

// A GError that frees itself; message() is its text.
class ErrorHolder {
public:
    ErrorHolder() = default;
    ErrorHolder(const ErrorHolder &) = delete;
    ErrorHolder &operator=(const ErrorHolder &) = delete;
    ~ErrorHolder() { g_clear_error(&m_error); }
    GError **out() { g_clear_error(&m_error); return &m_error; }
    explicit operator bool() const { return m_error; }
    QString message() const { return m_error ? QString::fromUtf8(m_error->message) : QString(); }
    bool cancelled() const { return m_error && g_error_matches(m_error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

private:
    GError *m_error = nullptr;
};

// Cancels its cancellable when the time runs out before it is destroyed.
class Deadline {
public:
    explicit Deadline(int seconds) : m_cancellable(g_cancellable_new())
    {
        m_thread = std::thread([this, seconds] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; }))
                g_cancellable_cancel(m_cancellable.get());
        });
    }
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;
    ~Deadline()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    GCancellable *cancellable() const { return m_cancellable.get(); }

private:
    Ref<GCancellable> m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace vp::contacts::glib
