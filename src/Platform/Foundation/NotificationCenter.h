// A named, synchronous notification centre. Observers register for a name
// (empty: every name) and a sender (nullptr: any sender); posting calls every
// matching observer at once, on the posting thread, in the order the
// observers were added. Registration and removal are thread-safe, and may
// happen inside an observer: an observer removed during a post is not called
// afterwards, one added during a post is first called by the next post.
#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace vp {

struct Notification {
    QString name;
    const void *object = nullptr; // the sender
    QVariantMap userInfo;
};

class ScopedObserver;

// Identifies one registration; keep it to remove the observer.
class ObserverToken {
public:
    ObserverToken() = default;
    bool isValid() const { return m_id != 0; }
    quint64 id() const { return m_id; }
    bool operator==(const ObserverToken &o) const { return m_id == o.m_id; }
    bool operator!=(const ObserverToken &o) const { return m_id != o.m_id; }

private:
    friend class NotificationCenter;
    explicit ObserverToken(quint64 id) : m_id(id) {}
    quint64 m_id = 0;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification &)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    // The process-wide centre.
    static NotificationCenter &defaultCenter();

    // Calls callback for every notification named name (empty: any name) from
    // sender (nullptr: any sender). The registration lasts as long as the
    // returned observer: keep it in a member of the object the callback uses.
    [[nodiscard]] ScopedObserver observe(const QString &name, const void *sender, Callback callback);
    // The same, for a caller that removes the token itself.
    [[nodiscard]] ObserverToken addObserver(const QString &name, const void *sender, Callback callback);
    // The same, remembering an owner so that removeObserver(owner) drops all of
    // the owner's registrations at once (the owner's destructor usually does).
    ObserverToken addObserver(const void *owner, const QString &name, const void *sender, Callback callback);

    // Removing an unknown or already removed token does nothing.
    void removeObserver(ObserverToken token);
    // Every registration made with this owner.
    void removeObserver(const void *owner);
    // The owner's registrations for name and sender; an empty name matches
    // every name, a nullptr sender every sender.
    void removeObserver(const void *owner, const QString &name, const void *sender);

    // How many registrations are there for name (empty: all); lets a test
    // see that an owner that went took its registrations with it.
    qsizetype observerCount(const QString &name = {}) const;

    void postNotification(const Notification &notification);
    void postNotification(const QString &name, const void *sender = nullptr, const QVariantMap &userInfo = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Removes its registration when it goes away (or on reset, or when another
// registration is moved into it). Movable, not copyable.
class [[nodiscard]] ScopedObserver {
public:
    ScopedObserver() = default;
    ScopedObserver(NotificationCenter &center, ObserverToken token) : m_center(&center), m_token(token) {}
    ScopedObserver(const QString &name, const void *sender, NotificationCenter::Callback callback,
                   NotificationCenter &center = NotificationCenter::defaultCenter())
        : m_center(&center), m_token(center.addObserver(name, sender, std::move(callback)))
    {
    }
    ~ScopedObserver() { reset(); }
    ScopedObserver(ScopedObserver &&o) noexcept : m_center(o.m_center), m_token(o.m_token) { o.m_center = nullptr; }
    ScopedObserver &operator=(ScopedObserver &&o) noexcept
    {
        if (this != &o) {
            reset();
            m_center = o.m_center;
            m_token = o.m_token;
            o.m_center = nullptr;
        }
        return *this;
    }
    ScopedObserver(const ScopedObserver &) = delete;
    ScopedObserver &operator=(const ScopedObserver &) = delete;

    void reset()
    {
        if (m_center)
            m_center->removeObserver(m_token);
        m_center = nullptr;
    }
    ObserverToken token() const { return m_token; }
    bool isActive() const { return m_center && m_token.isValid(); }

private:
    NotificationCenter *m_center = nullptr;
    ObserverToken m_token;
};

inline ScopedObserver NotificationCenter::observe(const QString &name, const void *sender, Callback callback)
{
    return ScopedObserver(*this, addObserver(name, sender, std::move(callback)));
}

} // namespace vp
