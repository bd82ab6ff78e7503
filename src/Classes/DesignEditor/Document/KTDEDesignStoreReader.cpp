// The open walk and the builders of the built-in stored kinds.
#include "Classes/DesignEditor/Document/KTDEDesignStoreReader.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"

#include "Classes/DesignEditor/Document/KTDEDesignModel.h"
#include "Classes/DesignEditor/Document/KTDEPasteboard.h"
#include "Classes/DesignEditor/Document/KTDEStoreArchive.h"
#include "Classes/DesignEditor/Document/KTDEStoredKind.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEComment.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Graphics/AttributedString.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <algorithm>
#include <cmath>

using vp::ManagedObject;
using namespace KTDEDesignModel;

namespace {

// Groups at depths 0 to 63 are read, so 64 can sit inside one another; a group met at depth 64
// fails the read. The store writer has its own constant of the same value: lowering this one alone
// would let a design be saved that cannot be opened again.
constexpr int kMaxNesting = 64;
// Largest coordinate read back (points): far beyond any paper.
constexpr double kMaxCoordinate = 1.0e6;
// Four times this, 67,108,864 characters, is the longest hex text textAreaFromRow decodes; a text
// area with a longer one opens empty instead of failing the read.
constexpr qsizetype kMaxStoredText = 16 * 1024 * 1024;

// A value beyond the limit becomes 0 rather than being clamped, as do NaN and the infinities: with
// the default limit 2.0e6 gives 0 and -5 stays -5. The limit is tested on the stored number,
// before any unit conversion.
double finite(double v, double limit = kMaxCoordinate)
{
    return std::isfinite(v) && std::fabs(v) <= limit ? v : 0;
}

// Reverses writeGeometry, taking the stored numbers through convertPoint. A position may be
// negative, but a negative width or height is raised to 0 first, so a stored width of -3 counts as
// 0.
QRectF storedBounds(const ManagedObject &row)
{
    return QRectF(KTDEUtil::convertPoint(finite(realValue(&row, QStringLiteral("dimensionPosX")))),
                  KTDEUtil::convertPoint(finite(realValue(&row, QStringLiteral("dimensionPosY")))),
                  KTDEUtil::convertPoint(std::max(0.0, finite(realValue(&row, QStringLiteral("dimensionWidth"))))),
                  KTDEUtil::convertPoint(std::max(0.0, finite(realValue(&row, QStringLiteral("dimensionHeight"))))));
}

// Negative angles are moved up by one turn, so -90 gives 270. An angle beyond 360 either way gives
// 0, while 360 itself passes unchanged.
double storedAngle(const ManagedObject &row)
{
    const double a = finite(realValue(&row, QStringLiteral("dimensionAngle")), 360.0);
    return a < 0 ? a + 360.0 : a;
}

// The z-order number is on the index row, not on the kind row, so group members are sorted through
// this link. A kind row without an index row counts as 0.
double sequenceOf(const ManagedObject *kindRow)
{
    const ManagedObject *index = kindRow->toOne(QStringLiteral("designObjectItem"));
    return index ? index->valueForKey(QStringLiteral("sequence")).toDouble() : 0;
}

// The dictionary of an archived attribute, or an empty one.
QVariantMap archivedDictionary(const ManagedObject &row, const QString &key)
{
    const QByteArray data = row.valueForKey(key).toByteArray();
    if (data.isEmpty())
        return {};
    // An archive that fails to open, or that holds no dictionary, gives the same empty map as a
    // missing attribute. The date and comment builders then go on without font attributes instead
    // of failing the read.
    auto r = KTDEStoreArchive::unarchive(data, KTDEStoreArchive::textClasses());
    return r.ok() ? r.value().toMap() : QVariantMap();
}

// Null stands for a colour that is absent, unreadable or of another type. Absent is a normal case:
// the writer leaves the attribute unset when a shape lacks that colour.
KTDEColorRef archivedColor(const ManagedObject &row, const QString &key)
{
    const QByteArray data = row.valueForKey(key).toByteArray();
    if (data.isEmpty())
        return nullptr;
    auto r = KTDEStoreArchive::unarchive(data, KTDEStoreArchive::colorClasses());
    if (!r.ok() || !r.value().canConvert<vp::Color>())
        return nullptr;
    return KTDEMakeColor(r.value().value<vp::Color>());
}

} // namespace

// The first message is kept: when a mask or group builder has failed, itemFromKindRow calls this
// again with a general text, which must not replace the precise one. Callers test m_failed to tell
// a damaged store from an item that was merely left out.
bool KTDEDesignStoreReader::fail(const QString &message)
{
    if (!m_failed) {
        m_failed = true;
        m_error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError, message);
    }
    return false;
}

QList<ManagedObject *> KTDEDesignStoreReader::kindRowsOfIndexRow(const ManagedObject *indexRow)
{
    QList<ManagedObject *> rows;
    // The sets of all kinds are joined, so the size of the list tells whether the row is sound: an
    // index row linked to both a text and a picture gives 2, and readDesign refuses anything but
    // 1.
    for (const KindSet &k : kindSets())
        rows += indexRow->toMany(QString::fromLatin1(k.indexSet));
    return rows;
}

// Works in two stages: the rows are first read and checked into local variables, and the document
// is changed only after the last error return. A fault found in the very last row thus leaves the
// document as it was.
bool KTDEDesignStoreReader::readDesign(KTDEDocument &document, vp::Error *error)
{
    m_failed = false;
    const QList<ManagedObject *> roots = m_context.fetch(QStringLiteral("DesignXML"));
    if (roots.isEmpty())
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError,
                                             QStringLiteral("The file holds no design.")));
    ManagedObject *root = roots.first();
    const double w = finite(realValue(root, QStringLiteral("layoutSizeW")), 10000);
    const double h = finite(realValue(root, QStringLiteral("layoutSizeH")), 10000);

    // Starts from the document's present print settings, so a store without a page format or a
    // label row leaves those parts alone. The label row's orientation is assigned after the page
    // format text and so has the last word.
    KTDEPrintInfo printInfo = document.printSettings().printInfo();
    const QString pageFormat = stringValue(root, QStringLiteral("pagePrinterID"));
    if (!pageFormat.isEmpty())
        printInfo.setPageFormatText(pageFormat);

    std::optional<QVariantMap> label;
    if (ManagedObject *info = root->toOne(QStringLiteral("labelLayoutInfo"))) {
        QVariantMap d;
        // Attributes without a value are left out instead of being inserted as invalid variants,
        // because the tests below decide by presence whether a default is needed.
        for (const vp::AttributeDescription &a : info->entity()->attributes()) {
            const QVariant v = info->valueForKey(a.name);
            if (v.isValid())
                d.insert(a.name, v);
        }
        if (d.contains(QStringLiteral("printOrientation")))
            printInfo.orientation = d.value(QStringLiteral("printOrientation")).toLongLong() == KTDEPrintInfo::Landscape
                                        ? KTDEPrintInfo::Landscape
                                        : KTDEPrintInfo::Portrait;
        if (!d.contains(QStringLiteral("numberOfSkipLabels")))
            d.insert(QStringLiteral("numberOfSkipLabels"), qint64(0));
        if (!d.contains(QStringLiteral("numberOfLabelCopies")))
            d.insert(QStringLiteral("numberOfLabelCopies"), qint64(1));
        label = d;
    }

    QList<ManagedObject *> indexRows = root->toMany(QStringLiteral("designObjectItems"));
    // Index rows not linked to the root (files of other writers) count too.
    for (ManagedObject *r : m_context.fetch(QStringLiteral("DesignObjectItem")))
        if (!indexRows.contains(r))
            indexRows.append(r);
    // Every item has one index row, group members and mask parts included:
    // more than a paste can bring into a design is no file the program made,
    // and would cost minutes and gigabytes to lay out and print.
    if (indexRows.size() > KTDEPasteboard::kMaxItems)
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadUnknownError,
                                             QStringLiteral("このデザインはアイテムが多すぎるため開けません（%1 個。開けるのは %2 個までです）。")
                                                 .arg(indexRows.size())
                                                 .arg(KTDEPasteboard::kMaxItems)));
    // The writer numbers group members from 0 again, so they tie with top-level items: items 0 and
    // 1 and a group's members 0 and 1 sort as 0, 0, 1, 1. This does no harm, since members are
    // passed over below and groupFromRow sorts them among themselves.
    std::stable_sort(indexRows.begin(), indexRows.end(), [](const ManagedObject *a, const ManagedObject *b) {
        return a->valueForKey(QStringLiteral("sequence")).toDouble() <
               b->valueForKey(QStringLiteral("sequence")).toDouble();
    });

    QVariantList senderRows;
    QList<KTDEObjectRef> items;
    for (ManagedObject *index : indexRows) {
        const QList<ManagedObject *> kinds = kindRowsOfIndexRow(index);
        if (kinds.size() != 1)
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain),
                                                 vp::FileReadCorruptFileError,
                                                 kinds.isEmpty()
                                                     ? QStringLiteral("An item of the design has no stored kind.")
                                                     : QStringLiteral("An item of the design has several stored kinds.")));
        ManagedObject *row = kinds.first();
        QVariantMap senderInfo;
        for (const char *set : {"senderItems", "senderPostCodeItems"}) {
            QVariantList list;
            for (ManagedObject *s : index->toMany(QString::fromLatin1(set)))
                list.append(QVariantMap{{QStringLiteral("senderID"), s->valueForKey(QStringLiteral("senderID"))}});
            if (!list.isEmpty())
                senderInfo.insert(QString::fromLatin1(set), list);
        }
        // Added before the skips below, so the list has one entry for each index row in sorted
        // order, group members and mask parts included, with an empty map where no sender is
        // linked. It does not run parallel to the items list.
        senderRows.append(senderInfo);
        // Group members are built by groupFromRow, so here only their chain of parents is walked.
        // Without the walk a ring of groups would vanish silently, as it has no top-level member
        // to start from: if A lies in B and B in A, the chain from A goes to B and back to A,
        // which is already in seen.
        if (ManagedObject *parent = row->toOne(QStringLiteral("groupItem"))) {
            // The chain of containing groups must end at the top level.
            QSet<const ManagedObject *> seen{row};
            for (int steps = 0; parent; ++steps) {
                if (seen.contains(parent) || steps > kMaxNesting)
                    return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain),
                                                         vp::FileReadCorruptFileError,
                                                         QStringLiteral("A group of the design contains itself.")));
                seen.insert(parent);
                parent = parent->toOne(QStringLiteral("groupItem"));
            }
            continue;
        }
        const QString entity = row->entity()->name();
        // Pictures and shapes linked to a mask are parts that maskFromRow builds. They have index
        // rows of their own, so without this test they would also appear as separate items.
        if ((entity == QLatin1String("PictureItem") || entity == QLatin1String("ShapeItem")) &&
            row->toOne(QStringLiteral("maskItem")))
            continue;
        KTDEObjectRef item = itemFromKindRow(row, 0);
        if (!item) {
            if (m_failed)
                break;
            continue; // an item that cannot be read is left out; the open goes on
        }
        items.append(item);
    }
    if (m_failed)
        return vp::setError(error, m_error);

    document.setLayoutSizeNoNotification(QSizeF(w, h));
    document.printSettings().setPrintInfoThisSide(printInfo);
    document.labelSheet().setLabelLayoutInfoDictNoUndo(label);
    document.sender().setingSenderID(senderRows);
    // Inserting at the current size appends, so the sorted order becomes the document's order,
    // lowest sequence first.
    for (const KTDEObjectRef &item : items)
        document.insertGraphicAtIndex(item, document.graphics().size());
    return true;
}

// Picks the builder by entity name and settles what a null from it means. The built-in names are
// tested before the registered kinds, and a name that neither knows fails the read. Groups call
// this again for their members with depth raised by one.
KTDEObjectRef KTDEDesignStoreReader::itemFromKindRow(ManagedObject *row, int depth)
{
    if (m_failed)
        return nullptr;
    // Items form a tree: a row listed by two groups (or twice by one) would be
    // built once per path to it, which grows exponentially with the nesting.
    if (m_builtRows.contains(row)) {
        fail(QStringLiteral("An item of the design belongs to several groups."));
        return nullptr;
    }
    // Marked before the builder runs, not after, so that a group reached again from inside its own
    // members is caught by the test above instead of recursing.
    m_builtRows.insert(row);
    const QString entity = row->entity()->name();
    KTDEObjectRef item;
    if (entity == QLatin1String("StringItem"))
        item = textAreaFromRow(*row);
    else if (entity == QLatin1String("PictureItem"))
        item = imageFromRow(*row);
    else if (entity == QLatin1String("DateItem"))
        item = dateFromRow(*row);
    else if (entity == QLatin1String("ShapeItem"))
        item = shapeFromRow(*row);
    else if (entity == QLatin1String("CommentItem"))
        item = commentFromRow(*row);
    else if (entity == QLatin1String("MaskItem"))
        item = maskFromRow(*row);
    else if (entity == QLatin1String("GroupItem"))
        item = groupFromRow(*row, depth);
    else if (const KTDEStoredKind *kind = KTDEStoredKinds::kindForEntity(entity)) {
        vp::Error e;
        // A registered kind without a read function is treated like one whose read gave nothing.
        // The kind's own error text is preferred, and the general one is used only when it set
        // none.
        item = kind->read ? kind->read(*row, &e) : nullptr;
        if (!item) {
            fail(e.isNull() ? QStringLiteral("An item of the design cannot be read (%1).").arg(entity)
                            : e.localizedDescription());
            return nullptr;
        }
        if (kind->lockable)
            readLock(*row, *item);
    } else {
        fail(QStringLiteral("The design holds an item of a kind this program does not know (%1).").arg(entity));
        return nullptr;
    }
    // A builder that leaves an item out on purpose sets m_skipped first; any other null is an
    // error. The flag is cleared afterwards, since left set it would let a later failed item pass
    // as left out.
    if (!item && !m_skipped)
        fail(QStringLiteral("An item of the design cannot be read (%1).").arg(entity));
    m_skipped = false;
    return item;
}

// The lock is on the index row, where the writer puts it; without an index row the item opens
// unlocked. The writer stores no lock for texts, dates and comments, so their builders do not call
// this.
void KTDEDesignStoreReader::readLock(const ManagedObject &row, KTDEObject &item)
{
    const ManagedObject *index = row.toOne(QStringLiteral("designObjectItem"));
    item.setLocked(index && boolValue(index, QStringLiteral("isLocked")));
}

// Accepts three forms of archive: an attributed string, a dictionary holding the text with a
// background colour, and a plain string. Text that cannot be decoded does not fail the read: the
// area opens empty, with its stored place and flags.
KTDEObjectRef KTDEDesignStoreReader::textAreaFromRow(const ManagedObject &row)
{
    auto item = std::make_shared<KTDETextArea>();
    const QString hex = stringValue(&row, QStringLiteral("stringData"));
    vp::AttributedString text;
    KTDEColorRef background;
    if (hex.size() <= 4 * kMaxStoredText) {
        if (auto bytes = KTDEStoreArchive::dataFromHexText(hex)) {
            auto r = KTDEStoreArchive::unarchive(*bytes, KTDEStoreArchive::textClasses());
            QVariant v = r.ok() ? r.value() : QVariant();
            if (v.typeId() == QMetaType::QVariantMap) {
                const QVariantMap d = v.toMap();
                const QVariant bg = d.value(QStringLiteral("KTDETextArea_bgColor_AttributeName"));
                if (bg.canConvert<vp::Color>())
                    background = KTDEMakeColor(bg.value<vp::Color>());
                v = d.value(QStringLiteral("KTDETextArea_TextStorage_AttributeName"));
            }
            // canConvert is also true for a type with a registered converter, so the type id is
            // compared too and only a real attributed string is taken here.
            if (v.canConvert<vp::AttributedString>() && v.typeId() == qMetaTypeId<vp::AttributedString>())
                text = v.value<vp::AttributedString>();
            else if (v.typeId() == QMetaType::QString)
                text = vp::AttributedString(v.toString());
        }
    }
    const double angle = storedAngle(row);
    if (background)
        item->style().setBackgroundColor(background);
    item->setContents(text);
    // The writer measures these bounds with the item turned to angle 0, so they are set before the
    // rotation.
    item->setBounds(storedBounds(row));
    item->setBoundsRotation(angle);
    item->setFixedRatio(boolValue(&row, QStringLiteral("dimensionIsFixedRatio")));
    item->setVertical(boolValue(&row, QStringLiteral("isVertical")));
    KTDEItemUndo::setBoundsRotationNoUndo(*item, angle);
    return item;
}

KTDEObjectRef KTDEDesignStoreReader::dateFromRow(const ManagedObject &row)
{
    auto item = std::make_shared<KTDEDate>();
    const QVariantMap attributes = archivedDictionary(row, QStringLiteral("fontAttribute"));
    item->setBounds(storedBounds(row));
    item->setFixedRatio(boolValue(&row, QStringLiteral("dimensionIsFixedRatio")));
    item->setDateFormatType(intValue(&row, QStringLiteral("dateFormatType")));
    item->setVertical(boolValue(&row, QStringLiteral("dimensionIsVertical")));
    // The store keeps the font attributes of a date but not its text. A placeholder word carries
    // them into the item, as an attributed string without characters has nothing to attach them
    // to.
    item->setContents(vp::AttributedString(QStringLiteral("dummy"), vp::AttributedString::attributesFromDictionary(attributes)));
    item->setIsKanji(boolValue(&row, QStringLiteral("isKanji")));
    KTDEItemUndo::setBoundsRotationNoUndo(*item, storedAngle(row));
    return item;
}

KTDEObjectRef KTDEDesignStoreReader::commentFromRow(const ManagedObject &row)
{
    auto item = std::make_shared<KTDEComment>();
    item->setFontAttribute(archivedDictionary(row, QStringLiteral("fontAttribute")));
    const QVariant size = row.valueForKey(QStringLiteral("fontSize"));
    // An absent size or size type is not set at all, so the new item's own default stands;
    // converting the missing value would have given 0.
    if (size.isValid())
        item->setFontSize(finite(size.toDouble(), 10000));
    const QVariant sizeType = row.valueForKey(QStringLiteral("fontSizeType"));
    if (sizeType.isValid())
        item->setFontSizeType(sizeType.toLongLong());
    item->setBounds(storedBounds(row));
    item->setBoundsRotation(storedAngle(row));
    item->setFixedRatio(boolValue(&row, QStringLiteral("dimensionIsFixedRatio")));
    item->setVertical(boolValue(&row, QStringLiteral("dimensionIsVertical")));
    return item;
}

KTDEObjectRef KTDEDesignStoreReader::imageFromRow(const ManagedObject &row)
{
    auto item = std::make_shared<KTDEImage>();
    std::optional<QImage> image;
    const QByteArray data = row.valueForKey(QStringLiteral("pictureData")).toByteArray();
    if (!data.isEmpty()) {
        image = KTDEImage::imageFromData(data);
        // Only data that is present but cannot be decoded is counted. An item saved without an
        // image has no pictureData and opens empty without being counted.
        if (!image || image->isNull())
            ++m_unreadablePictures;
    }
    item->setBounds(storedBounds(row));
    item->setFixedRatio(boolValue(&row, QStringLiteral("dimensionIsFixedRatio")));
    if (image && !image->isNull()) {
        item->setImage(*image);
        // Setting a picture fits the bounds to it; the stored bounds stand.
        item->setBounds(storedBounds(row));
    }
    item->setBackground(boolValue(&row, QStringLiteral("isBackground")));
    item->setMovable(boolValue(&row, QStringLiteral("isEditable")));
    item->setBoundsRotation(storedAngle(row));
    // Applies a setting only if the row has a value for it, so an absent attribute leaves the new
    // item's default instead of forcing it to 0.
    auto number = [&](const char *key, void (KTDEImageSettings::*setter)(qint64)) {
        const QVariant v = row.valueForKey(QString::fromLatin1(key));
        if (v.isValid())
            (item->settings().*setter)(v.toLongLong());
    };
    const QVariant autoAdjust = row.valueForKey(QStringLiteral("autoAdjust"));
    if (autoAdjust.isValid())
        item->settings().setAutoAdjust(autoAdjust.toBool());
    number("contrast", &KTDEImageSettings::setContrast);
    number("brightness", &KTDEImageSettings::setBrightness);
    number("saturation", &KTDEImageSettings::setSaturation);
    number("imageAlpha", &KTDEImageSettings::setImageAlpha);
    number("filterRate", &KTDEImageSettings::setFilterRate);
    const QVariant filter = row.valueForKey(QStringLiteral("filterID"));
    if (filter.typeId() == QMetaType::QString)
        item->settings().setFilterID(filter.toString());
    item->setFlippedHorizontally(boolValue(&row, QStringLiteral("isFlippedHorizontally")));
    item->setFlippedVertically(boolValue(&row, QStringLiteral("isFlippedVertically")));
    readLock(row, *item);
    return item;
}

// The writer stores no bounds or angle for a shape, so the item is rebuilt from its archived
// property list alone. Fill and gradient values have attributes of their own and are set
// afterwards, so they override what the list gave.
KTDEObjectRef KTDEDesignStoreReader::shapeFromRow(const ManagedObject &row)
{
    const QByteArray data = row.valueForKey(QStringLiteral("shapeData")).toByteArray();
    auto r = KTDEStoreArchive::unarchive(data, KTDEStoreArchive::shapeClasses());
    // A shape whose archive cannot be read is left out (logged), as other
    // attributes that cannot be unarchived are; the rest of the design opens.
    if (!r.ok() || r.value().typeId() != QMetaType::QVariantMap) {
        qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ",
                  long(r.ok() ? vp::FileReadCorruptFileError : r.error().code()),
                  qPrintable(r.ok() ? QStringLiteral("the shape is not a dictionary") : r.error().localizedDescription()));
        m_skipped = true;
        return nullptr;
    }
    vp::Error e;
    KTDEObjectRef item = KTDEObjectPlist::itemFromPropertyList(r.value().toMap(), &e);
    if (!item || !dynamic_cast<KTDEPathObject *>(item.get())) {
        qCritical("Error Occurs During Initializing Unarchiver code=%ld description=%s ", long(e.code()),
                  qPrintable(e.isNull() ? QStringLiteral("the archive holds no shape") : e.localizedDescription()));
        m_skipped = true;
        return nullptr;
    }
    item->style().setGradiation(boolValue(&row, QStringLiteral("isGradiation")));
    item->style().setGradiationDirection(row.valueForKey(QStringLiteral("gradiationDirection")).toString());
    item->style().setGradiationPattern(intValue(&row, QStringLiteral("gradiationPattern")));
    item->style().setFillColor1(archivedColor(row, QStringLiteral("fillColor1")));
    item->style().setFillColor2(archivedColor(row, QStringLiteral("fillColor2")));
    if (auto *path = dynamic_cast<KTDEBezierPath *>(item.get()))
        path->selection().selectLastAnchorPoint();
    readLock(row, *item);
    return item;
}

KTDEObjectRef KTDEDesignStoreReader::maskFromRow(ManagedObject &row)
{
    ManagedObject *picture = row.toOne(QStringLiteral("pictureItem"));
    ManagedObject *shape = row.toOne(QStringLiteral("shapeItem"));
    // A missing part means a damaged store and fails the read, while unreadable shape data only
    // leaves the mask out. In that case shapeFromRow has set m_skipped, which itemFromKindRow
    // looks at when this returns null.
    if (!picture || !shape) {
        fail(QStringLiteral("A mask group of the design lacks its picture or its shape."));
        return nullptr;
    }
    auto image = std::dynamic_pointer_cast<KTDEImage>(imageFromRow(*picture));
    auto path = std::dynamic_pointer_cast<KTDEPathObject>(shapeFromRow(*shape));
    if (!image || !path)
        return nullptr; // the unreadable shape was logged: the mask is left out
    auto item = std::make_shared<KTDEMaskGroup>();
    item->setImageObject(image);
    item->setMaskObject(path);
    readLock(row, *item);
    return item;
}

KTDEObjectRef KTDEDesignStoreReader::groupFromRow(ManagedObject &row, int depth)
{
    if (depth >= kMaxNesting) {
        fail(QStringLiteral("The groups of the design are nested too deeply."));
        return nullptr;
    }
    if (m_openGroups.contains(&row)) {
        fail(QStringLiteral("A group of the design contains itself."));
        return nullptr;
    }
    // The row stays in the set while its members are built. The loop below leaves with break, not
    // return, so that the row is taken out again on failure too.
    m_openGroups.insert(&row);
    QList<ManagedObject *> children;
    for (const KindSet &k : kindSets())
        children += row.toMany(QString::fromLatin1(k.groupSet));
    // Members were gathered kind by kind, which loses their stacking. With texts at 0 and 2 and a
    // picture at 1, a list gathered as 0, 2, 1 becomes 0, 1, 2 here.
    std::stable_sort(children.begin(), children.end(),
                     [](const ManagedObject *a, const ManagedObject *b) { return sequenceOf(a) < sequenceOf(b); });
    QList<KTDEObjectRef> items;
    for (ManagedObject *child : children) {
        const QString entity = child->entity()->name();
        // The writer links mask parts to the group as well as to the mask, so they turn up among
        // the children and are passed over as in readDesign.
        if ((entity == QLatin1String("PictureItem") || entity == QLatin1String("ShapeItem")) &&
            child->toOne(QStringLiteral("maskItem")))
            continue;
        KTDEObjectRef item = itemFromKindRow(child, depth + 1);
        if (!item) {
            if (m_failed)
                break;
            continue;
        }
        items.append(item);
    }
    m_openGroups.remove(&row);
    if (m_failed)
        return nullptr;
    // A group is made even if all its members were left out; only a failure gives null.
    auto group = std::make_shared<KTDEGroup>();
    group->setBoundsRotation(storedAngle(row));
    group->setGroupItems(items);
    group->setBounds(storedBounds(row));
    group->setFixedRatio(boolValue(&row, QStringLiteral("dimensionIsFixedRatio")));
    readLock(row, *group);
    return group;
}
