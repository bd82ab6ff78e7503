// Item defaults in slices: the contacts are the context's own objects, kept
// for its life (a deleted one stays for undo and is passed over), and every
// slice runs on the context's thread from the event loop.
#include "KTCMItemDefaultsSteps.h"

#include "ContactXMLItem.h"
#include "KTCMContactDefaults.h"
#include "KTCMModelSupport.h"

#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Up to this many contacts the defaults are given at once, as a small
// book's take no longer than a turn.
constexpr qsizetype kAtOnce = 4000;
// The longest a slice holds the event loop.
int &sliceMs()
{
    static int ms = 20;
    return ms;
}

} // namespace

int KTCMItemDefaultsSteps::sliceMilliseconds()
{
    return sliceMs();
}

void KTCMItemDefaultsSteps::setSliceMilliseconds(int ms)
{
    sliceMs() = std::max(0, ms);
}

std::unique_ptr<KTCMItemDefaultsSteps> KTCMItemDefaultsSteps::start(const std::shared_ptr<vp::ManagedObjectContext> &context,
                                                                    QList<vp::ManagedObject *> contacts, Slices slices)
{
    std::unique_ptr<KTCMItemDefaultsSteps> steps(new KTCMItemDefaultsSteps(context, std::move(contacts)));
    if (steps->m_contacts.size() <= kAtOnce || !QCoreApplication::instance())
        steps->finish();
    else if (slices == Slices::Now)
        steps->begin();
    return steps;
}

void KTCMItemDefaultsSteps::begin()
{
    if (std::exchange(m_scheduled, true) || isDone())
        return;
    scheduleNext(true);
}

KTCMItemDefaultsSteps::KTCMItemDefaultsSteps(const std::shared_ptr<vp::ManagedObjectContext> &context,
                                             QList<vp::ManagedObject *> contacts)
    : m_context(context), m_contacts(std::move(contacts))
{
}

KTCMItemDefaultsSteps::~KTCMItemDefaultsSteps()
{
    *m_alive = false;
}

void KTCMItemDefaultsSteps::finish()
{
    run(-1);
}

void KTCMItemDefaultsSteps::run(int budgetMs)
{
    const auto moc = m_context.lock();
    if (!moc) {
        m_next = m_contacts.size();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    KTCMModel::StampingSuspender stamping;
    vp::UndoManager *undo = moc->undoManager();
    if (undo)
        undo->disableUndoRegistration();
    while (!isDone()) {
        vp::ManagedObject *o = m_contacts.at(m_next++);
        if (!o->isDeleted())
            KTCMContactDefaults::initOldVersionAddressType(static_cast<ContactXMLItem *>(o));
        if (budgetMs >= 0 && (m_next & 63) == 0 && clock.elapsed() >= budgetMs)
            break;
    }
    if (undo)
        undo->enableUndoRegistration();
}

void KTCMItemDefaultsSteps::scheduleNext(bool afterNextTurn)
{
    const std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive, afterNextTurn] {
        if (const auto live = alive.lock(); !live || !*live || isDone())
            return;
        if (afterNextTurn) {
            scheduleNext(false);
            return;
        }
        run(sliceMs());
        if (!isDone())
            scheduleNext();
    });
}
