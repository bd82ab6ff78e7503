// The date forms convert between QDateTime and seconds since 2001-01-01 UTC
// (or a keyed archive), reading the older form when only it is stored;
// archives are decoded with an allow-list of classes.

#include "KTCMModelSupport.h"

#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Store/ObjectModel.h"

#include <QTimeZone>
#include <QUuid>


namespace KTCMModel {

namespace {
constexpr qint64 ReferenceMsecs = 978307200000LL; // 2001-01-01 00:00:00 UTC
bool g_stamping = true;

bool hasPlainDate(const vp::ManagedObject *object, const QString &plainKey)
{
    const vp::AttributeDescription *a = object->entity() ? object->entity()->attribute(plainKey) : nullptr;
    return a && a->type == vp::AttributeType::Date;
}
} // namespace

QString multipleValuesPlaceholder()
{
    return QStringLiteral("複数の値");
}

qint64 int64FromDate(const QDateTime &date)
{
    if (!date.isValid())
        return NoDate;
    qint64 ms = 0;
    if (__builtin_sub_overflow(date.toMSecsSinceEpoch(), ReferenceMsecs, &ms))
        return NoDate;
    return ms / 1000; // C++ division cuts toward zero
}

QDateTime dateFromInt64(qint64 seconds)
{
    if (seconds == NoDate)
        return {};
    // Beyond the range of stored dates (and of the multiplication) is no date.
    if (seconds > qint64(vp::PropertyList::MaxReferenceSeconds) || seconds < -qint64(vp::PropertyList::MaxReferenceSeconds))
        return {};
    return QDateTime::fromMSecsSinceEpoch(ReferenceMsecs + seconds * 1000, Qt::UTC);
}

QDateTime int64Date(const vp::ManagedObject *object, const QString &dataKey, const QString &plainKey)
{
    if (hasPlainDate(object, plainKey))
        return object->primitiveValueForKey(plainKey).toDateTime();
    const QVariant v = object->primitiveValueForKey(dataKey);
    if (!v.isValid())
        return {};
    return dateFromInt64(v.toLongLong());
}

QString setInt64Date(vp::ManagedObject *object, const QDateTime &date, const QString &dataKey,
                     const QString &plainKey, bool notify)
{
    if (hasPlainDate(object, plainKey)) {
        const QVariant v = date.isValid() ? QVariant(date) : QVariant();
        if (notify)
            object->vp::ManagedObject::setValueForKey(v, plainKey);
        else
            object->setPrimitiveValueForKey(v, plainKey);
        return plainKey;
    }
    const QVariant v = QVariant(int64FromDate(date));
    if (notify)
        object->vp::ManagedObject::setValueForKey(v, dataKey);
    else
        object->setPrimitiveValueForKey(v, dataKey);
    return dataKey;
}

QDateTime archivedDate(const vp::ManagedObject *object, const QString &dataKey, const QString &plainKey)
{
    if (hasPlainDate(object, plainKey))
        return object->primitiveValueForKey(plainKey).toDateTime();
    const QVariant v = object->primitiveValueForKey(dataKey);
    if (!v.isValid())
        return {};
    const QVariant d = unarchive(v.toByteArray(), {QStringLiteral("NSDate")});
    return d.toDateTime();
}

QString setArchivedDate(vp::ManagedObject *object, const QDateTime &date, const QString &dataKey,
                        const QString &plainKey)
{
    if (hasPlainDate(object, plainKey)) {
        object->vp::ManagedObject::setValueForKey(date.isValid() ? QVariant(date) : QVariant(), plainKey);
        return plainKey;
    }
    object->vp::ManagedObject::setValueForKey(date.isValid() ? QVariant(archive(date)) : QVariant(), dataKey);
    return dataKey;
}

QByteArray archive(const QVariant &value)
{
    registerArchiveCoders();
    auto r = vp::KeyedArchiver::archivedData(value);
    if (!r) {
        qWarning("Error Occurs During Archiving code=%ld description=%s ", r.error().code(),
                 qPrintable(r.error().localizedDescription()));
        return {};
    }
    return *r;
}

QVariant unarchive(const QByteArray &data, const QStringList &allowedClasses)
{
    if (data.isEmpty())
        return {};
    registerArchiveCoders();
    QStringList allowed = allowedClasses;
    allowed += vp::KeyedUnarchiver::propertyListClasses();
    auto r = vp::KeyedUnarchiver::unarchivedObject(data, allowed);
    if (!r) {
        qWarning("Error Occurs During Initializing Unarchiver code=%ld description=%s ", r.error().code(),
                 qPrintable(r.error().localizedDescription()));
        return {};
    }
    return *r;
}

QStringList propertyListClasses()
{
    return vp::KeyedUnarchiver::propertyListClasses();
}

QStringList sortDescriptorClasses()
{
    return {QStringLiteral("NSSortDescriptor")};
}

void registerArchiveCoders()
{
    vp::registerSortDescriptorArchiving();
}

QVariantList sortDescriptorList(const QList<vp::SortDescriptor> &sort)
{
    QVariantList out;
    for (const auto &s : sort)
        out.append(QVariant::fromValue(s));
    return out;
}

QList<vp::SortDescriptor> sortDescriptors(const QVariant &list)
{
    QList<vp::SortDescriptor> out;
    for (const QVariant &v : list.toList())
        if (v.canConvert<vp::SortDescriptor>())
            out.append(v.value<vp::SortDescriptor>());
    return out;
}

QString newUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool enableUpdateLastUpdate()
{
    return g_stamping;
}

void setEnableUpdateLastUpdate(bool enable)
{
    g_stamping = enable;
}

} // namespace KTCMModel
