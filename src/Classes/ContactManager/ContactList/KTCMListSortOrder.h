// The canonical sort order of the contact list: it always begins with
// "sectionPriority" ascending, so sections keep their order under every sort,
// and a sort by the surname reading sorts by the given-name reading second.
#pragma once

#include "Platform/Store/SortDescriptor.h"

#include <QList>

#include <optional>

namespace KTCMListSortOrder {

// nullopt gives nullopt and an empty list stays empty.
std::optional<QList<vp::SortDescriptor>> sortDescriptors(const std::optional<QList<vp::SortDescriptor>> &descriptors);
QList<vp::SortDescriptor>
insertFirstNamePronunciationSortDescriptionAtSecondIfSortLastNamePronunciation(const QList<vp::SortDescriptor> &d);
// The order the outline shows: the stored order without "sectionPriority".
QList<vp::SortDescriptor> withoutSectionPriority(const QList<vp::SortDescriptor> &descriptors);

} // namespace KTCMListSortOrder
