// Kind tests of design items used to pick their inspector: "a kind of" a
// class (the class or a subclass) and "exactly" a class.
#pragma once
#include <QList>

#include <initializer_list>

class KTDEObject;

namespace KTDEItemKinds {

template <typename T>
bool isKindOf(const KTDEObject *item)
{
    return dynamic_cast<const T *>(item) != nullptr;
}
// True when the item's class is exactly the named one.
bool isExactly(const KTDEObject *item, const char *className);
// True when every item is of one of the named exact classes and each of
// them occurs.
bool onlyAndAll(const QList<KTDEObject *> &items, std::initializer_list<const char *> classes);
// A vector shape: a kind of path object.
bool isShape(const KTDEObject *item);
// The mode of a mask group (1 mask shape, 2 picture, 3 whole group), or 0.
int maskGroupMode(const KTDEObject *item);

} // namespace KTDEItemKinds
