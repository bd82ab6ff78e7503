/*
 * Walks contacts in record-number order, has each contact and its attached items cut their own
 * over-long texts, and gathers the labels they return into one numbered report. Both checkLength
 * overloads end in Steps, one taking its contacts from a fetch and the other from the caller, and
 * run it in a single call. Steps keeps its place, the entry count and the unfinished report
 * between calls, so the result is the same however the contacts are divided. It holds plain
 * pointers, so the contacts must stay alive until the last next().
 */
#include "KTConvertedLengthChecker.h"

#include "ContactXMLItem.h"
#include "EMailItem.h"
#include "HistoryItem.h"
#include "InstantMessageItem.h"
#include "JointNameItem.h"
#include "PhoneItem.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "SocialItem.h"
#include "URLItem.h"

#include <algorithm>

namespace {

// Labels of the cut slots of one kind, for home, office and other in turn.
template <typename Slots>
void checkSlots(Slots *home, Slots *office, Slots *etc, QStringList *labels)
{
    static const char *const locations[] = {"自宅", "会社", "その他"};
    // Same order as the location names: a cut phone label "電話" in the second slot becomes "会社電話".
    // A null slot is skipped.
    Slots *all[] = {home, office, etc};
    for (int l = 0; l < 3; ++l)
        if (all[l])
            if (const QString cut = all[l]->checkLength(); !cut.isEmpty())
                *labels << QString::fromUtf8(locations[l]) + cut;
}

} // namespace

QString KTConvertedLengthChecker::prv_labelString(const ContactXMLItem *contact)
{
    QStringList parts;
    for (const QString &p : {contact->lastName(), contact->firstName(),
                             contact->organizationName()})
        if (!p.isEmpty())
            parts << p;
    return parts.join(u' ');
}

QString KTConvertedLengthChecker::checkLength(vp::ManagedObjectContext *context)
{
    if (!context)
        return {};
    QList<ContactXMLItem *> contacts;
    for (vp::ManagedObject *o : context->fetch(ContactXMLItem::entityName()))
        contacts << static_cast<ContactXMLItem *>(o);
    return checkLength(contacts);
}

QString KTConvertedLengthChecker::checkLength(QList<ContactXMLItem *> contacts)
{
    Steps steps(std::move(contacts));
    steps.next(steps.count());
    return steps.report();
}

KTConvertedLengthChecker::Steps::Steps(QList<ContactXMLItem *> contacts) : m_contacts(std::move(contacts))
{
    // Sorting once here keeps entry numbers in record order across calls of next(); contacts with
    // equal record numbers keep the order they were given in.
    std::stable_sort(m_contacts.begin(), m_contacts.end(),
                     [](const ContactXMLItem *a, const ContactXMLItem *b) { return a->recordNumber() < b->recordNumber(); });
}

bool KTConvertedLengthChecker::Steps::next(qsizetype count)
{
    // A contact with nothing cut also uses up one of count, so count limits the work done, not the
    // entries written. Zero or less checks nothing.
    for (; count > 0 && m_next < m_contacts.size(); --count) {
        ContactXMLItem *c = m_contacts.at(m_next++);
        QStringList labels;
        if (const QString own = c->checkLength(); !own.isEmpty())
            labels << own;
        if (JointNameItem *joint = c->jointNameItems())
            if (const QString cut = joint->checkLength(); !cut.isEmpty())
                labels << cut;
        checkSlots(c->homePhoneItems(), c->officePhoneItems(), c->etcPhoneItems(), &labels);
        checkSlots(c->homeUrlItems(), c->officeUrlItems(), c->etcUrlItems(), &labels);
        checkSlots(c->homeInstantMessageItems(), c->officeInstantMessageItems(), c->etcInstantMessageItems(), &labels);
        checkSlots(c->homeEMailItems(), c->officeEMailItems(), c->etcEMailItems(), &labels);
        checkSlots(c->homeSocialItems(), c->officeSocialItems(), c->etcSocialItems(), &labels);
        if (HistoryItem *history = c->historyItem())
            if (const QString cut = history->checkLength(); !cut.isEmpty())
                labels << cut;
        if (labels.isEmpty())
            continue;
        if (m_entries > 0)
            m_report += QStringLiteral("；\n");
        // The name is read after the checks, so it appears as already cut. A contact without any
        // name leaves its place empty, as in "2：：会社電話".
        m_report += QString::number(m_entries + 1) + u'：' + prv_labelString(c) + u'：' + labels.join(u',');
        ++m_entries;
    }
    return done();
}

QString KTConvertedLengthChecker::Steps::report() const
{
    // The closing mark goes on the returned copy only. Stored in m_report, it would be doubled by
    // the separator of the next entry.
    return m_report.isEmpty() ? m_report : m_report + u'；';
}
