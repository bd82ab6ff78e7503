// The label choices of the contact list's slot cells (phone, e-mail,
// messaging, URL and social): the kind's built-in labels, then the custom
// labels any contact of the book uses for that kind; and the label of a
// slot item's first slot, which the cell's label menu shows and sets.
#pragma once

#include <QString>
#include <QStringList>

namespace vp {
class ManagedObject;
class ManagedObjectContext;
} // namespace vp

class KTCMContactItemLabels {
public:
    // Built-in labels of the kind followed by the book's custom labels of it,
    // each once, in first-use order; empty for an unknown kind word.
    static QStringList availableCurrentMenuStrings(vp::ManagedObjectContext *context, const QString &kindWord);
    // The label of slot 1, or "選択なし" when it has none or the item is no slot item.
    static QString currentLabel(const vp::ManagedObject *item);
};
