// The save walk: rebuilds a design's whole stored graph in an object context
// from the items in memory. One DesignXML root, one DesignObjectItem index row
// and one kind row per item (children of groups and the two parts of a mask
// group too), the label sheet row of a label design. An item whose kind the
// store does not know, or a value that cannot be archived, fails the write
// with an error instead of being left out.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QHash>
#include <memory>

class KTDEDocument;
class KTDEImage;
class KTDEMaskGroup;
class KTDEGroup;
class KTDEPathObject;
namespace vp {
class ManagedObject;
class ManagedObjectContext;
}

// Encoded pictures kept until their image changes (images are shared and
// never change in place, so the image object identifies its encoding).
class KTDEPictureDataCache {
public:
    QByteArray tiffData(const std::shared_ptr<const QImage> &image);
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::weak_ptr<const QImage> image;
        QByteArray data;
    };
    QHash<const QImage *, Entry> m_entries;
};

class KTDEDesignStoreWriter {
public:
    KTDEDesignStoreWriter(KTDEDocument &document, vp::ManagedObjectContext &context,
                          KTDEPictureDataCache *pictureCache = nullptr);

    // Deletes every row of the context, then writes the root (with fileName),
    // the items and the label sheet. The window status row is the caller's.
    bool writeDesign(const QString &fileName, vp::Error *error);

    // The writers of one item and its rows; sequence is its z-order index
    // in its container.
    bool writeItem(KTDEObject &item, qint64 sequence, vp::ManagedObject *root, vp::ManagedObject *group,
                   bool asKind);

    // The TIFF form (LZW compression) of an image.
    static QByteArray tiffRepresentation(const QImage &image);

private:
    vp::ManagedObject *insertRows(const QString &entity, qint64 sequence, vp::ManagedObject *root,
                                  vp::ManagedObject *group, vp::ManagedObject **indexRow);
    void writeGeometry(vp::ManagedObject &row, const QRectF &bounds, double angle, bool fixedRatio);
    bool writeArchive(vp::ManagedObject &row, const QString &key, const QVariant &value);
    bool writeStringItem(KTDEObject &item, qint64 sequence, vp::ManagedObject *root, vp::ManagedObject *group);
    bool writeDateItem(KTDEObject &item, qint64 sequence, vp::ManagedObject *root, vp::ManagedObject *group);
    bool writeCommentItem(KTDEObject &item, qint64 sequence, vp::ManagedObject *root, vp::ManagedObject *group);
    bool writeImageItem(KTDEImage &item, qint64 sequence, vp::ManagedObject *root, vp::ManagedObject *mask,
                        vp::ManagedObject *group);
    bool writeShapeItem(KTDEPathObject &item, qint64 sequence, vp::ManagedObject *root, vp::ManagedObject *mask,
                        vp::ManagedObject *group);
    bool writeMaskItem(KTDEMaskGroup &item, qint64 sequence, vp::ManagedObject *root, vp::ManagedObject *group);
    bool writeGroupItem(KTDEGroup &item, qint64 sequence, vp::ManagedObject *root, vp::ManagedObject *group);
    void writeLabelLayoutInfo(vp::ManagedObject *root);
    bool fail(const QString &message);

    KTDEDocument &m_document;
    vp::ManagedObjectContext &m_context;
    KTDEPictureDataCache *m_pictureCache;
    vp::Error m_error;
    bool m_failed = false;
    int m_depth = 0;
};
