// The notification centre: registrations under a mutex, indexed by what
// they match (a name and a sender, a name from any sender, a sender under any
// name, or everything), so a post looks at the registrations that match it
// and not at every one. Ids grow with each registration: the matches are
// called in id order, the order the observers were added. A post takes a
// snapshot of its matches and calls them outside the lock, so observers may
// post, add and remove freely.
#include "Platform/Foundation/NotificationCenter.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>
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
};

using RegistrationRef = std::shared_ptr<Registration>;
// One index entry's registrations by id, so in the order they were added.
using Bucket = std::map<quint64, RegistrationRef>;

} // namespace

struct NotificationCenter::Impl {
    std::mutex mutex;
    quint64 nextId = 1;
    QHash<quint64, RegistrationRef> byId;
    QHash<std::pair<QString, quintptr>, Bucket> byNameAndSender;
    QHash<QString, Bucket> byName;       // any sender
    QHash<quintptr, Bucket> bySender;    // any name
    Bucket everything;                   // any name from any sender
    QHash<const void *, QList<quint64>> byOwner;

    // The bucket a registration sits in (made when missing).
    Bucket &bucketOf(const Registration &r)
    {
        const quintptr sender = quintptr(r.sender);
        if (!r.name.isEmpty() && r.sender)
            return byNameAndSender[{r.name, sender}];
        if (!r.name.isEmpty())
            return byName[r.name];
        if (r.sender)
            return bySender[sender];
        return everything;
    }

    void add(const RegistrationRef &r)
    {
        byId.insert(r->id, r);
        bucketOf(*r).emplace(r->id, r);
        if (r->owner)
            byOwner[r->owner].append(r->id);
    }

    // Takes one registration out of every index (the lock is held).
    void remove(quint64 id)
    {
        const RegistrationRef r = byId.take(id);
        if (!r)
            return;
        r->removed = true;
        const quintptr sender = quintptr(r->sender);
        auto drop = [&](auto &hash, const auto &key) {
            const auto it = hash.find(key);
            if (it == hash.end())
                return;
            it->erase(id);
            if (it->empty())
                hash.erase(it);
        };
        if (!r->name.isEmpty() && r->sender)
            drop(byNameAndSender, std::pair<QString, quintptr>(r->name, sender));
        else if (!r->name.isEmpty())
            drop(byName, r->name);
        else if (r->sender)
            drop(bySender, sender);
        else
            everything.erase(id);
        if (r->owner) {
            const auto it = byOwner.find(r->owner);
            if (it != byOwner.end()) {
                it->removeOne(id);
                if (it->isEmpty())
                    byOwner.erase(it);
            }
        }
    }

    // The registrations matching a notification, in the order they were added.
    std::vector<RegistrationRef> matching(const Notification &n)
    {
        std::vector<RegistrationRef> out;
        auto take = [&out](const Bucket *b) {
            if (b)
                for (const auto &[id, r] : *b)
                    out.push_back(r);
        };
        const quintptr sender = quintptr(n.object);
        if (n.object && !n.name.isEmpty()) {
            const auto it = byNameAndSender.constFind({n.name, sender});
            take(it == byNameAndSender.cend() ? nullptr : &*it);
        }
        if (!n.name.isEmpty()) {
            const auto it = byName.constFind(n.name);
            take(it == byName.cend() ? nullptr : &*it);
        }
        if (n.object) {
            const auto it = bySender.constFind(sender);
            take(it == bySender.cend() ? nullptr : &*it);
        }
        take(&everything);
        std::sort(out.begin(), out.end(), [](const RegistrationRef &a, const RegistrationRef &b) { return a->id < b->id; });
        return out;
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
    d->add(reg);
    return ObserverToken(reg->id);
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    if (!token.isValid())
        return;
    std::lock_guard lock(d->mutex);
    d->remove(token.id());
}

void NotificationCenter::removeObserver(const void *owner)
{
    if (!owner)
        return;
    std::lock_guard lock(d->mutex);
    for (quint64 id : d->byOwner.value(owner))
        d->remove(id);
}

void NotificationCenter::removeObserver(const void *owner, const QString &name, const void *sender)
{
    if (!owner)
        return;
    std::lock_guard lock(d->mutex);
    for (quint64 id : d->byOwner.value(owner)) {
        const Registration &r = *d->byId.value(id);
        if ((name.isEmpty() || r.name == name) && (sender == nullptr || r.sender == sender))
            d->remove(id);
    }
}

qsizetype NotificationCenter::observerCount(const QString &name) const
{
    std::lock_guard lock(d->mutex);
    if (name.isEmpty())
        return d->byId.size();
    return std::count_if(d->byId.cbegin(), d->byId.cend(), [&](const RegistrationRef &reg) { return reg->name == name; });
}

void NotificationCenter::postNotification(const Notification &notification)
{
    std::vector<RegistrationRef> targets;
    {
        std::lock_guard lock(d->mutex);
        targets = d->matching(notification);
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
