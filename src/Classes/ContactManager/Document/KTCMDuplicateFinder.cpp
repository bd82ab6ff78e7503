#include "KTCMDuplicateFinder.h"

#include "ContactXMLItem.h"

#include "Platform/Store/Predicate.h"

#include <QHash>

namespace KTCMDuplicateFinder {
namespace {

// Equal keys are what "begins with, ignoring case and diacritics, and has the
// same length" finds among normalised search keys.
QString foldedKey(const QString &searchString)
{
    return QString::number(searchString.size()) + QLatin1Char(':') +
           vp::foldForComparison(searchString, vp::Predicate::CaseInsensitive | vp::Predicate::DiacriticInsensitive);
}

} // namespace

int findDuplicates(const QList<ContactXMLItem *> &contacts)
{
    QHash<QString, QList<ContactXMLItem *>> byName, byOrganization;
    for (ContactXMLItem *c : contacts) {
        c->setDuplicateName(QString());
        c->clearExcludeSpaceNames();
    }
    for (ContactXMLItem *c : contacts) {
        if (!c->compNameExcludeSpace().isEmpty())
            byName[foldedKey(c->compNameSearchString())] << c;
        else if (!c->organizationNameExcludeSpace().isEmpty())
            byOrganization[foldedKey(c->organizationNameSearchString())] << c;
    }
    int marked = 0;
    auto mark = [&](const QHash<QString, QList<ContactXMLItem *>> &sets, bool byFullName) {
        for (const QList<ContactXMLItem *> &set : sets) {
            if (set.size() < 2)
                continue;
            const ContactXMLItem *first = set.first();
            const QString key = byFullName ? first->compNameExcludeSpace() : first->organizationNameExcludeSpace();
            for (ContactXMLItem *c : set)
                c->setDuplicateName(key);
            marked += int(set.size());
        }
    };
    mark(byName, true);
    mark(byOrganization, false);
    return marked;
}

} // namespace KTCMDuplicateFinder
