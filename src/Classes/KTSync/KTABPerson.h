// One person of the desktop's address book wrapped for a sync run: it answers
// the same name keys as a contact ("compNameSearchString" and the others), so
// that one query finds contacts and persons with equal names. The keys are
// worked out once and kept for the life of the wrapper (one run).
#pragma once

#include "Platform/Contacts/ContactsPerson.h"
#include "Platform/Store/KeyValueCoding.h"

#include <optional>

class KTABPerson : public vp::KeyValueCoding {
public:
    KTABPerson() = default;
    explicit KTABPerson(vp::contacts::Person person) : m_person(std::move(person)) {}

    const vp::contacts::Person &person() const { return m_person; }
    void setPerson(vp::contacts::Person person);

    QString firstName() const { return m_person.firstName; }
    QString lastName() const { return m_person.lastName; }
    // Null when the person has no organization.
    QString organizationName() const;
    QDateTime modificationDate() const { return m_person.modificationDate; }
    QString uniqueId() const { return m_person.uniqueId; }

    // Last name directly followed by first name, each trimmed.
    QString compNameNonSpace() const;
    // The same without ASCII or ideographic spaces.
    QString compNameExcludeSpace() const;
    // The organization without spaces; null without an organization.
    QString organizationNameExcludeSpace() const;
    // The folded search keys (company words apart, full width, large kana,
    // katakana, unvoiced); null organization key without an organization.
    QString compNameSearchString() const;
    QString organizationNameSearchString() const;
    int compNameSearchStringLength() const { return int(compNameSearchString().size()); }
    int organizationNameSearchStringLength() const { return int(organizationNameSearchString().size()); }

    // The keys above by name, for the pairing queries.
    QVariant valueForKey(const QString &key) const override;

    // The search key of any text, as contacts build theirs.
    static QString searchKeyOf(const QString &text);

private:
    vp::contacts::Person m_person;
    mutable std::optional<QString> m_compNameNonSpace;
    mutable std::optional<QString> m_compNameExcludeSpace;
    mutable std::optional<QString> m_organizationNameExcludeSpace;
    mutable std::optional<QString> m_compNameSearchString;
    mutable std::optional<QString> m_organizationNameSearchString;
};
