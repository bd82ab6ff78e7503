// The names a contact derives from its stored ones: the composed name and
// reading with and without the space between family and given name, the
// name or else the organization, the organization's reading without its
// company title, and the organization order of the lists. Owned by the
// contact; the composed names are kept in buffers of this part.
#pragma once

#include <QString>

class ContactXMLItem;

class ContactNames {
public:
    explicit ContactNames(const ContactXMLItem &contact) : m_contact(contact) {}
    ContactNames(const ContactNames &) = delete;
    ContactNames &operator=(const ContactNames &) = delete;

    // Rewritten by every call.
    const QString &compName() const;
    const QString &compNamePronunciation() const;
    const QString &compNameNonSpace() const;
    const QString &compNamePronunciationNonSpace() const;
    QString fullnameAndOrganization() const;
    QString organizationNamePronunciationWithoutCompanyTitle() const;
    // Orders by organization name (company titles and spaces set aside), then its reading.
    int localizedStandardSpaceSweepingCompare(const ContactXMLItem *other) const;

private:
    const ContactXMLItem &m_contact;
    mutable QString m_buffers[4];
};
