// Label choices of the contact list's slot cells.
#include "KTCMContactItemLabels.h"

#include "KTCMContactListCellValues.h"

#include "Classes/ContactManager/Common/KTCMContactItemMenuUtil.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Platform/Store/ManagedObjectContext.h"

namespace {
// Gathers the labels a slot cell can offer and reads the one it has now. This function maps a kind
// word to its fixed labels, and availableCurrentMenuStrings appends those found in the store by
// scanning each fetched item's label keys. The label cell editing marks as current comes from
// currentLabel, which falls back to the same "not selected" title that the scan leaves out.
QStringList builtInLabels(const QString &kindWord)
{
    if (kindWord == QLatin1String("phone"))
        return KTCMContactDefaults::telType();
    if (kindWord == QLatin1String("email"))
        return KTCMContactDefaults::mailDomainType();
    if (kindWord == QLatin1String("im"))
        return KTCMContactDefaults::imDomainType();
    if (kindWord == QLatin1String("url"))
        return KTCMContactDefaults::urlType();
    if (kindWord == QLatin1String("social"))
        return KTCMContactDefaults::socialType();
    return {};
}
} // namespace

QStringList KTCMContactItemLabels::availableCurrentMenuStrings(vp::ManagedObjectContext *context,
                                                                const QString &kindWord)
{
    QString labelPrefix;
    int count = 0;
    const QString entity = KTCMContactListCellValues::slotEntityForKindWord(kindWord, &labelPrefix, &count);
    if (entity.isEmpty())
        return {};
    QStringList out = builtInLabels(kindWord);
    // Without a context there is nothing to scan, so the built-in labels stand alone.
    if (!context)
        return out;
    // Seeded with the built-in labels so that a stored copy of one is not listed again; the set
    // only answers lookups, while the list keeps the order.
    QSet<QString> seen(out.begin(), out.end());
    const QString none = KTCMContactItemMenuUtil::notSelectedTitle();
    QStringList keys;
    // Slot keys count from 1: a prefix "label" with count 3 gives label1, label2 and label3.
    for (int n = 1; n <= count; ++n)
        keys << labelPrefix + QString::number(n);
    for (vp::ManagedObject *item : context->fetch(entity)) {
        for (const QString &key : keys) {
            const QString label = item->valueForKey(key).toString();
            if (label.isEmpty() || label == none || seen.contains(label))
                continue;
            seen.insert(label);
            out << label;
        }
    }
    return out;
}

QString KTCMContactItemLabels::currentLabel(const vp::ManagedObject *item)
{
    const QString key = KTCMContactListCellValues::slotLabelKey(item, 1);
    // The item is read only when a key was found.
    const QString label = key.isEmpty() ? QString() : item->valueForKey(key).toString();
    return label.isEmpty() ? KTCMContactItemMenuUtil::notSelectedTitle() : label;
}
