// The history filter of a history view or a print preset: gift,
// appointment, invitation and communication-log entries narrowed by date
// (relative or absolute: its part KTCMPrintFilterDate), by event name and,
// for gifts, by category. It
// gives two queries: the contacts with at least one matching entry, and the
// matching entries themselves. Its stored form is a keyed archive of the
// class "KTCMPrintFilter", read back only from such an archive.
//
// Changes of the conditions post "KTCMPrintFilterDidUpdate" (object: the
// filter). Dates count from the injectable clock's today.
#pragma once

#include "KTCMPrintFilterDate.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Store/Predicate.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vp {
class ManagedObject;
}

class KTCMPrintFilter {
public:

    qint32 presetType() const { return m_presetType; }
    void setPresetType(qint32 type) { m_presetType = type; }
    qint32 eventFilterType() const { return m_eventFilterType; }
    void setEventFilterType(qint32 type) { m_eventFilterType = type; }
    bool isFilterTypeEvent() const { return m_eventFilterType == 0; }
    bool isFilterTypePrint() const { return m_eventFilterType == 1; }

    bool isFilterDate() const { return m_isFilterDate; }
    void setIsFilterDate(bool on);
    // The date condition's values (KTCMPrintFilterDate tells what they mean).
    qint64 dateText() const { return m_dateCondition.dateText; }
    void setDateText(qint64 n);
    qint64 dateBeginText() const { return m_dateCondition.dateBeginText; }
    void setDateBeginText(qint64 n);
    qint64 dateEndText() const { return m_dateCondition.dateEndText; }
    void setDateEndText(qint64 n);
    qint64 interval() const { return m_dateCondition.interval; }
    void setInterval(qint64 unit);
    qint64 duration() const { return m_dateCondition.duration; }
    void setDuration(qint64 kind);
    QDateTime date() const { return m_dateCondition.date; }
    void setDate(const QDateTime &date);
    QDateTime dateBegin() const { return m_dateCondition.dateBegin; }
    void setDateBegin(const QDateTime &date);
    QDateTime dateEnd() const { return m_dateCondition.dateEnd; }
    void setDateEnd(const QDateTime &date);
    bool isFilterEventName() const { return m_isFilterEventName; }
    void setIsFilterEventName(bool on);
    QString giftEventName() const { return m_giftEventName; }
    void setGiftEventName(const QString &name);
    QString eventName() const { return m_eventName; }
    void setEventName(const QString &name);
    // 1 contains, 2 equals.
    qint64 filterEventMehod() const { return m_method; }
    void setFilterEventMehod(qint64 method);
    bool isFilterCategory() const { return m_isFilterCategory; }
    void setIsFilterCategory(bool on);
    // The gift category plus one.
    qint64 filterCategory() const { return m_category; }
    void setFilterCategory(qint64 category);
    // Switches every condition off.
    void invalidate();

    // True when a condition is on and gives a query part.
    bool isSetPredicate() const;
    // The contacts with a matching entry of the kind; none outside the
    // history-event preset types.
    std::optional<vp::Predicate> predicate() const;
    // The matching entries; none outside those types.
    std::optional<vp::Predicate> historyPredicate() const;
    // Whether one entry meets every condition that is on.
    bool entryMatches(const vp::ManagedObject *entry) const;
    // The contacts' relationship of the kind ("historyGiftItems", ...), empty for none.
    QString historyRelationship() const;

    QByteArray archivedData() const;
    // None (with *error) for data that is no archive of a filter.
    static std::optional<KTCMPrintFilter> fromArchivedData(const QByteArray &data, vp::Error *error = nullptr);
    KTCMPrintFilter deepCopy() const { return *this; }

private:
    void post() const;
    bool isEventKind() const;

    qint32 m_presetType = 1;
    qint32 m_eventFilterType = 0;
    bool m_isFilterDate = false;
    KTCMPrintFilterDate m_dateCondition;
    bool m_isFilterEventName = false;
    QString m_giftEventName, m_eventName;
    qint64 m_method = 1;
    bool m_isFilterCategory = false;
    qint64 m_category = 1;
};

Q_DECLARE_METATYPE(KTCMPrintFilter)
