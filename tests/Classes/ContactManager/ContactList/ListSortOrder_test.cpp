// The canonical sort order of the contact list.
#include "KTCMListSortOrder.h"

#include <gtest/gtest.h>

namespace {

using D = vp::SortDescriptor;

// Writes a descriptor as its key and a sign, such as "lastName+" for ascending, so that one list
// comparison covers keys, directions and order, and a failure prints readably.
QStringList describe(const QList<D> &list)
{
    QStringList out;
    for (const D &d : list)
        out << d.key() + (d.ascending() ? u"+"_qs : u"-"_qs);
    return out;
}

TEST(ListSortOrder, CanonicalForms)
{
    struct Case {
        QList<D> in;
        QStringList out;
    };
    // In the first case the section priority is put in front, the first name's reading moves up
    // behind the last name's and takes its descending direction, and recordNumber comes last. In
    // the last case the first name's reading leads, and both keep their places.
    const QList<Case> cases = {
        {{D(u"lastNamePronunciation"_qs, false), D(u"recordNumber"_qs), D(u"firstNamePronunciation"_qs)},
         {u"sectionPriority+"_qs, u"lastNamePronunciation-"_qs, u"firstNamePronunciation-"_qs, u"recordNumber+"_qs}},
        {{D(u"sectionPriority"_qs), D(u"lastName"_qs)}, {u"sectionPriority+"_qs, u"lastName+"_qs}},
        {{D(u"lastName"_qs), D(u"sectionPriority"_qs)}, {u"sectionPriority+"_qs, u"lastName+"_qs}},
        // A descending priority is not the canonical entry and stays.
        {{D(u"sectionPriority"_qs, false)}, {u"sectionPriority+"_qs, u"sectionPriority-"_qs}},
        {{D(u"firstNamePronunciation"_qs), D(u"lastNamePronunciation"_qs)},
         {u"sectionPriority+"_qs, u"firstNamePronunciation+"_qs, u"lastNamePronunciation+"_qs}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(*KTCMListSortOrder::sortDescriptors(c.in)), c.out) << c.out.join(u' ').toStdString();
    // No descriptors and an empty list stay apart: neither gains a section priority, and the
    // former stays nullopt.
    EXPECT_FALSE(KTCMListSortOrder::sortDescriptors(std::nullopt));
    EXPECT_TRUE(KTCMListSortOrder::sortDescriptors(QList<D> {})->isEmpty());
    EXPECT_EQ(describe(KTCMListSortOrder::withoutSectionPriority({D(u"sectionPriority"_qs), D(u"lastName"_qs, false)})),
              QStringList {u"lastName-"_qs});
}

} // namespace
