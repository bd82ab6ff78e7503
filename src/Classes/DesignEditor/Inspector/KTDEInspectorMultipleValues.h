// One control standing for a property of several items: the common value or
// the mixed value, a write to every item that refreshes the inspector once
// (after the last item), radio groups that can show no button on, and check
// boxes with a mixed state.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"

#include <QList>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QWidget;

namespace KTDEInspectorMultipleValues {

// The mixed value of enumerations and yes/no switches (and what an item
// without the property gives).
constexpr qint64 kMixed = -1;

// The first item's value when every item gives the same, else the mixed
// value (also for no items). Values compare with !=, so a NaN is mixed.
template <typename T, typename Reader>
T commonValue(const QList<KTDEObject *> &items, Reader read, T mixed)
{
    if (items.isEmpty())
        return mixed;
    const T first = read(items.first());
    for (qsizetype i = 1; i < items.size(); ++i)
        if (read(items.at(i)) != first)
            return mixed;
    return first;
}

// Writes to every item with the updating flag set, cleared just before the
// last item, so that only the last item's change notification refreshes.
// The caller names and groups the undo step.
void writeEachItem(const QList<KTDEObject *> &items, const std::function<void(bool)> &setUpdating,
                   const std::function<void(KTDEObject *)> &write);

// A group of buttons of which at most one is on; a value no button stands
// for (the mixed value included) turns every button off.
class RadioGroup {
public:
    explicit RadioGroup(QWidget *parent);
    // The button standing for the value; clicks call onValue with it.
    QAbstractButton *add(QAbstractButton *button, qint64 value);
    void setOnValue(std::function<void(qint64)> onValue) { m_onValue = std::move(onValue); }
    void show(qint64 value);
    // The button on, none when every button is off.
    qint64 shownValue() const;
    QAbstractButton *button(qint64 value) const;
    QList<QAbstractButton *> buttons() const;
    void setEnabled(bool on);

private:
    QButtonGroup *m_group;
    std::function<void(qint64)> m_onValue;
};

// A check box showing 1 on, 0 off, -1 mixed and any other value off.
void showTriState(QCheckBox *box, qint64 value);
// What a click on the box writes: a click never leaves it mixed (mixed
// becomes on), so 1 or 0.
qint64 clickedValue(QCheckBox *box);
// A check box that allows the mixed state only when shown, not by clicking.
QCheckBox *newTriStateBox(const QString &title, const char *name, QWidget *parent,
                          std::function<void(qint64)> onValue);

} // namespace KTDEInspectorMultipleValues
