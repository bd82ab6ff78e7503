/*
 * Reads and writes one property across a list of entries and tells whether they disagree on it.
 * The base proxy compares its targets afresh on each question, while the greeting proxy answers
 * from a cache that checkMultiValue fills, so that must run before hasMultipleValue can report a
 * difference. The greeting proxy starts with the single entry it was made with; checkMultiValue
 * and setValue widen the list through fetchTargetObjects first.
 */
#include "Classes/ContactManager/History/DataSource/KTCMHistoryItemProxy.h"

#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"

#include "ContactXMLItem.h"
#include "Platform/Store/ManagedObject.h"

namespace {

// An empty string counts as missing, so a memo never set equals one set to "". A stored 0 is
// present.
bool present(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool differ(const QVariant &a, const QVariant &b)
{
    if (present(a) != present(b))
        return true;
    return present(a) && a != b;
}

} // namespace

bool KTCMHistoryItemProxy::hasMultipleValue(const QString &property) const
{
    // Comparing neighbours is enough: if no pair differs, the whole list is equal. With no target
    // or one, the loop does not run.
    for (qsizetype i = 1; i < m_targets.size(); ++i)
        if (differ(KTCMHistoryItemUtil::value(m_targets[i - 1], property),
                   KTCMHistoryItemUtil::value(m_targets[i], property)))
            return true;
    return false;
}

QVariant KTCMHistoryItemProxy::value(const QString &property) const
{
    return KTCMHistoryItemUtil::value(lastTarget(), property);
}

bool KTCMHistoryItemProxy::setValue(const QString &property, const QVariant &value)
{
    bool changed = false;
    // The |= has no short circuit, so the targets after the first changed one are still written.
    for (vp::ManagedObject *t : m_targets)
        changed |= KTCMHistoryItemUtil::setValue(t, property, value);
    return changed;
}

KTCMHistoryGreetingItemProxy::KTCMHistoryGreetingItemProxy(vp::ManagedObject *target,
                                                           const QList<ContactXMLItem *> &contacts)
    : KTCMHistoryItemProxy(target), m_contacts(contacts)
{
}

const QStringList &KTCMHistoryGreetingItemProxy::multiValueFields()
{
    static const QStringList fields = {u"memo"_qs, u"memoRecieved"_qs, u"sent"_qs, u"recieved"_qs};
    return fields;
}

bool KTCMHistoryGreetingItemProxy::hasMultipleValue(const QString &property) const
{
    return m_contacts.size() > 1 && m_multiValueCache.contains(property);
}

void KTCMHistoryGreetingItemProxy::fetchTargetObjects()
{
    if (m_targets.size() >= m_contacts.size())
        return;
    vp::ManagedObject *first = firstTarget();
    if (!first)
        return;
    const QVariant year = first->valueForKey(u"year"_qs);
    const vp::ManagedObject *category = first->toOne(u"historyGreetingCategory"_qs);
    // Category objects are compared by identity, and the first target is skipped because it is
    // already in the list.
    for (ContactXMLItem *c : m_contacts)
        for (vp::ManagedObject *e : c->toMany(u"historyGreetingItems"_qs))
            if (e != first && !e->isDeleted() && e->valueForKey(u"year"_qs) == year &&
                e->toOne(u"historyGreetingCategory"_qs) == category)
                m_targets << e;
}

void KTCMHistoryGreetingItemProxy::checkMultiValue()
{
    if (m_contacts.size() <= 1)
        return;
    fetchTargetObjects();
    for (const QString &field : multiValueFields()) {
        const QVariant first = KTCMHistoryItemUtil::value(firstTarget(), field);
        for (const vp::ManagedObject *t : m_targets)
            if (differ(first, KTCMHistoryItemUtil::value(t, field))) {
                // One difference settles the field. A contact without an entry adds no target and
                // so does not count as a difference.
                m_multiValueCache.insert(field);
                break;
            }
    }
}

bool KTCMHistoryGreetingItemProxy::setValue(const QString &property, const QVariant &value)
{
    if (m_contacts.isEmpty() || !firstTarget())
        return false;
    if (m_contacts.size() == 1)
        return KTCMHistoryItemUtil::setValue(firstTarget(), property, value);
    fetchTargetObjects();
    const bool changed = KTCMHistoryItemProxy::setValue(property, value);
    // The targets now share one value, so the field no longer counts as mixed.
    m_multiValueCache.remove(property);
    return changed;
}
