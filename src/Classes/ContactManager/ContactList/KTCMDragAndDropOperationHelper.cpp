// Manual order and drag-move of contacts.
#include "KTCMDragAndDropOperationHelper.h"

#include "KTCMSectioningUtil.h"

#include <QSet>

QString KTCMDragAndDropOperationHelper::sortCustomIndexKeyNameWithMode(int viewType)
{
    const QStringList &keys = KTCMSectioningUtil::customIndexKeys();
    return (viewType >= 0 && viewType < keys.size()) ? keys[viewType] : QString();
}

QList<vp::SortDescriptor>
KTCMDragAndDropOperationHelper::customIndexSortDescriptorWithSortDescriptor(const QList<vp::SortDescriptor> &d,
                                                                            int viewType)
{
    const QString key = sortCustomIndexKeyNameWithMode(viewType);
    QList<vp::SortDescriptor> out {vp::SortDescriptor(QStringLiteral("sectionPriority"), true),
                                   vp::SortDescriptor(key, true)};
    for (const vp::SortDescriptor &s : d) {
        if (s.key() != key && s.key() != QLatin1String("sectionPriority"))
            out << s;
    }
    return out;
}

bool KTCMDragAndDropOperationHelper::isPrioritySortKeyNameCustomIndex(const QList<vp::SortDescriptor> &d)
{
    if (d.size() < 2)
        return false;
    const QStringList &keys = KTCMSectioningUtil::customIndexKeys();
    return keys.contains(d[0].key()) || keys.contains(d[1].key());
}

qsizetype KTCMDragAndDropOperationHelper::moveIndexConsiderRemoveMoveItems(const QList<ContactXMLItem *> &moved,
                                                                           qsizetype index,
                                                                           const QList<ContactXMLItem *> &all)
{
    if (index == 0)
        return 0;
    qsizetype below = 0;
    for (ContactXMLItem *m : moved) {
        const qsizetype p = all.indexOf(m);
        if (p >= 0 && p < index)
            ++below;
    }
    return index - below;
}

QList<ContactXMLItem *> KTCMDragAndDropOperationHelper::newSortContacts(const QList<ContactXMLItem *> &all,
                                                                        const QList<ContactXMLItem *> &moved,
                                                                        qsizetype index)
{
    const qsizetype at = moveIndexConsiderRemoveMoveItems(moved, index, all);
    const QSet<ContactXMLItem *> movedSet(moved.begin(), moved.end());
    QList<ContactXMLItem *> rest;
    for (ContactXMLItem *c : all) {
        if (!movedSet.contains(c))
            rest << c;
    }
    QList<ContactXMLItem *> block;
    for (ContactXMLItem *c : all) {
        if (movedSet.contains(c))
            block << c; // the block keeps the order the contacts had
    }
    const qsizetype pos = std::clamp<qsizetype>(at, 0, rest.size());
    for (qsizetype i = 0; i < block.size(); ++i)
        rest.insert(pos + i, block[i]);
    return rest;
}

QList<ContactXMLItem *> KTCMDragAndDropOperationHelper::orderAfterMove(const QList<ContactXMLItem *> &shown,
                                                                       const QList<ContactXMLItem *> &moved,
                                                                       qsizetype insertIndex,
                                                                       const QList<ContactXMLItem *> &all)
{
    qsizetype minimum = -1;
    for (ContactXMLItem *m : moved) {
        const qsizetype p = shown.indexOf(m);
        if (p >= 0 && (minimum < 0 || p < minimum))
            minimum = p;
    }
    const bool down = minimum >= 0 && minimum < insertIndex;
    // The anchor is taken among the shown contacts, the block goes next to it among all.
    ContactXMLItem *anchor = shown.value(down ? insertIndex - 1 : insertIndex, nullptr);
    qsizetype index = anchor ? all.indexOf(anchor) + (down ? 1 : 0) : all.size();
    if (!anchor && !down && insertIndex <= 0)
        index = 0;
    return newSortContacts(all, moved, index);
}
