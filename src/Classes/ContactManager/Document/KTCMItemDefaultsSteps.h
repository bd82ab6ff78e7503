// The defaults a big book's contact items are given once they are read,
// worked through a slice per turn of the event loop, so that a book of tens
// of thousands of contacts does not hold the window while they are set.
#pragma once

#include <QList>

#include <memory>

namespace vp {
class ManagedObject;
class ManagedObjectContext;
} // namespace vp

class KTCMItemDefaultsSteps {
public:
    // Gives the items of contacts their defaults: at once for a book of a few
    // thousand contacts, else from the event loop in slices, the first in
    // the turn after the next (what else was asked of the loop then runs in
    // a turn of its own), or, when held, after begin.
    enum class Slices { Now, Held };
    static std::unique_ptr<KTCMItemDefaultsSteps> start(const std::shared_ptr<vp::ManagedObjectContext> &context,
                                                        QList<vp::ManagedObject *> contacts,
                                                        Slices slices = Slices::Now);
    ~KTCMItemDefaultsSteps();
    // The longest a slice holds the event loop (20 ms; 0 gives a slice of a
    // few dozen contacts).
    static int sliceMilliseconds();
    static void setSliceMilliseconds(int ms);

    bool isDone() const { return m_next >= m_contacts.size(); }
    // The held slices begin (nothing when they run already).
    void begin();
    // The contacts left, all now: a save or a command that reads the whole
    // book sees every default given.
    void finish();

private:
    KTCMItemDefaultsSteps(const std::shared_ptr<vp::ManagedObjectContext> &context, QList<vp::ManagedObject *> contacts);
    // Gives the defaults of the next contacts, for at most budgetMs (all when
    // negative).
    void run(int budgetMs);
    void scheduleNext(bool afterNextTurn = false);

    std::weak_ptr<vp::ManagedObjectContext> m_context;
    QList<vp::ManagedObject *> m_contacts;
    qsizetype m_next = 0;
    bool m_scheduled = false;
    // Lets a slice already asked of the event loop see that the steps went.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
