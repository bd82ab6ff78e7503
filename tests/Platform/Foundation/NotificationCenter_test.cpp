/*
 * Drives vp::NotificationCenter through its public calls: observers are registered by name, sender
 * and owner, posts are made, and the callbacks record what reached them in locals of the test. A
 * null sender or an empty name in a registration matches anything, and delivery follows the order
 * of registration. The middle tests change the registrations from inside a callback, by token or
 * by destroying a ScopedObserver. The last one does it from several threads. Each test builds its
 * own center, so no registration carries over from one to the next.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using vp::Notification;
using vp::NotificationCenter;
using vp::ObserverToken;

namespace {

TEST(NotificationCenter, CallsMatchingObserversInOrderOfRegistration)
{
    NotificationCenter center;
    // Both are 0 on purpose: a sender is told apart by its address, not its value.
    int senderA = 0, senderB = 0;
    QStringList calls;
    (void)center.addObserver(QStringLiteral("Changed"), nullptr, [&](const Notification &) { calls << "any sender"; });
    (void)center.addObserver(QStringLiteral("Changed"), &senderA, [&](const Notification &) { calls << "from A"; });
    (void)center.addObserver(QString(), nullptr, [&](const Notification &n) { calls << "every name: " + n.name; });
    (void)center.addObserver(QStringLiteral("Other"), nullptr, [&](const Notification &) { calls << "other"; });

    center.postNotification(QStringLiteral("Changed"), &senderA);
    EXPECT_EQ(calls, (QStringList{"any sender", "from A", "every name: Changed"}));

    calls.clear();
    // The address of senderB matches no registration made for senderA, so "from A" drops out while
    // the two open to any sender stay. "Other" is not called in either post.
    center.postNotification(QStringLiteral("Changed"), &senderB);
    EXPECT_EQ(calls, (QStringList{"any sender", "every name: Changed"}));
}

// Registrations of every kind (a name or any, a sender or any) interleaved,
// some removed by token and some by owner: each post calls exactly the
// registrations a plain scan of all of them matches, in the order they were added.
TEST(NotificationCenter, EveryKindOfRegistrationIsCalledAsAScanWouldFindIt)
{
    NotificationCenter center;
    // These arrays lend distinct addresses for senders and owners; their contents are never read.
    int senders[3] = {};
    int owners[2] = {};
    const QStringList names{QString(), QStringLiteral("A"), QStringLiteral("B")};
    // The test's own record of one registration. It is what the center's answers are compared
    // with, so removed has to be set for everything the center is told to drop.
    struct Shadow {
        int index;
        QString name;
        const void *sender, *owner;
        ObserverToken token;
        bool removed = false;
    };
    std::vector<Shadow> shadow;
    QList<int> calls;
    // A fixed seed gives the same registrations and removals in every run, so a failure can be
    // repeated.
    quint32 state = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps at 32 bits. The upper half
    // is used because the low bits of such a generator repeat quickly. The first call takes state
    // from 12345 to 3554416254; its upper half is 54236, and 54236 % 3 = 2 picks the name "B".
    auto next = [&state](quint32 n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int i = 0; i < 300; ++i) {
        const QString name = names[int(next(3))];
        // Four outcomes for three senders: 0 to 2 pick one, and 3 registers for any sender.
        const quint32 s = next(4);
        const void *sender = s == 3 ? nullptr : &senders[s];
        const void *owner = next(3) == 0 ? &owners[next(2)] : nullptr;
        // The index i is captured by value, so calls lists which registrations ran and in what
        // order.
        const ObserverToken token = center.addObserver(owner, name, sender, [&calls, i](const Notification &) { calls << i; });
        shadow.push_back({i, name, sender, owner, token});
    }
    // The draws here continue the sequence used above, so adding or dropping a call of next()
    // changes which registrations go.
    for (Shadow &r : shadow)
        if (next(5) == 0) {
            center.removeObserver(r.token);
            r.removed = true;
        }
    center.removeObserver(&owners[0]);
    // The null sender is a wildcard here: it takes out the "A" registrations of this owner
    // whatever sender they were made for, which is why the scan below compares owner and name
    // alone. Some of them may already have gone by token.
    center.removeObserver(&owners[1], QStringLiteral("A"), nullptr);
    for (Shadow &r : shadow)
        if (r.owner == &owners[0] || (r.owner == &owners[1] && r.name == QLatin1String("A")))
            r.removed = true;

    qsizetype alive = 0;
    for (const Shadow &r : shadow)
        alive += r.removed ? 0 : 1;
    EXPECT_EQ(center.observerCount(), alive);
    // Three names by four senders make twelve posts. With the empty name, the condition below
    // leaves just the registrations for any name; with the null sender, just those for any sender.
    for (const QString &name : names)
        for (const void *sender : {static_cast<const void *>(nullptr), static_cast<const void *>(&senders[0]),
                                   static_cast<const void *>(&senders[1]), static_cast<const void *>(&senders[2])}) {
            QList<int> expected;
            for (const Shadow &r : shadow)
                if (!r.removed && (r.name.isEmpty() || r.name == name) && (!r.sender || r.sender == sender))
                    expected << r.index;
            calls.clear();
            center.postNotification(name, sender);
            EXPECT_EQ(calls, expected) << name.toStdString() << " " << sender;
        }
}

TEST(NotificationCenter, DeliversNameSenderAndUserInfo)
{
    NotificationCenter center;
    int sender = 0;
    // The notification is copied out of the callback so that it can be examined after the post has
    // returned.
    Notification got;
    (void)center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &n) { got = n; });
    center.postNotification(QStringLiteral("N"), &sender, {{"key", 42}});
    EXPECT_EQ(got.name, "N");
    EXPECT_EQ(got.object, &sender);
    EXPECT_EQ(got.userInfo.value("key").toInt(), 42);
}

TEST(NotificationCenter, ObserverRemovedDuringPostIsNotCalledAfterwards)
{
    NotificationCenter center;
    std::vector<int> calls;
    // Declared before the first observer, whose callback captures it by reference, and filled in
    // once the second has been registered. The callback reads it at post time, when it holds the
    // real token.
    ObserverToken second;
    (void)center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &) {
        calls.push_back(1);
        center.removeObserver(second);
    });
    second = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &) { calls.push_back(2); });
    center.postNotification(QStringLiteral("N"));
    // The callback removes the same token again here, which must have no effect. Two posts
    // therefore give {1, 1} and no 2.
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

TEST(NotificationCenter, ObserverRemovingItselfAndAddingAnotherDuringPost)
{
    NotificationCenter center;
    QStringList calls;
    ObserverToken self;
    // The callback refers to self, which receives its value when addObserver returns; that is
    // early enough, since nothing is posted before then.
    self = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &) {
        calls << "once";
        center.removeObserver(self); // destroys nothing the running call still needs
        (void)center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &) { calls << "added"; });
    });
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(calls, (QStringList{"once"})) << "an observer added during a post waits for the next one";
    // The first observer is gone and the one it added now takes its turn, so "once" is not
    // repeated.
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(calls, (QStringList{"once", "added"}));
}

TEST(NotificationCenter, NestedPostsFromAnObserver)
{
    NotificationCenter center;
    QStringList calls;
    (void)center.addObserver(QStringLiteral("Outer"), nullptr, [&](const Notification &) {
        calls << "outer";
        // Posts again while the outer post is still calling observers. A center that held a
        // non-recursive lock during callbacks would hang here.
        center.postNotification(QStringLiteral("Inner"));
    });
    (void)center.addObserver(QStringLiteral("Inner"), nullptr, [&](const Notification &) { calls << "inner"; });
    center.postNotification(QStringLiteral("Outer"));
    EXPECT_EQ(calls, (QStringList{"outer", "inner"}));
}

TEST(NotificationCenter, RemovingByOwnerNameAndSender)
{
    NotificationCenter center;
    int owner = 0, otherOwner = 0, sender = 0;
    QStringList calls;
    (void)center.addObserver(&owner, QStringLiteral("A"), nullptr, [&](const Notification &) { calls << "owner A"; });
    (void)center.addObserver(&owner, QStringLiteral("B"), &sender, [&](const Notification &) { calls << "owner B"; });
    (void)center.addObserver(&otherOwner, QStringLiteral("A"), nullptr, [&](const Notification &) { calls << "other A"; });

    // Owner and name must both match: the other owner's "A" and this owner's "B" stay.
    center.removeObserver(&owner, QStringLiteral("A"), nullptr);
    center.postNotification(QStringLiteral("A"));
    center.postNotification(QStringLiteral("B"), &sender);
    EXPECT_EQ(calls, (QStringList{"other A", "owner B"}));

    calls.clear();
    // Without a name, everything the owner still has goes, including "B", which was registered for
    // one sender.
    center.removeObserver(&owner);
    center.postNotification(QStringLiteral("B"), &sender);
    center.postNotification(QStringLiteral("A"));
    EXPECT_EQ(calls, (QStringList{"other A"}));

    center.removeObserver(ObserverToken()); // unknown tokens are harmless
    center.removeObserver(static_cast<const void *>(nullptr));
}

TEST(NotificationCenter, ScopedObserverRemovesItself)
{
    NotificationCenter center;
    int calls = 0;
    {
        vp::ScopedObserver scoped(QStringLiteral("N"), nullptr, [&](const Notification &) { ++calls; }, center);
        // The registration passes to moved and must stay in force, as the next post shows. Both
        // objects are destroyed at the end of the block, and the post after it must reach nobody.
        vp::ScopedObserver moved = std::move(scoped);
        center.postNotification(QStringLiteral("N"));
    }
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(calls, 1);
}

// An observer owned by an object that goes during a post (a window closed
// by the notification it answers) is not called again, and a move into a
// live observer drops that one's registration first.
TEST(NotificationCenter, ScopedObserverOwnerGoesDuringPost)
{
    NotificationCenter center;
    QStringList calls;
    struct Owner {
        vp::ScopedObserver observer;
    };
    auto first = std::make_unique<Owner>();
    auto second = std::make_unique<Owner>();
    first->observer = center.observe(QStringLiteral("N"), nullptr, [&](const Notification &) {
        calls << QStringLiteral("first");
        second.reset(); // the second owner goes before its turn
    });
    // Has to be registered after the first observer: calls go in order of registration, and the
    // first must run while this one is still waiting.
    second->observer = center.observe(QStringLiteral("N"), nullptr, [&](const Notification &) { calls << QStringLiteral("second"); });
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("first")});

    calls.clear();
    vp::ScopedObserver replaced = center.observe(QStringLiteral("N"), nullptr, [&](const Notification &) { calls << QStringLiteral("old"); });
    EXPECT_TRUE(replaced.isActive());
    // The new observer is registered before the assignment drops the old one, so both exist for a
    // moment, with no post in between.
    replaced = center.observe(QStringLiteral("N"), nullptr, [&](const Notification &) { calls << QStringLiteral("new"); });
    // The first owner has been alive until now; without this its callback would add "first" to the
    // list expected below.
    first.reset();
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("new")});

    EXPECT_EQ(center.observerCount(QStringLiteral("N")), 1);
    replaced.reset();
    EXPECT_FALSE(replaced.isActive());
    EXPECT_EQ(center.observerCount(), 0);
    replaced.reset(); // twice is harmless
    // calls has not been cleared, so the single "new" expected next is the one from the earlier
    // post.
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("new")});
}

TEST(NotificationCenter, RegistrationFromSeveralThreadsWhilePosting)
{
    NotificationCenter center;
    // Atomic because the callback runs on the posting thread while this thread owns the variable.
    // The total is not checked, as it depends on how many posts happen to meet a live
    // registration.
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop)
            center.postNotification(QStringLiteral("N"));
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // The callback touches just calls, which outlives all the threads, and no local of
                // the loop, so a call still running on the posting thread does not depend on this
                // iteration.
                auto token = center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &) { ++calls; });
                center.removeObserver(token);
            }
        });
    }
    for (auto &w : workers)
        w.join();
    // Set after the workers have been joined, so that posting goes on during all 2000 add and
    // remove pairs.
    stop = true;
    poster.join();

    // A plain int is enough, since the other threads have been joined. The post that follows shows
    // that the center still delivers exactly once after the contention.
    int after = 0;
    (void)center.addObserver(QStringLiteral("N"), nullptr, [&](const Notification &) { ++after; });
    center.postNotification(QStringLiteral("N"));
    EXPECT_EQ(after, 1);
}

} // namespace
