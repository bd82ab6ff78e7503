// History filter conditions, their queries and the stored archive.
#include "KTCMPrintFilter.h"

#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObject.h"

namespace {

// Holds the behaviour of the history filter: setters that announce changes, the test of a single
// entry, the two predicates built on that test, and the archive form. Both predicates pass
// everything when no condition counts, and otherwise run entryMatches() on a copy of the filter.
// Archiving and unarchiving each register the class's coder first, since the archiver finds the
// encode and decode functions by that registration. The decoder builds a filter through the
// ordinary setters and gives up as a whole if a checked value has the wrong type.
const QString kClassName = QStringLiteral("KTCMPrintFilter");

void registerCoder()
{
    // The static initialiser runs the registration once per process, on the first call, even if
    // several threads arrive together.
    static const bool done = [] {
        vp::ArchiveClass entry;
        entry.className = kClassName;
        entry.metaTypeId = qMetaTypeId<KTCMPrintFilter>();
        // The keys are the stored format and must stay the same as those in decode, including the
        // spelling of "filterEventMehod"; a renamed key would read as absent in filters already
        // saved.
        entry.encode = [](const QVariant &value, vp::KeyedArchiver &a) {
            const KTCMPrintFilter f = value.value<KTCMPrintFilter>();
            a.encodeObject(f.isFilterDate(), QStringLiteral("coderKey_isFilterDate"));
            a.encodeObject(f.dateText(), QStringLiteral("coderKey_dateText"));
            a.encodeObject(f.dateBeginText(), QStringLiteral("coderKey_dateBeginText"));
            a.encodeObject(f.dateEndText(), QStringLiteral("coderKey_dateEndText"));
            a.encodeObject(f.date(), QStringLiteral("coderKey_date"));
            a.encodeObject(f.dateBegin(), QStringLiteral("coderKey_dateBegin"));
            a.encodeObject(f.dateEnd(), QStringLiteral("coderKey_dateEnd"));
            a.encodeObject(f.interval(), QStringLiteral("coderKey_interval"));
            a.encodeObject(f.duration(), QStringLiteral("coderKey_duration"));
            a.encodeObject(f.isFilterEventName(), QStringLiteral("coderKey_isFilterEventName"));
            a.encodeObject(f.giftEventName(), QStringLiteral("coderKey_giftEventName"));
            a.encodeObject(f.eventName(), QStringLiteral("coderKey_eventName"));
            a.encodeObject(f.filterEventMehod(), QStringLiteral("coderKey_filterEventMehod"));
            a.encodeObject(f.isFilterCategory(), QStringLiteral("coderKey_isFilterCategory"));
            a.encodeObject(f.filterCategory(), QStringLiteral("coderKey_filterCategory"));
            a.encodeInt32(f.presetType(), QStringLiteral("coderKey_presetType"));
            a.encodeInt32(f.eventFilterType(), QStringLiteral("coderKey_eventFilterType"));
            return true;
        };
        entry.decode = [](vp::KeyedUnarchiver &u) {
            // Every value must have the type it is written with; an absent
            // one reads as empty: a switch off, a count or kind of 0.
            KTCMPrintFilter f;
            bool ok = true;
            const auto number = [&](const char *key) -> qint64 {
                const QVariant v = u.decodeObject(QString::fromLatin1(key));
                if (!v.isValid())
                    return 0;
                // Strings are refused explicitly because a QVariant would convert them: a stored
                // "12" would otherwise pass as the number 12. Booleans convert and pass, which the
                // switches need.
                if (v.typeId() == QMetaType::QString || !v.canConvert<qint64>())
                    ok = false;
                return v.toLongLong();
            };
            const auto text = [&](const char *key) -> QString {
                const QVariant v = u.decodeObject(QString::fromLatin1(key));
                if (v.isValid() && v.typeId() != QMetaType::QString)
                    ok = false;
                return v.toString();
            };
            const auto date = [&](const char *key) -> QDateTime {
                const QVariant v = u.decodeObject(QString::fromLatin1(key));
                if (v.isValid() && v.typeId() != QMetaType::QDateTime)
                    ok = false;
                // An absent date becomes an invalid one and replaces the today that a new filter
                // starts with; the absolute date conditions then match no entry.
                return v.toDateTime();
            };
            f.setIsFilterDate(number("coderKey_isFilterDate") != 0);
            f.setDateText(number("coderKey_dateText"));
            f.setDateBeginText(number("coderKey_dateBeginText"));
            f.setDateEndText(number("coderKey_dateEndText"));
            f.setDate(date("coderKey_date"));
            f.setDateBegin(date("coderKey_dateBegin"));
            f.setDateEnd(date("coderKey_dateEnd"));
            f.setInterval(number("coderKey_interval"));
            f.setDuration(number("coderKey_duration"));
            f.setIsFilterEventName(number("coderKey_isFilterEventName") != 0);
            f.setGiftEventName(text("coderKey_giftEventName"));
            f.setEventName(text("coderKey_eventName"));
            f.setFilterEventMehod(number("coderKey_filterEventMehod"));
            f.setIsFilterCategory(number("coderKey_isFilterCategory") != 0);
            f.setFilterCategory(number("coderKey_filterCategory"));
            f.setPresetType(u.decodeInt32(QStringLiteral("coderKey_presetType")));
            f.setEventFilterType(u.decodeInt32(QStringLiteral("coderKey_eventFilterType")));
            // One value of a wrong type drops the whole filter, so no half-read set of conditions
            // gets out.
            return ok ? QVariant::fromValue(f) : QVariant();
        };
        vp::KeyedArchiver::registerClass(entry);
        return true;
    }();
    (void)done;
}

} // namespace

// The object is the address of this very instance, so observers can tell filters apart by it. A
// copy of the filter posts under its own address.
void KTCMPrintFilter::post() const
{
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMPrintFilterDidUpdate"), this);
}

// Setting an equal value posts nothing, which keeps an observer that writes the same value back
// from looping. The field is assigned before the post, so an observer already reads the new value.
// setPresetType() and setEventFilterType() are not made here and post nothing.
#define VP_FILTER_SETTER(name, field, type)                                                                            \
    void KTCMPrintFilter::name(type value)                                                                            \
    {                                                                                                                  \
        if (field == value)                                                                                            \
            return;                                                                                                    \
        field = value;                                                                                                 \
        post();                                                                                                        \
    }
VP_FILTER_SETTER(setIsFilterDate, m_isFilterDate, bool)
VP_FILTER_SETTER(setDateText, m_dateCondition.dateText, qint64)
VP_FILTER_SETTER(setDateBeginText, m_dateCondition.dateBeginText, qint64)
VP_FILTER_SETTER(setDateEndText, m_dateCondition.dateEndText, qint64)
VP_FILTER_SETTER(setInterval, m_dateCondition.interval, qint64)
VP_FILTER_SETTER(setDuration, m_dateCondition.duration, qint64)
VP_FILTER_SETTER(setDate, m_dateCondition.date, const QDateTime &)
VP_FILTER_SETTER(setDateBegin, m_dateCondition.dateBegin, const QDateTime &)
VP_FILTER_SETTER(setDateEnd, m_dateCondition.dateEnd, const QDateTime &)
VP_FILTER_SETTER(setIsFilterEventName, m_isFilterEventName, bool)
VP_FILTER_SETTER(setGiftEventName, m_giftEventName, const QString &)
VP_FILTER_SETTER(setEventName, m_eventName, const QString &)
VP_FILTER_SETTER(setFilterEventMehod, m_method, qint64)
VP_FILTER_SETTER(setIsFilterCategory, m_isFilterCategory, bool)
VP_FILTER_SETTER(setFilterCategory, m_category, qint64)
#undef VP_FILTER_SETTER

void KTCMPrintFilter::invalidate()
{
    // Only the switches go off; the typed names, counts and dates stay for when a condition is
    // switched on again. Each switch that was on posts its own notification, so up to three
    // follow.
    setIsFilterDate(false);
    setIsFilterEventName(false);
    setIsFilterCategory(false);
}

bool KTCMPrintFilter::isEventKind() const
{
    // The second range repeats the kinds of the first, shifted by 5: 6 and 11 are both gifts, 9
    // and 14 both communication logs.
    return (m_presetType >= 6 && m_presetType <= 9) || (m_presetType >= 11 && m_presetType <= 14);
}

QString KTCMPrintFilter::historyRelationship() const
{
    switch (m_presetType) {
    case 6: case 11: return QStringLiteral("historyGiftItems");
    case 7: case 12: return QStringLiteral("historyAppointmentItems");
    case 8: case 13: return QStringLiteral("historyInvitationItems");
    case 9: case 14: return QStringLiteral("historyCommunicationLogItems");
    default: return {};
    }
}

bool KTCMPrintFilter::isSetPredicate() const
{
    // A switch alone is not enough for the date and the name: a date of unknown duration or a name
    // with a method other than 1 or 2 asks nothing. The category needs only its switch.
    return (m_isFilterDate && m_dateCondition.hasCondition()) ||
           (m_isFilterEventName && (m_method == 1 || m_method == 2)) || m_isFilterCategory;
}

bool KTCMPrintFilter::entryMatches(const vp::ManagedObject *entry) const
{
    if (!entry)
        return false;
    // The guards repeat those of isSetPredicate(), so a condition that does not count there cannot
    // reject an entry here.
    if (m_isFilterDate && m_dateCondition.hasCondition() &&
        !m_dateCondition.matches(KTCMHistoryItemUtil::value(entry, QStringLiteral("date")).toDateTime()))
        return false;
    if (m_isFilterEventName && (m_method == 1 || m_method == 2)) {
        // Gifts keep their event name in a field of its own, so the name typed for another kind is
        // not used for them.
        const QString wanted = m_presetType == 6 || m_presetType == 11 ? m_giftEventName : m_eventName;
        const QString name = KTCMHistoryItemUtil::value(entry, QStringLiteral("eventName")).toString();
        // With method 1 the wanted text may stand anywhere in the name, and an empty wanted text
        // is contained in every name. With method 2 the two must be identical, so an empty text
        // finds only entries without a name.
        if (m_method == 1 ? !name.contains(wanted, Qt::CaseSensitive) : name != wanted)
            return false;
    }
    // The filter counts categories from 1 and the entry from 0: a filter value of 2 matches a
    // stored 1. An entry without the value reads as 0 and so matches filter value 1.
    if (m_isFilterCategory &&
        KTCMHistoryItemUtil::value(entry, QStringLiteral("category")).toLongLong() != m_category - 1)
        return false;
    return true;
}

std::optional<vp::Predicate> KTCMPrintFilter::historyPredicate() const
{
    if (!isEventKind())
        return std::nullopt;
    if (!isSetPredicate())
        return vp::Predicate::truePredicate();
    // The conditions test the entry's values; nothing of the typed text
    // becomes part of a query.
    const KTCMPrintFilter copy = *this;
    // The block owns a copy, so it neither follows later edits of this filter nor depends on its
    // lifetime.
    return vp::Predicate::block([copy](const QVariant &object, const vp::PredicateVariables &) {
        return copy.entryMatches(object.value<vp::ManagedObject *>());
    });
}

std::optional<vp::Predicate> KTCMPrintFilter::predicate() const
{
    if (!isEventKind())
        return std::nullopt;
    // Without a condition every contact passes, even one that has no entries of this kind at all.
    if (!isSetPredicate())
        return vp::Predicate::truePredicate();
    const KTCMPrintFilter copy = *this;
    const QString relationship = historyRelationship();
    // A contact matches when one of its entries meets every condition.
    return vp::Predicate::block([copy, relationship](const QVariant &object, const vp::PredicateVariables &) {
        const auto *contact = object.value<vp::ManagedObject *>();
        if (!contact)
            return false;
        // The conditions must be met by the same entry: a date match in one and a name match in
        // another do not add up. Entries marked deleted are skipped, so they cannot keep a contact
        // in the result.
        for (const vp::ManagedObject *entry : contact->toMany(relationship))
            if (!entry->isDeleted() && copy.entryMatches(entry))
                return true;
        return false;
    });
}

QByteArray KTCMPrintFilter::archivedData() const
{
    registerCoder();
    const auto data = vp::KeyedArchiver::archivedData(QVariant::fromValue(*this));
    // A failed encoding is reported as an empty array, which setEventFilterByHistoryType() checks
    // for.
    return data ? data.value() : QByteArray();
}

std::optional<KTCMPrintFilter> KTCMPrintFilter::fromArchivedData(const QByteArray &data, vp::Error *error)
{
    registerCoder();
    const auto value = vp::KeyedUnarchiver::unarchivedObject(
        data, vp::KeyedUnarchiver::propertyListClasses() + QStringList{kClassName});
    if (!value) {
        if (error)
            *error = value.error();
        return std::nullopt;
    }
    // Property list classes are allowed for the values inside the filter, so an archive holding
    // just a string or a list can also be decoded; the type check turns it away.
    if (value.value().userType() != qMetaTypeId<KTCMPrintFilter>()) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::CoderReadCorruptError,
                               QStringLiteral("The data is no stored history filter."));
        return std::nullopt;
    }
    return value.value().value<KTCMPrintFilter>();
}
