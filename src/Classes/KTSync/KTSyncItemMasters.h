// The per-field winner flags of a sync item and the elements that record
// which related name became which own slot.
#pragma once

#include <QString>

#include <array>

// One paired slot found while an item prepares its multi-value fields: the
// slot group (0 for joint names), the entry's position in the person's
// multi-value and the index of the own slot.
struct KTSyncElement {
    qint32 type = 0;
    qint64 addressBookIndex = 0;
    qint64 varnoIndex = 0;

    static KTSyncElement syncElementWithAddressBookIndexVarnoIndex(qint64 ab, qint64 varno) { return {0, ab, varno}; }
    // The text of {type, addressBookIndex, varnoIndex}.
    QString description() const;
};

// The winner of each of the 25 field groups of an item: 0 the book's value
// (the person is written), 1 the Contacts value (the contact is written), 2 no
// preference, treated like 1.
class KTSyncMasters {
public:
    enum Field : int {
        FirstName, FirstNamePronunciation, LastName, LastNamePronunciation, MiddleName,
        MiddleNamePronunciaion, HonorificName, NickName, FormerName, DateOfBirth,
        DefaultPrintTargetLocation, HomeAddress, OfficeAddress, EtcAddress, OrganizationName,
        DepartmentName, JobTitle, AppendixInf1, Image, JointName, Phone, URL, Email, IM, Social,
        FieldCount
    };

    KTSyncMasters() { setup(); }
    // Every flag back to 2.
    void setup() { m_flags.fill(2); }
    qint32 flag(Field field) const { return m_flags[size_t(field)]; }
    void setFlag(Field field, qint32 value) { m_flags[size_t(field)] = value; }

private:
    std::array<qint32, FieldCount> m_flags{};
};
