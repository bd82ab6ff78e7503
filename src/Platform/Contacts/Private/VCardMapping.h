// A person to and from the vCard of the desktop's address book. Labels travel
// as TYPE parameters where vCard has a word for them and as X-VARNO-LABEL
// otherwise, so a round trip keeps every label; entries carry X-VARNO-ID so
// their identifiers stay stable; attributes this program does not model are
// left as they stand.
#pragma once

#include "Platform/Contacts/ContactsPerson.h"

typedef struct _EVCard EVCard;

namespace vp::contacts::vcard {

Person personFromVCard(EVCard *card);
// Replaces the modelled attributes of card by the person's (UID untouched).
void writePersonToVCard(const Person &person, EVCard *card);
// The CATEGORIES of the card, each once.
QStringList categories(EVCard *card);
void setCategories(EVCard *card, const QStringList &categories);

// Date forms of the card: REV as a moment, BDAY as a floating date ("--MMDD"
// and "--MM-DD" have no year and read as year 1604).
QDateTime parseRevision(const QString &text);
std::optional<QDate> parseBirthday(const QString &text);

} // namespace vp::contacts::vcard
