// The values of the contact list's cells and the write-back of edits into
// the contact, by column identifier. Pop-up cells answer the index of their
// item, check boxes a boolean, dates a date and every other cell its text.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class ContactXMLItem;
class GroupInfItem;
namespace vp {
class ManagedObject;
}

// What the cells need of the document.
struct KTCMCellContext {
    QStringList locationTypes {u"自宅"_qs, u"会社"_qs, u"その他"_qs};
    QStringList bloodTypes {u"A"_qs, u"B"_qs, u"O"_qs, u"AB"_qs};
    QList<GroupInfItem *> folders;      // the pop-up of the "folder" column, in order
    GroupInfItem *unclassified = nullptr; // shown for contacts without a folder
    int row = -1;                       // the contact's position among the arranged contacts
};

class KTCMContactListCellValues {
public:
    // The cell's value (see above); an invalid QVariant for nothing.
    static QVariant objectValue(ContactXMLItem *contact, const QString &identifier, const KTCMCellContext &context);
    // The text a cell shows.
    static QString displayText(ContactXMLItem *contact, const QString &identifier, const KTCMCellContext &context);
    // The items of a pop-up column.
    static QStringList popUpTitles(const QString &identifier, const KTCMCellContext &context);

    // The slot item a slot, fax or default-location column reads (the
    // default location resolved), or null.
    static vp::ManagedObject *slotItem(ContactXMLItem *contact, const QString &identifier,
                                       const KTCMCellContext &context);
    // The attribute a default-location column stands for ("addressLine2" ->
    // "officeAddressLine2"), the identifier itself for other columns, an
    // empty text when the default location is none of the three.
    static QString resolvedIdentifier(ContactXMLItem *contact, const QString &identifier,
                                      const KTCMCellContext &context);
    // The value key of slot n of a slot item ("id3", "url3") and its label key.
    static QString slotValueKey(const vp::ManagedObject *item, int n);
    static QString slotLabelKey(const vp::ManagedObject *item, int n);
    static int slotCount(const vp::ManagedObject *item);
    // The kind word of a slot item ("phone", "im", "email", "url", "social"),
    // empty for anything else; and the entity, label-key prefix and slot count
    // of a kind word (empty entity for an unknown word).
    static QString slotKindWord(const vp::ManagedObject *item);
    static QString slotEntityForKindWord(const QString &kindWord, QString *labelKeyPrefix = nullptr,
                                         int *count = nullptr);
    // The filled slots, in slot order: what a combo cell lists, with the slot
    // number (1-based) of every entry.
    static QStringList comboEntries(const vp::ManagedObject *item, QList<int> *slotNumbers = nullptr);
    // The first non-empty slot, or a null text.
    static QString stringValueFromIdItem(const vp::ManagedObject *item);

    // Full-width digits and hyphens (as an input method types them) as ASCII,
    // before the postal-code formatter keeps digits and hyphens.
    static QString normalizedPostCodeInput(const QString &text);

    // Writes an edit back; true when the contact changed. A typed slot
    // value (typed = true) replaces the first slot, a chosen combo entry
    // (its index, typed = false) moves to the first slot. A date that cannot
    // be read is refused (the stored date stays) with a message in *error.
    static bool setObjectValue(ContactXMLItem *contact, const QString &identifier, const QVariant &value,
                               const KTCMCellContext &context, bool typed, QString *error = nullptr);
    // The date of a typed or given value: a date, or "yyyy/MM/dd",
    // "yyyy-MM-dd", "yyyyMMdd"; invalid when unreadable.
    static QDateTime dateFromValue(const QVariant &value, bool *empty = nullptr);
};
