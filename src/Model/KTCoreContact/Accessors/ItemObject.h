// Records with numbered items (the five slot classes and the joint names):
// the contact list and list printing treat any of them as a list of texts.
#pragma once

#include <QString>
#include <QStringList>

class ItemObject {
public:
    virtual ~ItemObject() = default;
    virtual int itemCount() const = 0;
    virtual QString itemString(int index) const = 0;
    virtual QString itemStringWithSuffix(int index, bool withSuffix) const = 0;
    // The value keys in slot order (optional).
    virtual QStringList idKeys() const { return {}; }
};
