// The design model's names and the version table.
#include "Classes/DesignEditor/Document/KTDEDesignModel.h"

#include <QHash>

namespace KTDEDesignModel {

// Keeps the fixed tables that tie entities to their set names and schema versions to releases, and
// loads the object model by version. The kind sets live in a function-local static, so the
// pointers from kindSetForEntity stay valid while the program runs and are not the caller's to
// free. A model that fails to load is an error from latestModel but a plain nullptr from
// modelForVersion.
const QList<KindSet> &kindSets()
{
    // Only QRCodeItem has differing set names, qrCodeItems and qrcodeItems, so one column cannot
    // stand in for the other.
    static const QList<KindSet> sets{
        {"StringItem", "stringItems", "stringItems"},
        {"PictureItem", "pictureItems", "pictureItems"},
        {"DateItem", "dateItems", "dateItems"},
        {"ShapeItem", "shapeItems", "shapeItems"},
        {"SenderItem", "senderItems", "senderItems"},
        {"QRCodeItem", "qrCodeItems", "qrcodeItems"},
        {"SubitemItem", "subitemItems", "subitemItems"},
        {"CommentItem", "commentItems", "commentItems"},
        {"ReceiverPostCodeItem", "receiverPostCodeItems", "receiverPostCodeItems"},
        {"SenderPostCodeItem", "senderPostCodeItems", "senderPostCodeItems"},
        {"ReceiverAddressItem", "receiverAddressItems", "receiverAddressItems"},
        {"ReceiverNameItem", "receiverNameItems", "receiverNameItems"},
        {"CustomerBarCodeItem", "customerBarCodeItems", "customerBarCodeItems"},
        {"MaskItem", "maskItems", "maskItems"},
        {"GroupItem", "groupItems", "groupItems"},
    };
    return sets;
}

const KindSet *kindSetForEntity(const QString &entity)
{
    for (const KindSet &k : kindSets())
        if (entity == QLatin1String(k.entity))
            return &k;
    return nullptr;
}

vp::Result<std::shared_ptr<const vp::ObjectModel>> latestModel()
{
    return vp::ObjectModel::named(QString::fromLatin1(kModelName), kCurrentSchemaVersion);
}

std::shared_ptr<const vp::ObjectModel> modelForVersion(int version)
{
    auto r = vp::ObjectModel::named(QString::fromLatin1(kModelName), version);
    return r.ok() ? r.value() : nullptr;
}

QString varnoVersionForSchemaVersion(qint64 v)
{
    if (v >= 2 && v <= 5)
        return QString::number(1300 + v * 100);
    // Version 6 falls between 1800 for 5 and 1900 for 7, so no single formula fits the range.
    if (v == 6)
        return QStringLiteral("1801");
    // The upper bound equals kCurrentSchemaVersion; raise both together, or the new version gets
    // an empty release.
    if (v >= 7 && v <= 17)
        return QString::number(1900 + (v - 7) * 100);
    return {};
}

// These helpers dereference the row unchecked, so it must not be null.
double realValue(const vp::ManagedObject *row, const QString &key) { return row->valueForKey(key).toDouble(); }
qint64 intValue(const vp::ManagedObject *row, const QString &key) { return row->valueForKey(key).toLongLong(); }
bool boolValue(const vp::ManagedObject *row, const QString &key) { return row->valueForKey(key).toBool(); }
QString stringValue(const vp::ManagedObject *row, const QString &key) { return row->valueForKey(key).toString(); }

} // namespace KTDEDesignModel
