// The save walk and the writers of the built-in stored kinds.
#include "Classes/DesignEditor/Document/KTDEDesignStoreWriter.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"

#include "Classes/DesignEditor/Document/KTDEDesignModel.h"
#include "Classes/DesignEditor/Document/KTDEStoreArchive.h"
#include "Classes/DesignEditor/Document/KTDEStoredKind.h"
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
#include "Platform/Store/ManagedObjectContext.h"

#include <QBuffer>
#include <QImageWriter>

using vp::ManagedObject;

namespace {

// Deepest group nesting written (and read): far beyond what a person makes,
// small enough for the stack.
constexpr int kMaxNesting = 64;

// Turns a kind whose bounds follow its rotation to angle 0 for the time of a
// read of its bounds, without undo, and back.
class UnrotatedScope {
public:
    // The angle is saved before the item is turned, so the destructor can bring it back on any way
    // out of the scope. An item already at 0 is not touched at either end. The item is held by
    // reference and must outlive the scope.
    explicit UnrotatedScope(KTDEObject &item) : m_item(item), m_angle(item.angle())
    {
        if (m_angle != 0)
            KTDEItemUndo::setBoundsRotationNoUndo(m_item, 0);
    }
    ~UnrotatedScope()
    {
        if (m_angle != 0)
            KTDEItemUndo::setBoundsRotationNoUndo(m_item, m_angle);
    }
    double angle() const { return m_angle; }

private:
    KTDEObject &m_item;
    double m_angle;
};

// The bounds of a kind whose bounds follow its rotation, read at angle 0.
QRectF unrotatedBounds(KTDEObject &item, double *angle)
{
    // The returned rectangle is made before the scope ends, so it is the one measured at angle 0.
    // An item at 30 is turned to 0, measured and turned back to 30, and the caller gets 30 in
    // angle.
    UnrotatedScope unrotated(item);
    *angle = unrotated.angle();
    return item.bounds();
}

} // namespace

// Spares encoding an unchanged picture again. Entries are found by the address of the image and
// hold it weakly, so the cache keeps no picture alive. It relies on images not being changed in
// place: new pixels behind the same pointer would still give the old bytes.
QByteArray KTDEPictureDataCache::tiffData(const std::shared_ptr<const QImage> &image)
{
    if (!image)
        return {};
    auto it = m_entries.find(image.get());
    // An address can be used again once its image is gone. The old entry's weak reference then
    // locks to null and differs from image, so its bytes are not returned and the loop below drops
    // it.
    if (it != m_entries.end() && it->image.lock() == image)
        return it->data;
    // Drop entries whose images are gone before adding one.
    for (auto e = m_entries.begin(); e != m_entries.end();)
        e = e->image.expired() ? m_entries.erase(e) : std::next(e);
    const QByteArray data = KTDEDesignStoreWriter::tiffRepresentation(*image);
    m_entries.insert(image.get(), Entry{image, data});
    return data;
}

KTDEDesignStoreWriter::KTDEDesignStoreWriter(KTDEDocument &document, vp::ManagedObjectContext &context,
                                             KTDEPictureDataCache *pictureCache)
    : m_document(document), m_context(context), m_pictureCache(pictureCache)
{
}

// An empty result stands for a null image as well as for a failed encoding, and bytes written
// before a failure are thrown away. writeImageItem asks only when there is an image, so it takes
// an empty answer as an error.
QByteArray KTDEDesignStoreWriter::tiffRepresentation(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1); // LZW
    if (!writer.write(image))
        return {};
    return out;
}

// Keeps the first error, so a later call cannot hide the cause. It returns false so that a writer
// can report and leave in one statement.
bool KTDEDesignStoreWriter::fail(const QString &message)
{
    if (!m_failed) {
        m_failed = true;
        m_error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError, message);
    }
    return false;
}

// Rebuilds the design instead of merging: the registered rows are deleted, then a root row, the
// items and the label row are made. Nothing here saves the context, and a false return leaves in
// it the rows made up to the error.
bool KTDEDesignStoreWriter::writeDesign(const QString &fileName, vp::Error *error)
{
    m_failed = false;
    for (ManagedObject *o : m_context.registeredObjects())
        m_context.deleteObject(o);

    ManagedObject *root = m_context.insertNewObject(QStringLiteral("DesignXML"));
    if (!root)
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                             QStringLiteral("The design model has no root entity.")));
    root->setValueForKey(fileName, QStringLiteral("fileName"));
    root->setValueForKey(m_document.layoutSize().height(), QStringLiteral("layoutSizeH"));
    root->setValueForKey(m_document.layoutSize().width(), QStringLiteral("layoutSizeW"));
    const QString pageFormat = m_document.printSettings().printInfo().pageFormatText();
    // Left unset when there is none; readDesign then keeps the page format the document already
    // has.
    if (!pageFormat.isEmpty())
        root->setValueForKey(pageFormat, QStringLiteral("pagePrinterID"));
    root->setValueForKey(m_document.printSettings().printInfo().paperName, QStringLiteral("pagePaperName"));

    const QList<KTDEObjectRef> items = m_document.graphics();
    // The position in the list becomes the sequence number, from which the reader restores the
    // z-order. The null group marks these items as top-level, and false asks writeItem for exact
    // class names.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!writeItem(*items[i], i, root, nullptr, false))
            break;
    if (m_failed)
        return vp::setError(error, m_error);
    writeLabelLayoutInfo(root);
    return true;
}

// Each stored item, group members and mask parts included, gets an index row with the sequence,
// linked to the root, and a kind row linked to it. The reader refuses an index row without exactly
// one kind row, so the two are made together. indexRow is filled only on success, for callers that
// store a lock there.
ManagedObject *KTDEDesignStoreWriter::insertRows(const QString &entity, qint64 sequence, ManagedObject *root,
                                                 ManagedObject *group, ManagedObject **indexRow)
{
    ManagedObject *index = m_context.insertNewObject(QStringLiteral("DesignObjectItem"));
    ManagedObject *row = m_context.insertNewObject(entity);
    if (!index || !row) {
        fail(QStringLiteral("The design model lacks the entity %1.").arg(entity));
        return nullptr;
    }
    index->setValueForKey(double(sequence), QStringLiteral("sequence"));
    row->setToOne(QStringLiteral("designObjectItem"), index);
    index->setToOne(QStringLiteral("designXML"), root);
    // Members keep their link to the root as well; it is this second link that tells the reader to
    // leave them to their group.
    if (group)
        row->setToOne(QStringLiteral("groupItem"), group);
    if (indexRow)
        *indexRow = index;
    return row;
}

// Lengths are stored through convertMm and come back through convertPoint in storedBounds, so the
// two must change together. The angle is stored as it is, which is why text, date and picture
// writers pass bounds measured at angle 0.
void KTDEDesignStoreWriter::writeGeometry(ManagedObject &row, const QRectF &b, double angle, bool fixedRatio)
{
    row.setValueForKey(KTDEUtil::convertMm(b.x()), QStringLiteral("dimensionPosX"));
    row.setValueForKey(KTDEUtil::convertMm(b.y()), QStringLiteral("dimensionPosY"));
    row.setValueForKey(KTDEUtil::convertMm(b.width()), QStringLiteral("dimensionWidth"));
    row.setValueForKey(KTDEUtil::convertMm(b.height()), QStringLiteral("dimensionHeight"));
    row.setValueForKey(angle, QStringLiteral("dimensionAngle"));
    row.setValueForKey(fixedRatio, QStringLiteral("dimensionIsFixedRatio"));
}

// An invalid value counts as success and leaves the attribute unset; an empty dictionary is a
// valid value and is archived.
bool KTDEDesignStoreWriter::writeArchive(ManagedObject &row, const QString &key, const QVariant &value)
{
    if (!value.isValid())
        return true;
    auto r = KTDEStoreArchive::archive(value);
    if (!r.ok())
        return fail(QStringLiteral("A value of the design cannot be stored (%1): %2")
                        .arg(key, r.error().localizedDescription()));
    row.setValueForKey(r.value(), key);
    return true;
}

bool KTDEDesignStoreWriter::writeItem(KTDEObject &item, qint64 sequence, ManagedObject *root, ManagedObject *group,
                                      bool asKind)
{
    if (m_failed)
        return false;
    const QString cls = item.className();
    // asKind is true for group members and widens the test from the exact class name to the class
    // with its subclasses. An item derived from KTDETextArea under a class name of its own, and
    // not a registered kind, is stored as a StringItem inside a group, while at the top level that
    // name does not match.
    auto is = [&](const char *name, bool kind) {
        return (asKind && kind) ? true : cls == QLatin1String(name);
    };
    // Kinds added by the automatic items are exact classes; they go first so
    // that one deriving from a built-in kind keeps its own entity.
    if (const KTDEStoredKind *kind = KTDEStoredKinds::kindForClass(cls)) {
        ManagedObject *index = nullptr;
        ManagedObject *row = insertRows(kind->entity, sequence, root, group, &index);
        if (!row)
            return false;
        vp::Error e;
        // A kind without a write function fails the save just as a refusal by the kind does. Its
        // rows are already in the context by then, so the save cannot go on with a half-filled
        // pair.
        if (!kind->write || !kind->write(item, *row, &e))
            return fail(e.isNull() ? QStringLiteral("The item %1 cannot be stored.").arg(cls) : e.localizedDescription());
        if (kind->lockable)
            index->setValueForKey(item.state().isLocked(), QStringLiteral("isLocked"));
        return true;
    }
    if (is("KTDETextArea", dynamic_cast<KTDETextArea *>(&item)))
        return writeStringItem(item, sequence, root, group);
    if (auto *image = dynamic_cast<KTDEImage *>(&item); image && is("KTDEImage", true))
        return writeImageItem(*image, sequence, root, nullptr, group);
    if (is("KTDEDate", dynamic_cast<KTDEDate *>(&item)))
        return writeDateItem(item, sequence, root, group);
    // No name test here: any path object is stored as a ShapeItem at either level, and its
    // property list lets the reader make the item again.
    if (auto *shape = dynamic_cast<KTDEPathObject *>(&item))
        return writeShapeItem(*shape, sequence, root, nullptr, group);
    if (is("KTDEComment", dynamic_cast<KTDEComment *>(&item)))
        return writeCommentItem(item, sequence, root, group);
    if (auto *mask = dynamic_cast<KTDEMaskGroup *>(&item); mask && is("KTDEMaskGroup", true))
        return writeMaskItem(*mask, sequence, root, group);
    if (auto *g = dynamic_cast<KTDEGroup *>(&item); g && is("KTDEGroup", true))
        return writeGroupItem(*g, sequence, root, group);
    return fail(QStringLiteral("The design holds an item of a kind that cannot be stored (%1).").arg(cls));
}

bool KTDEDesignStoreWriter::writeStringItem(KTDEObject &o, qint64 sequence, ManagedObject *root, ManagedObject *group)
{
    // The cast is unchecked and relies on writeItem having tested the class; the date and comment
    // writers do the same.
    auto &item = static_cast<KTDETextArea &>(o);
    double angle = 0;
    const QRectF bounds = unrotatedBounds(item, &angle);
    const vp::AttributedString text = item.contents() ? item.contents()->attributedString() : vp::AttributedString();
    QVariant rootObject = QVariant::fromValue(text);
    // The dictionary form is used only when a fill is drawn and has a colour; otherwise the
    // archive holds the bare text. textAreaFromRow tells the two apart by type and looks up the
    // same two keys, so they must match.
    if (item.style().drawsFill() && item.style().fillColor()) {
        QVariantMap d;
        d.insert(QStringLiteral("KTDETextArea_TextStorage_AttributeName"), rootObject);
        d.insert(QStringLiteral("KTDETextArea_bgColor_AttributeName"), QVariant::fromValue(*item.style().fillColor()));
        rootObject = d;
    }
    auto archived = KTDEStoreArchive::archive(rootObject);
    if (!archived.ok())
        return fail(QStringLiteral("The text of a text area cannot be stored: %1")
                        .arg(archived.error().localizedDescription()));
    ManagedObject *row = insertRows(QStringLiteral("StringItem"), sequence, root, group, nullptr);
    if (!row)
        return false;
    writeGeometry(*row, bounds, angle, item.isFixedRatio());
    row->setValueForKey(text.string(), QStringLiteral("strings"));
    row->setValueForKey(KTDEStoreArchive::hexText(archived.value()), QStringLiteral("stringData"));
    row->setValueForKey(item.isVertical(), QStringLiteral("isVertical"));
    return true;
}

bool KTDEDesignStoreWriter::writeDateItem(KTDEObject &o, qint64 sequence, ManagedObject *root, ManagedObject *group)
{
    auto &item = static_cast<KTDEDate &>(o);
    double angle = 0;
    const QRectF bounds = unrotatedBounds(item, &angle);
    ManagedObject *row = insertRows(QStringLiteral("DateItem"), sequence, root, group, nullptr);
    if (!row)
        return false;
    writeGeometry(*row, bounds, angle, item.isFixedRatio());
    row->setValueForKey(item.isVertical(), QStringLiteral("dimensionIsVertical"));
    row->setValueForKey(item.isKanji(), QStringLiteral("isKanji"));
    row->setValueForKey(QString::number(item.dateFormatType()).toDouble(), QStringLiteral("dateFormatType"));
    const vp::AttributedString text = item.contents() ? item.contents()->attributedString() : vp::AttributedString();
    // Only the attributes at the first character are stored, not the text; dateFromRow puts them
    // on a placeholder.
    const QVariantMap attributes = vp::AttributedString::attributeDictionary(text.attributesAt(0));
    return writeArchive(*row, QStringLiteral("fontAttribute"), attributes);
}

bool KTDEDesignStoreWriter::writeCommentItem(KTDEObject &o, qint64 sequence, ManagedObject *root,
                                             ManagedObject *group)
{
    auto &item = static_cast<KTDEComment &>(o);
    ManagedObject *row = insertRows(QStringLiteral("CommentItem"), sequence, root, group, nullptr);
    if (!row)
        return false;
    // Comments are measured at their present angle, without the turn to 0 that texts, dates and
    // pictures get.
    writeGeometry(*row, item.bounds(), item.angle(), item.isFixedRatio());
    row->setValueForKey(item.isVertical(), QStringLiteral("dimensionIsVertical"));
    if (!writeArchive(*row, QStringLiteral("fontAttribute"), item.fontAttribute()))
        return false;
    row->setValueForKey(item.fontSize(), QStringLiteral("fontSize"));
    row->setValueForKey(item.fontSizeType(), QStringLiteral("fontSizeType"));
    return true;
}

bool KTDEDesignStoreWriter::writeImageItem(KTDEImage &item, qint64 sequence, ManagedObject *root,
                                           ManagedObject *mask, ManagedObject *group)
{
    double angle = 0;
    const QRectF bounds = unrotatedBounds(item, &angle);
    QByteArray tiff;
    // The picture is encoded before any row is made. One that exists but cannot be encoded fails
    // the save, whereas an item without a picture is stored without pictureData, which the reader
    // opens as an empty picture item.
    if (item.image()) {
        tiff = m_pictureCache ? m_pictureCache->tiffData(item.image()) : tiffRepresentation(*item.image());
        if (tiff.isEmpty())
            return fail(QStringLiteral("A picture of the design cannot be stored as TIFF."));
    }
    ManagedObject *index = nullptr;
    ManagedObject *row = insertRows(QStringLiteral("PictureItem"), sequence, root, group, &index);
    if (!row)
        return false;
    writeGeometry(*row, bounds, angle, item.isFixedRatio());
    row->setValueForKey(item.flippedVertically(), QStringLiteral("isFlippedVertically"));
    row->setValueForKey(item.flippedHorizontally(), QStringLiteral("isFlippedHorizontally"));
    row->setValueForKey(item.isMovable(), QStringLiteral("isEditable"));
    if (!tiff.isEmpty())
        row->setValueForKey(tiff, QStringLiteral("pictureData"));
    row->setValueForKey(item.isBackground(), QStringLiteral("isBackground"));
    row->setValueForKey(item.settings().contrast(), QStringLiteral("contrast"));
    row->setValueForKey(item.settings().brightness(), QStringLiteral("brightness"));
    row->setValueForKey(item.settings().saturation(), QStringLiteral("saturation"));
    row->setValueForKey(item.settings().imageAlpha(), QStringLiteral("imageAlpha"));
    if (!item.settings().filterID().isNull())
        row->setValueForKey(item.settings().filterID(), QStringLiteral("filterID"));
    row->setValueForKey(item.settings().autoAdjust(), QStringLiteral("autoAdjust"));
    row->setValueForKey(item.settings().filterRate(), QStringLiteral("filterRate"));
    index->setValueForKey(item.state().isLocked(), QStringLiteral("isLocked"));
    // This link marks the row as part of a mask; both walks of the reader skip such a row and
    // leave it to maskFromRow.
    if (mask)
        row->setToOne(QStringLiteral("maskItem"), mask);
    return true;
}

bool KTDEDesignStoreWriter::writeShapeItem(KTDEPathObject &item, qint64 sequence, ManagedObject *root,
                                           ManagedObject *mask, ManagedObject *group)
{
    ManagedObject *index = nullptr;
    ManagedObject *row = insertRows(QStringLiteral("ShapeItem"), sequence, root, group, &index);
    if (!row)
        return false;
    row->setValueForKey(item.style().isGradiation(), QStringLiteral("isGradiation"));
    if (!item.style().gradiationDirection().isNull())
        row->setValueForKey(item.style().gradiationDirection(), QStringLiteral("gradiationDirection"));
    row->setValueForKey(item.style().gradiationPattern(), QStringLiteral("gradiationPattern"));
    // The colour is tested before it is dereferenced. One that is not set leaves its attribute
    // unset, and archivedColor gives null for it.
    if (item.style().fillColor1() && !writeArchive(*row, QStringLiteral("fillColor1"), QVariant::fromValue(*item.style().fillColor1())))
        return false;
    if (item.style().fillColor2() && !writeArchive(*row, QStringLiteral("fillColor2"), QVariant::fromValue(*item.style().fillColor2())))
        return false;
    // The property list is all the reader has to rebuild the shape from, so no geometry attributes
    // are written beside it.
    if (!writeArchive(*row, QStringLiteral("shapeData"), item.propertyListRepresentation()))
        return false;
    index->setValueForKey(item.state().isLocked(), QStringLiteral("isLocked"));
    if (mask)
        row->setToOne(QStringLiteral("maskItem"), mask);
    return true;
}

bool KTDEDesignStoreWriter::writeMaskItem(KTDEMaskGroup &item, qint64 sequence, ManagedObject *root,
                                          ManagedObject *group)
{
    // Refused before any row is made, because maskFromRow takes a mask lacking either part as a
    // damaged store: the file would save but not open.
    if (!item.imageObject() || !item.maskObject())
        return fail(QStringLiteral("A mask group without its picture or its shape cannot be stored."));
    ManagedObject *index = nullptr;
    ManagedObject *row = insertRows(QStringLiteral("MaskItem"), sequence, root, group, &index);
    if (!row)
        return false;
    // The parts get the mask's own sequence and group, so a mask at 4 makes three index rows
    // numbered 4. The tie does not matter, because the maskItem link takes the parts out of the
    // reader's walks.
    if (!writeImageItem(*item.imageObject(), sequence, root, row, group) ||
        !writeShapeItem(*item.maskObject(), sequence, root, row, group))
        return false;
    index->setValueForKey(item.state().isLocked(), QStringLiteral("isLocked"));
    return true;
}

bool KTDEDesignStoreWriter::writeGroupItem(KTDEGroup &item, qint64 sequence, ManagedObject *root,
                                           ManagedObject *group)
{
    // m_depth counts the groups around this one: the outermost is tested at 0 and the 64th at 63,
    // and a 65th is refused. groupFromRow keeps the same limit.
    if (m_depth >= kMaxNesting)
        return fail(QStringLiteral("The groups of the design are nested too deeply to be stored."));
    ManagedObject *index = nullptr;
    ManagedObject *row = insertRows(QStringLiteral("GroupItem"), sequence, root, group, &index);
    if (!row)
        return false;
    writeGeometry(*row, item.bounds(), item.angle(), item.isFixedRatio());
    ++m_depth;
    const QList<KTDEObjectRef> children = item.groupItems();
    // Members are numbered from 0 within their group, and true lets a subclass be stored as its
    // base kind. The loop breaks instead of returning so that m_depth is lowered on failure too.
    for (qsizetype i = 0; i < children.size(); ++i)
        if (!writeItem(*children[i], i, root, row, true))
            break;
    --m_depth;
    index->setValueForKey(item.state().isLocked(), QStringLiteral("isLocked"));
    return !m_failed;
}

void KTDEDesignStoreWriter::writeLabelLayoutInfo(ManagedObject *root)
{
    const auto &dict = m_document.labelSheet().labelLayoutInfoDict();
    if (!dict)
        return;
    ManagedObject *row = m_context.insertNewObject(QStringLiteral("LabelLayoutInfo"));
    const vp::EntityDescription *entity = row->entity();
    // Keys for which the entity has no attribute are dropped. The orientation is set after the
    // loop, so the print settings win over a printOrientation in the dictionary.
    for (auto it = dict->cbegin(); it != dict->cend(); ++it)
        if (entity->attribute(it.key()))
            row->setValueForKey(it.value(), it.key());
    row->setValueForKey(qint64(m_document.printSettings().printInfo().orientation), QStringLiteral("printOrientation"));
    row->setToOne(QStringLiteral("designXML"), root);
}
