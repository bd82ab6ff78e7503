// One person and one group of the desktop address book, as plain values: what
// a store reads is a snapshot, safe to hand to another thread; changes reach
// the store only through its add, change and remove operations.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vp::contacts {

// One entry of a multi-value property: its value (a string, or a dictionary
// for messaging, social profiles and addresses), its label (a constant of
// ContactsLabels.h or custom text; may be empty) and an identifier that stays
// with the entry across reads and edits of its value.
struct MultiValueEntry {
    QVariant value;
    QString label;
    QString identifier;

    bool operator==(const MultiValueEntry &) const = default;
};

// An ordered multi-value property.
class MultiValue {
public:
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const MultiValueEntry &at(int i) const { return m_entries.at(i); }
    const QList<MultiValueEntry> &entries() const { return m_entries; }

    // Appends an entry; an empty identifier gets a new unique one. Returns it.
    QString add(const QVariant &value, const QString &label, const QString &identifier = {});
    void replaceValueAt(int i, const QVariant &value) { m_entries[i].value = value; }
    void replaceLabelAt(int i, const QString &label) { m_entries[i].label = label; }
    void removeAt(int i) { m_entries.removeAt(i); }
    // The entry's position, -1 when no entry has that identifier.
    int indexForIdentifier(const QString &identifier) const;

    bool operator==(const MultiValue &) const = default;

private:
    QList<MultiValueEntry> m_entries;
};

// The multi-value properties of a person.
enum class MultiValueKind { Phone, Email, URL, RelatedName, InstantMessage, SocialProfile, Address };
inline constexpr MultiValueKind AllMultiValueKinds[] = {
    MultiValueKind::Phone,          MultiValueKind::Email,         MultiValueKind::URL,    MultiValueKind::RelatedName,
    MultiValueKind::InstantMessage, MultiValueKind::SocialProfile, MultiValueKind::Address};

struct Person {
    QString uniqueId; // given by the store when the person is added
    QString firstName;
    QString lastName;
    QString middleName;
    QString firstNamePhonetic;
    QString lastNamePhonetic;
    QString middleNamePhonetic;
    QString suffix; // the honorific after the name (the vCard N suffix)
    QString nickname;
    QString maidenName;
    QString organization;
    QString department;
    QString jobTitle;
    QString note;
    // A floating date: a day, not a moment; year 1604 marks an omitted year.
    std::optional<QDate> birthday;
    QByteArray imageData;
    int flags = 0; // PersonFlagShowAsCompany
    QDateTime modificationDate; // set by the store
    MultiValue phones;
    MultiValue emails;
    MultiValue urls;
    MultiValue relatedNames;
    MultiValue instantMessages;
    MultiValue socialProfiles;
    MultiValue addresses;

    MultiValue &multiValue(MultiValueKind kind);
    const MultiValue &multiValue(MultiValueKind kind) const;
    bool isCompany() const { return flags & 1; }
    // Gives every entry without an identifier a new one (as a store does
    // when it writes them).
    void stampEntryIdentifiers();
    // "%@ %@" of the last and the first name.
    QString name() const;
};

struct Group {
    QString uniqueId;
    QString name;
    QStringList memberIds; // unique ids of the persons, each once
};

} // namespace vp::contacts
