// The canonical sort order of the contact list.
#include "KTCMListSortOrder.h"

namespace KTCMListSortOrder {

// Builds new descriptor lists from the given ones, which stay untouched. sortDescriptors() first
// applies the name rule and then puts the section priority in front; withoutSectionPriority()
// takes that key out again but leaves the added given-name reading in place.
QList<vp::SortDescriptor>
insertFirstNamePronunciationSortDescriptionAtSecondIfSortLastNamePronunciation(const QList<vp::SortDescriptor> &d)
{
    if (d.isEmpty() || d.first().key() != QLatin1String("lastNamePronunciation"))
        return d;
    QList<vp::SortDescriptor> out {d.first(),
                                   vp::SortDescriptor(QStringLiteral("firstNamePronunciation"), d.first().ascending())};
    for (qsizetype i = 1; i < d.size(); ++i) {
        // Both name keys are skipped because they already lead the list: surname descending, "x",
        // given name ascending becomes surname descending, given name descending, "x".
        if (d[i].key() != QLatin1String("lastNamePronunciation") && d[i].key() != QLatin1String("firstNamePronunciation"))
            out << d[i];
    }
    return out;
}

std::optional<QList<vp::SortDescriptor>> sortDescriptors(const std::optional<QList<vp::SortDescriptor>> &descriptors)
{
    if (!descriptors || descriptors->isEmpty())
        return descriptors;
    const vp::SortDescriptor priority(QStringLiteral("sectionPriority"), true);
    QList<vp::SortDescriptor> out {priority};
    for (const vp::SortDescriptor &d : insertFirstNamePronunciationSortDescriptionAtSecondIfSortLastNamePronunciation(*descriptors)) {
        // Dropping the equal descriptor keeps it from appearing twice, so a list that has already
        // been through here comes out the same.
        if (!(d == priority))
            out << d;
    }
    return out;
}

QList<vp::SortDescriptor> withoutSectionPriority(const QList<vp::SortDescriptor> &descriptors)
{
    QList<vp::SortDescriptor> out;
    for (const vp::SortDescriptor &d : descriptors) {
        if (d.key() != QLatin1String("sectionPriority"))
            out << d;
    }
    return out;
}

} // namespace KTCMListSortOrder
