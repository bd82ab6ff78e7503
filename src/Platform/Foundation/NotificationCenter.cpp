// The notification centre: a list of registrations under a mutex; a post
// takes a snapshot of the matching ones and calls them outside the lock, so
// observers may post, add and remove freely.
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace vp {

namespace {

struct Registration {
    quint64 id = 0;
    const void *owner = nullptr;
    QString name;
    const void *sender = nullptr;
    NotificationCenter::Callback callback;
    std::atomic<bool> removed{false};

    bool matches(const Notification &n) const
    {
        return (name.isEmpty() || name == n.name) && (sender == nullptr || sender == n.object);
    }
};

} // namespace

struct NotificationCenter::Impl {
    std::mutex mutex;
    quint64 nextId = 1;
    std::vector<std::shared_ptr<Registration>> registrations;

    template <typename Pred>
    void removeIf(Pred pred)
    {
        std::lock_guard lock(mutex);
        auto it = registrations.begin();
        while (it != registrations.end()) {
            if (pred(**it)) {
                (*it)->removed = true;
                it = registrations.erase(it);
            } else {
                ++it;
            }
        }
    }
};

NotificationCenter::NotificationCenter() : d(std::make_unique<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(const QString &name, const void *sender, Callback callback)
{
    return addObserver(nullptr, name, sender, std::move(callback));
}

ObserverToken NotificationCenter::addObserver(const void *owner, const QString &name, const void *sender,
                                              Callback callback)
{
    if (!callback)
        return {};
    auto reg = std::make_shared<Registration>();
    reg->owner = owner;
    reg->name = name;
    reg->sender = sender;
    reg->callback = std::move(callback);
    std::lock_guard lock(d->mutex);
    reg->id = d->nextId++;
    d->registrations.push_back(reg);
    return ObserverToken(reg->id);
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    if (!token.isValid())
        return;
    d->removeIf([&](const Registration &r) { return r.id == token.id(); });
}

void NotificationCenter::removeObserver(const void *owner)
{
    if (!owner)
        return;
    d->removeIf([&](const Registration &r) { return r.owner == owner; });
}

void NotificationCenter::removeObserver(const void *owner, const QString &name, const void *sender)
{
    if (!owner)
        return;
    d->removeIf([&](const Registration &r) {
        return r.owner == owner && (name.isEmpty() || r.name == name) && (sender == nullptr || r.sender == sender);
    });
}

qsizetype NotificationCenter::observerCount(const QString &name) const
{
    std::lock_guard lock(d->mutex);
    if (name.isEmpty())
        return qsizetype(d->registrations.size());
    return std::count_if(d->registrations.begin(), d->registrations.end(),
                         [&](const auto &reg) { return reg->name == name; });
}

void NotificationCenter::postNotification(const Notification &notification)
{
    std::vector<std::shared_ptr<Registration>> targets;
    {
        std::lock_guard lock(d->mutex);
        for (const auto &reg : d->registrations) {
            if (reg->matches(notification))
                targets.push_back(reg);
        }
    }
    for (const auto &reg : targets) {
        if (!reg->removed)
            reg->callback(notification);
    }
}

void NotificationCenter::postNotification(const QString &name, const void *sender, const QVariantMap &userInfo)
{
    postNotification(Notification{name, sender, userInfo});
}

} // namespace vp
