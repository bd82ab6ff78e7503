// The open walk: turns the rows of a design store back into the document's
// items, in stored z-order ("sequence"), with groups and masks built by
// their own builders. The store is checked as it is read: an index row with
// no kind row or with two, a group inside itself, an item in two groups, a mask without its picture
// or its shape, a nesting deeper than the writer makes or an item that cannot
// be made fails the read with an error (code 259, a damaged file) and the
// document keeps no half-read items. A shape whose archived description
// cannot be read is logged and left out (with its mask); the rest opens.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/Error.h"

#include <QList>
#include <QSet>

class KTDEDocument;
namespace vp {
class ManagedObject;
class ManagedObjectContext;
}

class KTDEDesignStoreReader {
public:
    explicit KTDEDesignStoreReader(vp::ManagedObjectContext &context) : m_context(context) {}

    // Fills the document: layout size, label sheet, print orientation and
    // page format, sender id and the items (appended in stored order).
    bool readDesign(KTDEDocument &document, vp::Error *error);

    // The item of one kind row (with its children for groups and masks).
    KTDEObjectRef itemFromKindRow(vp::ManagedObject *row, int depth);

    // Pictures whose stored data could not be decoded (damaged, or too large
    // for the drawing layer); their items open without a picture.
    int unreadablePictures() const { return m_unreadablePictures; }

    // The kind rows of an index row (one for a sound store).
    static QList<vp::ManagedObject *> kindRowsOfIndexRow(const vp::ManagedObject *indexRow);

private:
    bool fail(const QString &message);
    KTDEObjectRef textAreaFromRow(const vp::ManagedObject &row);
    KTDEObjectRef dateFromRow(const vp::ManagedObject &row);
    KTDEObjectRef commentFromRow(const vp::ManagedObject &row);
    KTDEObjectRef imageFromRow(const vp::ManagedObject &row);
    KTDEObjectRef shapeFromRow(const vp::ManagedObject &row);
    KTDEObjectRef maskFromRow(vp::ManagedObject &row);
    KTDEObjectRef groupFromRow(vp::ManagedObject &row, int depth);
    void readLock(const vp::ManagedObject &row, KTDEObject &item);

    vp::ManagedObjectContext &m_context;
    vp::Error m_error;
    bool m_failed = false;
    bool m_skipped = false; // the last item was left out, not failed
    int m_unreadablePictures = 0;
    QSet<const vp::ManagedObject *> m_openGroups;
    // Kind rows already made into items: each is built once.
    QSet<const vp::ManagedObject *> m_builtRows;
};
