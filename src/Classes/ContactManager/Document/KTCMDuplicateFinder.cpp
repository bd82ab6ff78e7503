/*
 * Old marks are wiped first, then each contact is filed under one folded key, and last each set of
 * two or more gets a common mark. A contact with a full name is filed by that name alone, and the
 * organization counts only when the name is empty, so no contact is marked from both tables. One
 * with neither stays unmarked.
 */
#include "KTCMDuplicateFinder.h"

#include "ContactXMLItem.h"

#include "Platform/Store/Predicate.h"
#include "Classes/SearchCore/KTCMContactSearchKeys.h"

#include <QHash>

namespace KTCMDuplicateFinder {
namespace {

// Equal keys are what "begins with, ignoring case and diacritics, and has the
// same length" finds among normalised search keys.
QString foldedKey(const QString &searchString)
{
    // The length before folding leads the key, so strings of different length stay apart even when
    // folding makes them equal.
    return QString::number(searchString.size()) + QLatin1Char(':') +
           vp::foldForComparison(searchString, vp::Predicate::CaseInsensitive | vp::Predicate::DiacriticInsensitive);
}

} // namespace

int findDuplicates(const QList<ContactXMLItem *> &contacts)
{
    QHash<QString, QList<ContactXMLItem *>> byName, byOrganization;
    for (ContactXMLItem *c : contacts) {
        KTCMContactSearchKeys::setDuplicateName(c, QString());
        KTCMContactSearchKeys::clearExcludeSpaceNames(c);
    }
    for (ContactXMLItem *c : contacts) {
        if (!KTCMContactSearchKeys::compNameExcludeSpace(c).isEmpty())
            byName[foldedKey(KTCMContactSearchKeys::compNameSearchString(c))] << c;
        else if (!KTCMContactSearchKeys::organizationNameExcludeSpace(c).isEmpty())
            byOrganization[foldedKey(KTCMContactSearchKeys::organizationNameSearchString(c))] << c;
    }
    int marked = 0;
    auto mark = [&](const QHash<QString, QList<ContactXMLItem *>> &sets, bool byFullName) {
        for (const QList<ContactXMLItem *> &set : sets) {
            if (set.size() < 2)
                continue;
            const ContactXMLItem *first = set.first();
            // The members' own names may differ in case or accents, so the first one's is written
            // to the whole set.
            const QString key = byFullName ? KTCMContactSearchKeys::compNameExcludeSpace(first) : KTCMContactSearchKeys::organizationNameExcludeSpace(first);
            for (ContactXMLItem *c : set)
                KTCMContactSearchKeys::setDuplicateName(c, key);
            // Counts contacts, not sets: a set of 3 and a set of 2 give 5.
            marked += int(set.size());
        }
    };
    mark(byName, true);
    mark(byOrganization, false);
    return marked;
}

} // namespace KTCMDuplicateFinder
