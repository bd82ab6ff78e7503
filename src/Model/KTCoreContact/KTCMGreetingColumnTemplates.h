// Greeting column identifiers of the contact list: the category part of a
// greeting category, its four column templates (with "%@" for the year part)
// and a template made into the identifier of one year. The address book's
// default columns and the display-item settings both build them here.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace KTCMGreetingColumnTemplates {

// "CardNY", "MailNY", "CardHS", "MailHS", "CardETC", "MailETC" for the
// priorities 0 to 5, "Custom" n above 999 (n = priority - 999); none otherwise.
std::optional<QString> categoryTypeIdentifier(qint64 priorityForEditing);
// Sent, received, sent memo and received memo templates of the category of
// that priority; empty without a category part.
QStringList categoryTemplates(qint64 priorityForEditing);
// The template with its year part: "+%02d" for year >= baseYear, else "-%02d".
QString identifierWithTemplate(const QString &templ, int baseYear, int year);
// A column name that earlier versions stored for the default greeting view,
// the side followed by the year part and the category's name
// ("greetingSent+01年賀状"), made into the identifier of the category of
// priority 0 ("greetingSentCardNY+01"); any other identifier unchanged.
QString repairedDefaultIdentifier(const QString &identifier);

} // namespace KTCMGreetingColumnTemplates
