// Shared pieces of the address-book stored classes: the two date forms of
// the store (int64 seconds since 2001-01-01 UTC, or a keyed archive of one
// date), archived attribute values, UUID texts, the process-wide switch of
// last-update stamping and the sort descriptors' archive form.
#pragma once

#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/SortDescriptor.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <limits>

namespace KTCMModel {

// The stored value of "no date" in an int64 date attribute.
inline constexpr qint64 NoDate = std::numeric_limits<qint64>::min();
// The placeholder the card shows for differing values of several contacts.
QString multipleValuesPlaceholder();

// Whole seconds since the reference instant, cut toward zero; NoDate for none.
qint64 int64FromDate(const QDateTime &date);
QDateTime dateFromInt64(qint64 seconds);

// The date of an int64 date attribute; when the object's entity has a plain
// date attribute `plainKey` (older models) that is read instead.
QDateTime int64Date(const vp::ManagedObject *object, const QString &dataKey, const QString &plainKey);
// Writes it in the form the object's entity has; returns the key written.
QString setInt64Date(vp::ManagedObject *object, const QDateTime &date, const QString &dataKey,
                     const QString &plainKey, bool notify = true);
// The same for keyed-archive dates.
QDateTime archivedDate(const vp::ManagedObject *object, const QString &dataKey, const QString &plainKey);
QString setArchivedDate(vp::ManagedObject *object, const QDateTime &date, const QString &dataKey,
                        const QString &plainKey);

// Keyed archives of attribute values, decoded with an allow-list (the classes
// the value may hold); undecodable data gives an invalid value.
QByteArray archive(const QVariant &value);
QVariant unarchive(const QByteArray &data, const QStringList &allowedClasses);
QStringList propertyListClasses();
// Allow-list for values that hold sort descriptors.
QStringList sortDescriptorClasses();
// Makes sure the keyed-archive coder of "NSSortDescriptor" is registered.
void registerArchiveCoders();
// A list of vp::SortDescriptor values as a QVariantList and back.
QVariantList sortDescriptorList(const QList<vp::SortDescriptor> &sort);
QList<vp::SortDescriptor> sortDescriptors(const QVariant &list);

// A new random UUID in its 36-character upper-case form.
QString newUUIDString();

// Last-update stamping, process-wide.
bool enableUpdateLastUpdate();
void setEnableUpdateLastUpdate(bool enable);

// Turns stamping off for a scope and puts back the state it found.
class StampingSuspender {
public:
    StampingSuspender() : m_was(enableUpdateLastUpdate()) { setEnableUpdateLastUpdate(false); }
    ~StampingSuspender() { setEnableUpdateLastUpdate(m_was); }
    StampingSuspender(const StampingSuspender &) = delete;
    StampingSuspender &operator=(const StampingSuspender &) = delete;

private:
    bool m_was;
};

// The text of a value, null for none.
inline QString textOf(const QVariant &v)
{
    return v.isValid() ? v.toString() : QString();
}

// Text present and not empty.
inline bool hasText(const QVariant &v)
{
    return v.isValid() && !v.toString().isEmpty();
}

} // namespace KTCMModel

