// An array controller: content objects (QVariant: boxed managed objects or
// key-value objects, dictionaries, plain values), a filter predicate, sort
// descriptors, the arranged objects they give and a selection of arranged
// indexes. Changing the content, the filter or the sort rearranges; the
// selection keeps the same objects where it can (preservesSelection).
#pragma once

#include "Platform/Store/Predicate.h"
#include "Platform/Store/SortDescriptor.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>

namespace vp {

class ArrayController : public QObject {
    Q_OBJECT
public:
    explicit ArrayController(QObject *parent = nullptr);
    ~ArrayController() override;

    QVariantList content() const;
    void setContent(const QVariantList &content);

    Predicate filterPredicate() const;
    void setFilterPredicate(const Predicate &predicate);
    QList<SortDescriptor> sortDescriptors() const;
    void setSortDescriptors(const QList<SortDescriptor> &descriptors);
    // Applies filter and sort again (after objects changed their values).
    void rearrangeObjects();

    QVariantList arrangedObjects() const;
    int arrangedCount() const;
    QVariant arrangedObjectAt(int index) const;
    // The arranged index of an object (identity for objects, value equality
    // otherwise), or -1.
    int indexOfArrangedObject(const QVariant &object) const;

    // Selection: sorted arranged indexes without duplicates.
    QList<int> selectionIndexes() const;
    bool setSelectionIndexes(const QList<int> &indexes);
    int selectionIndex() const; // the first, or -1
    bool setSelectionIndex(int index);
    QVariantList selectedObjects() const;
    bool setSelectedObjects(const QVariantList &objects);
    bool addSelectionIndexes(const QList<int> &indexes);
    bool removeSelectionIndexes(const QList<int> &indexes);
    void clearSelection();

    bool avoidsEmptySelection() const;
    void setAvoidsEmptySelection(bool on);   // default true
    bool preservesSelection() const;
    void setPreservesSelection(bool on);     // default true
    bool selectsInsertedObjects() const;
    void setSelectsInsertedObjects(bool on); // default true
    bool clearsFilterPredicateOnInsertion() const;
    void setClearsFilterPredicateOnInsertion(bool on); // default false

    // Content changes. Inserting at an arranged index keeps the object there
    // until the next rearrangement.
    void addObject(const QVariant &object);
    void addObjects(const QVariantList &objects);
    void insertObject(const QVariant &object, int arrangedIndex);
    void removeObject(const QVariant &object);
    void removeObjects(const QVariantList &objects);
    void removeObjectsAtArrangedObjectIndexes(const QList<int> &indexes);
    void remove(); // the selected objects

signals:
    void contentChanged();
    // Before and after the arranged objects change (item models follow the change).
    void arrangedObjectsAboutToChange();
    void arrangedObjectsChanged();
    void selectionChanged();

private:
    void arrange(const QVariantList &keepSelected);
    struct Impl;
    Impl *d;
};

} // namespace vp
