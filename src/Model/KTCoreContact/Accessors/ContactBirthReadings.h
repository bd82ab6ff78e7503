// What a contact's date of birth reads as: the age today (by the clock),
// the constellation and the year's animal of the zodiac. Owned by the
// contact; the last two are kept until the date of birth changes.
#pragma once

#include <QString>

#include <optional>

class ContactXMLItem;

class ContactBirthReadings {
public:
    explicit ContactBirthReadings(const ContactXMLItem &contact) : m_contact(contact) {}
    ContactBirthReadings(const ContactBirthReadings &) = delete;
    ContactBirthReadings &operator=(const ContactBirthReadings &) = delete;

    std::optional<int> age() const; // none without a date of birth
    QString constellation() const;
    QString eto() const;
    // Forgets the kept readings (the date of birth changed).
    void reset();

private:
    const ContactXMLItem &m_contact;
    mutable std::optional<QString> m_constellation, m_eto;
};
