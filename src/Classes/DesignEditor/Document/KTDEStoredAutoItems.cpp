// Writers and readers of the automatic items' rows.
#include "Classes/DesignEditor/Document/KTDEStoredAutoItems.h"

#include "Classes/DesignEditor/Document/KTDEStoreArchive.h"
#include "Classes/DesignEditor/Document/KTDEStoredKind.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoPostalCode.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Store/ManagedObject.h"

#include <QHash>
#include <cmath>

using vp::ManagedObject;

namespace KTDEStoredAutoItems {

namespace {

double finite(double v, double limit = 1.0e6) { return std::isfinite(v) && std::fabs(v) <= limit ? v : 0; }

// Position and size pass through convertMm here and back through convertPoint in readGeometry, so
// the two functions must change together. A null vertical means there is no writing direction to
// store, and dimensionIsVertical is then left untouched.
void writeGeometry(const KTDEObject &item, ManagedObject &row, const bool *vertical)
{
    const QRectF b = item.bounds();
    row.setValueForKey(item.angle(), QStringLiteral("dimensionAngle"));
    row.setValueForKey(KTDEUtil::convertMm(b.x()), QStringLiteral("dimensionPosX"));
    row.setValueForKey(KTDEUtil::convertMm(b.y()), QStringLiteral("dimensionPosY"));
    row.setValueForKey(KTDEUtil::convertMm(b.width()), QStringLiteral("dimensionWidth"));
    row.setValueForKey(KTDEUtil::convertMm(b.height()), QStringLiteral("dimensionHeight"));
    row.setValueForKey(item.isFixedRatio(), QStringLiteral("dimensionIsFixedRatio"));
    if (vertical)
        row.setValueForKey(*vertical, QStringLiteral("dimensionIsVertical"));
}

bool writeFont(const KTDEAutoLayoutItem &item, ManagedObject &row, vp::Error *error)
{
    auto r = KTDEStoreArchive::archive(item.fontAttribute());
    if (!r.ok())
        return vp::setError(error, r.error());
    row.setValueForKey(r.value(), QStringLiteral("fontAttribute"));
    return true;
}

// A font that is missing or cannot be decoded does not fail the load: the item is given an empty
// attribute map instead.
void readFont(const ManagedObject &row, KTDEAutoLayoutItem &item)
{
    const QByteArray data = row.valueForKey(QStringLiteral("fontAttribute")).toByteArray();
    QVariantMap attributes;
    if (!data.isEmpty()) {
        auto r = KTDEStoreArchive::unarchive(data, KTDEStoreArchive::textClasses());
        if (r.ok())
            attributes = r.value().toMap();
    }
    item.setFontAttributeDictionary(attributes);
}

// Step 5 of every reader: bounds, rotation, fixed ratio (and vertical writing).
void readGeometry(const ManagedObject &row, KTDEObject &item)
{
    // Each number is checked before its conversion, so one bad coordinate becomes 0 without
    // spoiling the others. Sizes are also held at 0 or above, which keeps the rectangle from
    // having a negative extent: a stored width of -12 reads as 0.
    const QRectF b(KTDEUtil::convertPoint(finite(row.valueForKey(QStringLiteral("dimensionPosX")).toDouble())),
                   KTDEUtil::convertPoint(finite(row.valueForKey(QStringLiteral("dimensionPosY")).toDouble())),
                   KTDEUtil::convertPoint(std::max(0.0, finite(row.valueForKey(QStringLiteral("dimensionWidth")).toDouble()))),
                   KTDEUtil::convertPoint(std::max(0.0, finite(row.valueForKey(QStringLiteral("dimensionHeight")).toDouble()))));
    item.setBounds(b);
    // Angles beyond a full turn either way are dropped to 0, and negative ones are brought into
    // the positive turn: -90 becomes 270, 400 becomes 0, and 360 stays 360.
    double angle = finite(row.valueForKey(QStringLiteral("dimensionAngle")).toDouble(), 360);
    item.setBoundsRotation(angle < 0 ? angle + 360 : angle);
    item.setFixedRatio(row.valueForKey(QStringLiteral("dimensionIsFixedRatio")).toBool());
}

// Reads by way of a double so that missing, non-numeric and huge values all end as 0. Fractions
// are cut towards zero, so 12.7 gives 12, and 2.0e9 gives 0 because it exceeds the limit. A
// negative such as -1 passes, which the stored senderID needs.
qint64 integer(const ManagedObject &row, const char *key)
{
    return qint64(finite(row.valueForKey(QLatin1String(key)).toDouble(), 1.0e9));
}

bool writePostal(const KTDEPostalCodeItemBase &item, ManagedObject &row, vp::Error *error)
{
    writeGeometry(item, row, nullptr);
    if (!writeFont(item, row, error))
        return false;
    row.setValueForKey(item.detailFontSize(), QStringLiteral("detailFontSize"));
    row.setValueForKey(item.postCodePrintType(), QStringLiteral("postCodePrintType"));
    row.setValueForKey(item.distance1(), QStringLiteral("distance1"));
    row.setValueForKey(item.distance2(), QStringLiteral("distance2"));
    row.setValueForKey(item.distance3(), QStringLiteral("distance3"));
    return true;
}

void readPostal(const ManagedObject &row, KTDEPostalCodeItemBase &item)
{
    readFont(row, item);
    item.setDetailFontSize(integer(row, "detailFontSize"));
    // The recipient item sets its spacing values again from the stored width
    // when its bounds are read; the sender item keeps them as stored.
    const auto distance = [&](const char *key, double fallback) {
        // A distance the row does not hold leaves the item's present one in place, whereas one
        // that is held but unusable becomes 0.
        const QVariant v = row.valueForKey(QLatin1String(key));
        return v.isValid() ? finite(v.toDouble(), 1.0e6) : fallback;
    };
    item.setDistance1(distance("distance1", item.distance1()));
    item.setDistance2(distance("distance2", item.distance2()));
    item.setDistance3(distance("distance3", item.distance3()));
    item.setPostCodePrintType(integer(row, "postCodePrintType"));
}

// Decides in both directions whether a number is kept as text: the writer asks it about the item's
// value, the reader about the item's current one. Bool counts as a number, so a true flag in a
// text attribute is written as "1".
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A kind whose options are read from the item and set back under the
// attribute's own name (the item's key-value access). Options the item does
// not answer are not written, and stored values the item refuses are
// skipped, never forced in under another name.
// classNames: the classes one entity stores, told apart by the row's
// "deClassName" when there are several (the sender block and its placeholder).
// The item key of a stored attribute where the two differ.
QString itemKeyFor(const QString &attribute)
{
    static const QHash<QString, QString> renamed{
        {QStringLiteral("detailFontSizePostCode"), QStringLiteral("fontSizePostCode")},
        {QStringLiteral("detailFontSizeAddress"), QStringLiteral("fontSizeAddress")},
        {QStringLiteral("detailFontSizeName"), QStringLiteral("fontSizeName")},
        {QStringLiteral("detailFontSizeContact"), QStringLiteral("fontSizeContact")},
    };
    return renamed.value(attribute, attribute);
}

// The item's key for a stored attribute: the attribute's own name when the
// item answers it (the sender block), else the renamed one (the placeholder).
QString itemKeyOf(const KTDEObject &item, const QString &attribute)
{
    // For detailFontSizeName, an item that answers that key is used under it, and one that does
    // not is asked for fontSizeName. The result may still be a key the item does not answer, so
    // callers check the value they get.
    return item.valueForKey(attribute).isValid() ? attribute : itemKeyFor(attribute);
}

// The row's entity description decides which attributes are handled, so an attribute added to the
// entity is carried as soon as the item answers its name. Classes that share one entity are passed
// together as classNames, and each still needs its own registration so that kindForClass can find
// it.
void registerByKeyKind(const char *className, const char *entity, const QStringList &classNames = {})
{
    KTDEStoredKind kind;
    kind.className = QString::fromLatin1(className);
    kind.entity = QString::fromLatin1(entity);
    kind.write = [](const KTDEObject &item, ManagedObject &row, vp::Error *error) {
        const vp::EntityDescription *e = row.entity();
        const QVariant vertical = item.valueForKey(QStringLiteral("isVertical"));
        const bool v = vertical.toBool();
        writeGeometry(item, row, e->attribute(QStringLiteral("dimensionIsVertical")) && vertical.isValid() ? &v : nullptr);
        if (e->attribute(QStringLiteral("fontAttribute"))) {
            // Layout items give their font through fontAttribute(), which replaces whatever the
            // key-value access returned. For other items the font is stored only if that access
            // gives a valid value.
            QVariant attributes = item.valueForKey(QStringLiteral("fontAttribute"));
            if (auto *layoutItem = dynamic_cast<const KTDEAutoLayoutItem *>(&item))
                attributes = layoutItem->fontAttribute();
            if (attributes.isValid()) {
                auto r = KTDEStoreArchive::archive(attributes);
                if (!r.ok())
                    return vp::setError(error, r.error());
                row.setValueForKey(r.value(), QStringLiteral("fontAttribute"));
            }
        }
        if (e->attribute(QStringLiteral("deClassName")))
            row.setValueForKey(item.className(), QStringLiteral("deClassName"));
        for (const vp::AttributeDescription &a : e->attributes()) {
            // These attributes have their own steps here and in the reader. The test goes by
            // prefix, so an option whose name starts with "dimension" would be skipped on both
            // sides.
            if (a.name.startsWith(QLatin1String("dimension")) || a.name == QLatin1String("fontAttribute") ||
                a.name == QLatin1String("deClassName"))
                continue;
            QVariant value = item.valueForKey(itemKeyOf(item, a.name));
            if (!value.isValid())
                continue;
            // Numbers kept as their decimal text (QR codes' carrier, type, rate).
            if (a.type == vp::AttributeType::String && isNumber(value))
                value = QString::number(value.toLongLong());
            // Attribute dictionaries are kept as archives.
            if (a.type == vp::AttributeType::Binary && value.typeId() != QMetaType::QByteArray) {
                // Only values that are not already bytes are wrapped in an archive. The reader
                // tells the two forms apart by the type of the item's current value, not by
                // looking at the data.
                auto r = KTDEStoreArchive::archive(value);
                if (!r.ok())
                    return vp::setError(error, r.error());
                value = r.value();
            }
            row.setValueForKey(value, a.name);
        }
        return true;
    };
    // className is captured as a bare pointer and used after this function has returned, so
    // callers must pass a string that lives as long as the program, as the literals in
    // registerKinds do. classNames is copied into the closure.
    kind.read = [className, classNames](const ManagedObject &row, vp::Error *error) -> KTDEObjectRef {
        QString cls = QString::fromLatin1(className);
        const QString stored = row.valueForKey(QStringLiteral("deClassName")).toString();
        // The stored class name is honoured only when it is one of the listed classes. A name
        // outside the list, or a kind without a list, falls back to the registered class, so a row
        // cannot ask for an arbitrary class.
        if (!classNames.isEmpty() && classNames.contains(stored))
            cls = stored;
        KTDEObjectRef item = KTDEItemRegistry::createWithClassName(cls);
        if (!item) {
            vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError,
                                          QStringLiteral("This program cannot show items of the kind %1.")
                                              .arg(cls)));
            return nullptr;
        }
        const vp::EntityDescription *e = row.entity();
        if (auto *layoutItem = dynamic_cast<KTDEAutoLayoutItem *>(item.get()))
            readFont(row, *layoutItem);
        else if (e->attribute(QStringLiteral("fontAttribute"))) {
            const QByteArray data = row.valueForKey(QStringLiteral("fontAttribute")).toByteArray();
            if (!data.isEmpty())
                if (auto r = KTDEStoreArchive::unarchive(data, KTDEStoreArchive::textClasses()); r.ok())
                    item->setValueForKey(r.value(), QStringLiteral("fontAttribute"));
        }
        auto applyOptions = [&] {
            for (const vp::AttributeDescription &a : e->attributes()) {
                if (a.name.startsWith(QLatin1String("dimension")) || a.name == QLatin1String("fontAttribute") ||
                    a.name == QLatin1String("deClassName"))
                    continue;
                QVariant value = row.valueForKey(a.name);
                if (!value.isValid())
                    continue;
                const QString key = itemKeyOf(*item, a.name);
                const QVariant current = item->valueForKey(key);
                // The comparison uses the stored form, before any conversion, so an option kept as
                // text or as an archive may be set a second time in the later pass even if the
                // bounds did not alter it.
                if (!current.isValid() || current == value)
                    continue;
                // Turns the writer's decimal text back into a number, going by the item's current
                // type: with a current value of 5, a stored "3" becomes the number 3, while "3x"
                // or an empty text fails to parse and leaves 5 in place.
                if (value.typeId() == QMetaType::QString && isNumber(current)) {
                    bool ok = false;
                    const qint64 n = value.toString().toLongLong(&ok);
                    if (!ok)
                        continue;
                    value = n;
                } else if (a.type == vp::AttributeType::Binary && current.typeId() != QMetaType::QByteArray) {
                    auto r = KTDEStoreArchive::unarchive(value.toByteArray(), KTDEStoreArchive::textClasses());
                    if (!r.ok())
                        continue;
                    value = r.value();
                }
                item->setValueForKey(value, key);
            }
        };
        applyOptions();
        readGeometry(row, *item);
        // Options that follow the size (a QR code's cell size and version)
        // are set again once the item has its bounds.
        applyOptions();
        if (e->attribute(QStringLiteral("dimensionIsVertical")))
            item->setValueForKey(row.valueForKey(QStringLiteral("dimensionIsVertical")).toBool(), QStringLiteral("isVertical"));
        return item;
    };
    KTDEStoredKinds::registerKind(kind);
}

} // namespace

// Runs during the table's first use and calls back into it through registerKind. The entity names
// and attribute keys tie saved rows to these readers, so a key changed in a writer must change in
// its reader too, and rows saved under the old key would no longer supply that value.
void registerKinds()
{
    registerByKeyKind("KTDEAutoName", "ReceiverNameItem");
    registerByKeyKind("KTDEAutoCustomerBarcode", "CustomerBarCodeItem");
    registerByKeyKind("KTDEQRCode", "QRCodeItem");
    registerByKeyKind("KTDESubitem", "SubitemItem");
    // The sender block keeps only its layout options: the sender's name,
    // address, phones and e-mails stay in the address book and are not
    // written into a design that may be shared.
    const QStringList senders{QStringLiteral("KTDESender"), QStringLiteral("KTDEAutoSender")};
    // Both classes share SenderItem and get the same list, so the reader found by entity restores
    // the class a row names, whichever of the two registrations it came from.
    registerByKeyKind("KTDEAutoSender", "SenderItem", senders);
    registerByKeyKind("KTDESender", "SenderItem", senders);

    KTDEStoredKind recipient;
    recipient.className = QStringLiteral("KTDEAutoPostalCode");
    recipient.entity = QStringLiteral("ReceiverPostCodeItem");
    // The cast relies on the writer being chosen by the item's exact class name, so an item of an
    // unrelated class must not be passed.
    recipient.write = [](const KTDEObject &o, ManagedObject &row, vp::Error *error) {
        return writePostal(static_cast<const KTDEPostalCodeItemBase &>(o), row, error);
    };
    recipient.read = [](const ManagedObject &row, vp::Error *) -> KTDEObjectRef {
        auto item = std::make_shared<KTDEAutoPostalCode>();
        readPostal(row, *item);
        readGeometry(row, *item);
        return item;
    };
    KTDEStoredKinds::registerKind(recipient);

    KTDEStoredKind sender;
    sender.className = QStringLiteral("KTDEAutoSenderPostalCode");
    sender.entity = QStringLiteral("SenderPostCodeItem");
    sender.write = [](const KTDEObject &o, ManagedObject &row, vp::Error *error) {
        const auto &item = static_cast<const KTDEAutoSenderPostalCode &>(o);
        if (!writePostal(item, row, error))
            return false;
        // While the design window edits the design, the sender shown is the default one.
        const KTDEDocument *doc = item.link().document();
        // The window list is tested first because first() may not be called on an empty list. Only
        // the row receives -1; the item's own senderID is not changed by saving.
        const bool editing = doc && !doc->windowControllers().isEmpty() && doc->windowControllers().first()->isEditMode();
        row.setValueForKey(editing ? qint64(-1) : item.senderID(), QStringLiteral("senderID"));
        return true;
    };
    sender.read = [](const ManagedObject &row, vp::Error *) -> KTDEObjectRef {
        auto item = std::make_shared<KTDEAutoSenderPostalCode>();
        readPostal(row, *item);
        item->setSenderID(integer(row, "senderID"));
        readGeometry(row, *item);
        return item;
    };
    KTDEStoredKinds::registerKind(sender);

    KTDEStoredKind address;
    address.className = QStringLiteral("KTDEAutoAddress");
    address.entity = QStringLiteral("ReceiverAddressItem");
    address.write = [](const KTDEObject &o, ManagedObject &row, vp::Error *error) {
        const auto &item = static_cast<const KTDEAutoAddress &>(o);
        const bool vertical = item.isVertical();
        writeGeometry(item, row, &vertical);
        if (!writeFont(item, row, error))
            return false;
        row.setValueForKey(item.detailFontSize(), QStringLiteral("detailFontSize"));
        row.setValueForKey(item.address1ConvertType(), QStringLiteral("address1ConvertType"));
        row.setValueForKey(item.address2ConvertType(), QStringLiteral("address2ConvertType"));
        row.setValueForKey(item.address3ConvertType(), QStringLiteral("address3ConvertType"));
        row.setValueForKey(item.hyphenConvertType(), QStringLiteral("convertHyphen"));
        row.setValueForKey(item.distance1(), QStringLiteral("distance1"));
        row.setValueForKey(item.distance2(), QStringLiteral("distance2"));
        // The key reads like a flag, but it holds address23Size and comes back through integer(),
        // so treat it as a number.
        row.setValueForKey(item.address23Size(), QStringLiteral("isAddress23SizeSmall"));
        row.setValueForKey(item.isPlexNumberHyphen(), QStringLiteral("isPlexNumberHyphen"));
        row.setValueForKey(item.isPrefectureDisplay(), QStringLiteral("isPrefectureDisplay"));
        return true;
    };
    address.read = [](const ManagedObject &row, vp::Error *) -> KTDEObjectRef {
        auto item = std::make_shared<KTDEAutoAddress>();
        readFont(row, *item);
        item->setDetailFontSize(integer(row, "detailFontSize"));
        item->setAddress1ConvertType(integer(row, "address1ConvertType"));
        item->setAddress2ConvertType(integer(row, "address2ConvertType"));
        item->setAddress3ConvertType(integer(row, "address3ConvertType"));
        // Without this test a row lacking the value would read as 0 and replace the type a new
        // item starts with. The other numbers read here have no such test and are set to 0 when
        // absent.
        if (row.valueForKey(QStringLiteral("convertHyphen")).isValid())
            item->setHyphenConvertType(integer(row, "convertHyphen"));
        item->setAddress23Size(integer(row, "isAddress23SizeSmall"));
        item->setPlexNumberHyphen(row.valueForKey(QStringLiteral("isPlexNumberHyphen")).toBool());
        item->setPrefectureDisplay(row.valueForKey(QStringLiteral("isPrefectureDisplay")).toBool());
        readGeometry(row, *item);
        item->setVertical(row.valueForKey(QStringLiteral("dimensionIsVertical")).toBool());
        return item;
    };
    KTDEStoredKinds::registerKind(address);
}

} // namespace KTDEStoredAutoItems
