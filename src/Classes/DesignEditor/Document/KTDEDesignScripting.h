// Scripting access to a design's items as keyed collections: "graphics"
// (every item) and "rectangles", "circles", "lines", "textAreas", "images"
// (items of that class or a subclass, in item-list order). Changes go
// through the document's item-list operations, so they are undoable and
// notified like edits on the canvas; a failure answers false with the
// collection's message instead of an exception.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>
#include <QString>
#include <optional>

class KTDEDocument;

class KTDEDesignScripting {
public:
    explicit KTDEDesignScripting(KTDEDocument &document) : m_document(document) {}

    static bool isCollectionKey(const QString &key);
    // The items of a collection (empty for an unknown key).
    QList<KTDEObjectRef> collection(const QString &key) const;

    // The whole collection cannot be set ("Setting 'rectangles' key is not supported.").
    bool setCollection(const QString &key, const QList<KTDEObjectRef> &items, QString *message);
    bool addIn(const QString &key, const KTDEObjectRef &item, QString *message);
    bool insertIn(const QString &key, const KTDEObjectRef &item, qsizetype index, QString *message);
    bool removeFrom(const QString &key, qsizetype index, QString *message);
    bool replaceIn(const QString &key, const KTDEObjectRef &item, qsizetype index, QString *message);

    // A specifier's end: the collection it names and the object it gave.
    struct End {
        QString key;
        KTDEObject *object = nullptr;
    };
    // Indexes into collection `key` of the items from start to end (either
    // may be missing); none when the specifier cannot be evaluated here.
    std::optional<QList<qsizetype>> rangeIndices(const QString &key, const std::optional<End> &start,
                                                 const std::optional<End> &end) const;
    // The index into `key` of the item just before (or after) the base
    // item; empty when there is none; none when it cannot be evaluated here.
    std::optional<QList<qsizetype>> relativeIndices(const QString &key, const std::optional<End> &base,
                                                    bool after) const;

private:
    bool belongs(const QString &key, const KTDEObject *item) const;
    QString notFoundMessage(const QString &key) const;

    KTDEDocument &m_document;
};
