// The list's section of each contact, kept with the contact: the section
// info the section manager gives it (its "priority" keeps sections in order
// under every sort and answers "sectionPriority" by key path), and the
// section titles of the sectioning modes ("districtSectionIdentifier", ...),
// asked once of the installed resolver and kept (an empty answer is asked
// again). A contact being deleted or fetched again loses its section info.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class ContactXMLItem;

namespace KTCMContactSection {

QVariantMap section(const ContactXMLItem *contact);
void setSection(ContactXMLItem *contact, const QVariantMap &section);
QVariant sectionPriority(const ContactXMLItem *contact);

// The resolver of section titles (identifier key, contact); until one is
// installed the titles are none.
using Resolver = std::function<QString(const QString &identifierKey, const ContactXMLItem *)>;
void setResolver(Resolver resolver);

} // namespace KTCMContactSection
