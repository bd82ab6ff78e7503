// The search keys of a contact, worked out once and kept with it: its name
// and organization without spaces, their folded search forms, the filter
// forms of the reading and the organization, and the transient duplicate
// marker the duplicate finder sets. The keys answer by key path on every
// contact ("compNameExcludeSpace", "lastNamePronunciationFilter",
// "duplicateName", ...), so that rule sets and sort descriptors reach them.
#pragma once

#include <QString>

class ContactXMLItem;

namespace KTCMContactSearchKeys {

QString compNameExcludeSpace(const ContactXMLItem *contact);
QString organizationNameExcludeSpace(const ContactXMLItem *contact); // null without an organization
QString compNameSearchString(const ContactXMLItem *contact);
QString organizationNameSearchString(const ContactXMLItem *contact); // null without an organization
// Forgets the four keys above (they are worked out again when next asked).
void clearExcludeSpaceNames(ContactXMLItem *contact);

// The filter forms: kept by updateFilterFieldValue, and worked out from the
// contact when none are kept (null without a reading or an organization).
void updateFilterFieldValue(ContactXMLItem *contact);
// Works the filter forms out again for a contact that keeps search keys;
// one that keeps none is left without.
void refreshFilterFieldValue(ContactXMLItem *contact);
QString lastNamePronunciationFilter(const ContactXMLItem *contact);
QString organizationNameFilter(const ContactXMLItem *contact);

// The duplicate marker: the shared name or organization, null when none.
QString duplicateName(const ContactXMLItem *contact);
void setDuplicateName(ContactXMLItem *contact, const QString &name);

} // namespace KTCMContactSearchKeys
