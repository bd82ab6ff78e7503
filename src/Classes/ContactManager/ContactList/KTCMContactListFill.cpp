// The gradual filling of a big book's contact lists.
#include "KTCMContactListFill.h"

#include <algorithm>

namespace {

int &firstBatch()
{
    static int size = 500;
    return size;
}

} // namespace

int KTCMContactListFill::firstBatchSize()
{
    return firstBatch();
}

void KTCMContactListFill::setFirstBatchSize(int size)
{
    // At least 1, since advance() doubles the limit and a limit of 0 would never grow.
    firstBatch() = std::max(1, size);
}

KTCMContactListFill::KTCMContactListFill(std::function<qsizetype()> total, std::function<void()> step,
                                         std::function<void()> finished, QObject *parent)
    : QObject(parent), m_total(std::move(total)), m_step(std::move(step)), m_finished(std::move(finished))
{
    // A zero timer: the next step runs once the events waiting now are handled.
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &KTCMContactListFill::advance);
}

void KTCMContactListFill::start()
{
    if (m_total() <= firstBatch()) {
        m_limit = -1;
        return;
    }
    m_limit = firstBatch();
    m_timer.start();
}

QList<ContactXMLItem *> KTCMContactListFill::shownPart(const QList<ContactXMLItem *> &arranged) const
{
    if (m_limit < 0 || arranged.size() <= m_limit)
        return arranged;
    return arranged.first(m_limit);
}

void KTCMContactListFill::advance()
{
    // Reached when a turn was still pending as the limit was lifted, by start() for a small group
    // or from within m_step.
    if (m_limit < 0)
        return;
    if (m_busy && m_busy()) {
        m_timer.start();
        return;
    }
    // With a first batch of 500 and 1,800 contacts, the limit goes 500, 1,000, then 2,000, which
    // covers the total and finishes.
    m_limit *= 2;
    if (m_limit >= m_total()) {
        finishNow();
        return;
    }
    m_step();
    m_timer.start();
}

void KTCMContactListFill::finishNow()
{
    if (m_limit < 0)
        return;
    m_timer.stop();
    // Lifted before m_finished runs, so that the rebuild gets every contact from shownPart() and
    // isFilling() is already false.
    m_limit = -1;
    m_finished();
}
