// Small conveniences on controls and lists.
#pragma once

#include "Platform/Foundation/Clock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTabWidget>
#include <QVariantMap>

class KTTabSegmentedControl;

class KTControlUtil {
public:
    // The item-data role that holds a pop-up item's identifier.
    static constexpr int IdentifierRole = Qt::UserRole + 1;

    // Yes for a null or empty text.
    static bool isEmpty(const QString &text) { return text.isEmpty(); }
    static void clearText(QLineEdit *field);
    // Select the first tab / item / segment that matches; nothing when none does.
    static void selectTabViewItemWithLabel(QTabWidget *tabView, const QString &label);
    static void selectItemWithIdentifir(QComboBox *popUpButton, const QString &identifier);
    static void selectSegmentWithLabel(KTTabSegmentedControl *control, const QString &label);
    // {"NSFont": the control's font}.
    static QVariantMap fontAttributes(const QWidget *control);
};

// Yes when the list is empty or the index is not below its count.
template <typename T>
bool isOutOfRangeIndex(const QList<T> &list, qsizetype index)
{
    return list.isEmpty() || index < 0 || index >= list.size();
}

// Removes the element at a valid index and returns it.
template <typename T>
T fetchObjectAtIndex(QList<T> &list, qsizetype index)
{
    return list.takeAt(index);
}

// A shuffled copy in which every element leaves its place: element i is
// exchanged with one of 0 .. i-1, chosen without bias. The list is unchanged.
template <typename T>
QList<T> fisherYatesShuffle(const QList<T> &list, vp::RandomSource &random = vp::RandomSource::shared())
{
    QList<T> copy = list;
    for (qsizetype i = copy.size() - 1; i >= 1; --i) {
        const qsizetype j = qsizetype(random.uniform(quint32(i)));
        copy.swapItemsAt(i, j);
    }
    return copy;
}
