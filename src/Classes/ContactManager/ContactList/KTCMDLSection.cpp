// The section kinds and their contents.
#include "KTCMDLSection.h"

#include "KTCMListSortKeys.h"
#include "KTCMSectioningUtil.h"

#include "ContactXMLItem.h"
#include "KTCMTextUtil.h"
#include "KTLog/KTLogLevel.h"

#include <algorithm>
#include <memory>
#include <utility>

// Builds a contact list's tree of sections for each sectioning mode, and sorts a built tree again.
// The factory picks the class for a mode; its addContentsParts queues parts on a
// KTCMContentsSteps, which take in the contacts, put the items into buckets by filter item, read
// the sort values and make the sections in turn. This struct carries the state from part to part
// and is owned by them together. Parts also hold the section object by pointer and the steps by
// reference, so both must outlive the run.
struct KTCMDLSection::SectionsBuild {
    // The input, read when the parts run.
    std::optional<KTCMSectionFilter> filter;
    // Buckets and keys refer to positions in this vector, so its order must not change once
    // classifying has begun. Plain sections move the items out and leave null pointers behind.
    std::vector<std::unique_ptr<KTCMListNode>> items;
    QList<vp::SortDescriptor> descriptors;
    // False when the items are already grouped by organization, so that sections take them as they
    // stand instead of grouping their contacts again.
    bool groupChildren = true;

    // The items of each filter item, by their position among the items.
    std::vector<std::vector<int>> buckets;
    // The sort values of every item (or, by the organization filter, of
    // every contact as an organization's member), read once for all sections.
    std::optional<KTCMListSortKeys> keys;
    KTCMListSortKeys::Values values;
    // The outer optional tells whether the definition has been read, the inner one holds what was
    // found, so even an absent definition is looked up only once per build.
    std::optional<std::optional<KTCMFilterConf>> organizationFilter;
    KTCMListTree root;
};

namespace {

using Util = KTCMSectioningUtil;

// The distinct-organization filter, which also organizes the contacts of a list.
constexpr qint64 kOrganizationFilterID = 13;

// Surname reading (mode 0).
class KTCMDLPronunciationSection : public KTCMDLSection {
public:
    using KTCMDLSection::KTCMDLSection;
    // filter() falls back on this entry when filterForID has no answer for the filter ID, and
    // takes the preset named by DataSource.
    QVariantMap filterConfDictionary() const override
    {
        return {{u"ID"_qs, 20},
                {u"Name"_qs, u"ふりがなセクション"_qs},
                {u"Source"_qs,
                 QVariantMap {{u"DataSource"_qs,
                               organizesByOrganization() ? u"JapaneseSyllabaryCompany"_qs : u"JapaneseSyllabary"_qs},
                              {u"Type"_qs, u"Preset"_qs}}}};
    }
    qint64 filterID() const override { return 0; }
    qint64 sectionMode() const override { return 0; }
    QString sectionHeaderStringForFilterItem(const QString &name, int, const KTCMSectionFilter &,
                                             const std::function<QString()> &) const override
    {
        // The unset, other and empty items share the heading ＃; a name such as か行 is cut to か.
        if (name == u"未設定"_qs || name == u"その他"_qs || name.isEmpty())
            return u"＃"_qs;
        return name.left(1);
    }
    void addContentsParts(KTCMContentsSteps &steps, std::vector<ContactXMLItem *> contacts,
                          QList<vp::SortDescriptor> descriptors) const override
    {
        if (!organizesByOrganization()) {
            KTCMDLSection::addContentsParts(steps, std::move(contacts), std::move(descriptors));
            return;
        }
        // Organization items file under their reading without company words,
        // loose contacts under their surname reading.
        auto build = std::make_shared<SectionsBuild>();
        // Set before addFilterSectionsParts is called, since that works out the grouping and the
        // child descriptors at once. The organizing step below gets the descriptors as given, not
        // this organization version.
        build->descriptors = Util::sortDescriptorsForOrganization(descriptors);
        build->groupChildren = false;
        steps.then([build, contacts = std::move(contacts), descriptors](const KTCMContentsSteps::TimeUp &) {
            build->items = Util::organizedContacts(contacts, descriptors);
            build->filter = KTCMSectionFilter::syllabaryPreset(u"JapaneseSyllabaryCompany"_qs);
            return true;
        });
        addFilterSectionsParts(steps, build);
    }
};

// Organization name (mode 1): sections by index letter, then name.
class KTCMDLOrganizationNameSection : public KTCMDLSection {
public:
    using KTCMDLSection::KTCMDLSection;
    // The reading goes in front because the index letter and the order by name are both taken from
    // the start of this string: reading ヤマダ and name 山田商店 give "ヤマダ 山田商店", filed by ヤ. The blank
    // item does not ask for a reading.
    QString sectionHeaderStringForFilterItem(const QString &name, int item, const KTCMSectionFilter &filter,
                                             const std::function<QString()> &organizationReading) const override
    {
        if (item == filter.blankItem)
            return name;
        const QString reading = organizationReading();
        return reading.isEmpty() ? name : reading + u' ' + name;
    }
    void addContentsParts(KTCMContentsSteps &steps, std::vector<ContactXMLItem *> contacts,
                          QList<vp::SortDescriptor> descriptors) const override
    {
        KTCMDLSection::addContentsParts(steps, std::move(contacts), std::move(descriptors));
        // Queued behind the base parts, so the tree is in place by the time this runs; without a
        // filter it is an empty root.
        steps.then([&steps](const KTCMContentsSteps::TimeUp &) {
            sortSections(*steps.tree);
            return true;
        });
    }

private:
    static void sortSections(KTCMListNode &root)
    {
        auto &sections = root.children;
        std::unique_ptr<KTCMListNode> last;
        // Only the last section is looked at: if it is under ＃ it sits out the sort and goes back
        // to the end, whatever position its letter has.
        if (!sections.empty() && sections.back()->index == u"＃"_qs) {
            last = std::move(sections.back());
            sections.pop_back();
        }
        std::stable_sort(sections.begin(), sections.end(), [](const auto &a, const auto &b) {
            const int pa = Util::indexLetterPosition(a->index);
            const int pb = Util::indexLetterPosition(b->index);
            if (pa != pb)
                return pa < pb;
            return KTCMTextUtil::localizedStandardSpaceSweepingCompare(a->name, b->name) < 0;
        });
        if (last)
            sections.push_back(std::move(last));
        root.renumberChildren();
    }
};

// No sections (mode 6).
class KTCMDLNoSection : public KTCMDLSection {
public:
    using KTCMDLSection::KTCMDLSection;
    qint64 filterID() const override { return Util::NotFound; }
    qint64 sectionMode() const override { return Util::NotFound; }
    void addContentsParts(KTCMContentsSteps &steps, std::vector<ContactXMLItem *> contacts,
                          QList<vp::SortDescriptor> descriptors) const override
    {
        steps.then([this, &steps, contacts = std::move(contacts), descriptors](const KTCMContentsSteps::TimeUp &) {
            auto root = std::make_unique<KTCMListNode>();
            root->kind = KTCMListNode::Root;
            for (auto &n : Util::contentsWithoutSectionForOrganizes(organizesByOrganization(), contacts, descriptors))
                root->append(std::move(n));
            steps.tree = std::move(root);
            return true;
        });
    }
    // No section nodes hold their place here, so the root's own children are sorted, unlike in the
    // base class. Members of an organization then follow the child descriptors rather than the
    // organization ones.
    void sortContents(KTCMListNode &root, const QList<vp::SortDescriptor> &descriptors) const override
    {
        Util::sortNodes(root.children,
                        organizesByOrganization() ? Util::sortDescriptorsForOrganization(descriptors) : descriptors);
        root.renumberChildren();
        if (organizesByOrganization()) {
            const auto child = Util::sortDescriptorsForChildContacts(descriptors);
            for (auto &n : root.children) {
                if (n->kind == KTCMListNode::Organization) {
                    Util::sortNodes(n->children, child);
                    n->renumberChildren();
                }
            }
        }
    }
};

} // namespace

// Modes 1 to 5 map to filters 13 to 17. Mode 1 gets kOrganizationFilterID, which makes
// addFilterSectionsParts treat each section as one organization when the list organizes. Modes 0
// and 6 answer in their own classes.
qint64 KTCMDLSection::filterID() const
{
    switch (m_mode) {
    case 1: return 13;
    case 2: return 14;
    case 3: return 15;
    case 4: return 16;
    case 5: return 17;
    default: return KTCMSectioningUtil::NotFound;
    }
}

qint64 KTCMDLSection::sectionMode() const
{
    return (m_mode >= 1 && m_mode <= 5) ? m_mode : KTCMSectioningUtil::NotFound;
}

QString KTCMDLSection::sectionHeaderStringForFilterItem(const QString &name, int, const KTCMSectionFilter &,
                                                        const std::function<QString()> &) const
{
    return name;
}

// Tries the filter for the ID and these contacts first, then the syllabary preset named in the
// configuration. Callers must handle nullopt, which means a list without sections.
std::optional<KTCMSectionFilter> KTCMDLSection::filter(const std::vector<ContactXMLItem *> &contacts) const
{
    const qint64 id = filterID();
    if (id == KTCMSectioningUtil::NotFound)
        return std::nullopt;
    if (auto f = KTCMSectionFilter::filterForID(id, contacts))
        return f;
    const QVariantMap conf = filterConfDictionary();
    const QVariantMap source = conf.value(u"Source"_qs).toMap();
    if (source.value(u"Type"_qs).toString() == QLatin1String("Preset")) {
        if (auto f = KTCMSectionFilter::syllabaryPreset(source.value(u"DataSource"_qs).toString()))
            return f;
    }
    // The section filters are built in; a kind without one is a programming
    // error, shown as a list without sections rather than a crash.
    KTLogError(QStringLiteral("no section filter for mode %1").arg(m_mode));
    return std::nullopt;
}

// Queues three parts: fill the buckets, read the sort values, make the sections. The items and the
// filter may still be empty at this call, as they are read when the parts run; groupChildren and
// descriptors are read right here and must be set before.
void KTCMDLSection::addFilterSectionsParts(KTCMContentsSteps &steps, std::shared_ptr<SectionsBuild> build) const
{
    using TimeUp = KTCMContentsSteps::TimeUp;
    // A kind without a filter has no sections.
    steps.then([build, &steps, next = size_t(0)](const TimeUp &timeUp) mutable {
        // The later parts meet the same missing filter and finish at once, so this empty root
        // stays the result.
        if (!build->filter) {
            steps.tree = std::make_unique<KTCMListNode>();
            steps.tree->kind = KTCMListNode::Root;
            return true;
        }
        // A turn runs up to 256 items before it looks at the time, so next is 0 on the first turn
        // only and the buckets are sized once. With 600 items and the time up at every look, the
        // turns take 256, 256 and 88.
        if (next == 0)
            build->buckets.resize(size_t(build->filter->itemNames.size()));
        return KTCMContentsSteps::inRuns(next, build->items.size(), timeUp, [&](size_t p) {
            const int b = build->filter->classify(*build->items[p]);
            // An item classified outside the filter's items falls in no bucket and so does not
            // appear in the list.
            if (b >= 0 && b < int(build->buckets.size()))
                build->buckets[size_t(b)].push_back(int(p));
        });
    });
    // Three cases follow. Mode 1 with organizations groups by the section filter itself
    // (byOrganization); modes 2 to 5 with organizations group inside each section; the rest, mode
    // 0 with organizations included, take their items as they are (plainSections).
    const bool byOrganization =
        build->groupChildren && organizesByOrganization() && filterID() == kOrganizationFilterID;
    const bool plainSections = !(build->groupChildren && organizesByOrganization());
    const QList<vp::SortDescriptor> childDescriptors =
        KTCMSectioningUtil::sortDescriptorsForChildContacts(build->descriptors);
    // The sort values.
    steps.then([build, byOrganization, plainSections, childDescriptors, next = size_t(0)](const TimeUp &timeUp) mutable {
        if (!build->filter)
            return true;
        // Set up on the first turn; once keys is set, later turns go straight on reading.
        // Returning without keys leaves any sorting to the sections part, and plain sections
        // without descriptors keep the items' order.
        if (!build->keys) {
            const auto &items = build->items;
            if (plainSections && !build->descriptors.isEmpty()) {
                std::vector<const KTCMListNode *> nodes;
                nodes.reserve(items.size());
                for (const auto &n : items)
                    nodes.push_back(n.get());
                build->values = KTCMListSortKeys::itemValues(std::move(nodes), build->descriptors);
                build->keys.emplace(items.size(), build->descriptors);
            } else if (byOrganization && !childDescriptors.isEmpty()) {
                std::vector<ContactXMLItem *> contacts(items.size(), nullptr);
                for (size_t p = 0; p < items.size(); ++p)
                    contacts[p] = items[p]->contact;
                // The keys need a contact for every item; with one missing, organizationItem is
                // given the child descriptors instead of an empty list.
                if (!std::all_of(contacts.begin(), contacts.end(), [](ContactXMLItem *c) { return c; }))
                    return true;
                build->values = KTCMListSortKeys::contactValues(std::move(contacts), childDescriptors);
                build->keys.emplace(items.size(), childDescriptors);
            } else {
                return true;
            }
        }
        if (!KTCMContentsSteps::inRuns(next, build->items.size(), timeUp,
                                       [&](size_t p) { build->keys->read(p, build->values); }))
            return false;
        // By now every item has been read, so the source values can go and the ranks be worked out
        // for the sections part to sort by.
        build->values = {};
        build->keys->rank();
        return true;
    });
    // The sections, one filter item at a time.
    steps.then([this, build, byOrganization, plainSections, childDescriptors, &steps,
                next = size_t(0)](const TimeUp &timeUp) mutable {
        if (!build->filter)
            return true;
        const KTCMSectionFilter &filter = *build->filter;
        // Kept aside until every section is made, so that steps.tree does not hold a half-built
        // list between turns.
        if (!build->root) {
            build->root = std::make_unique<KTCMListNode>();
            build->root->kind = KTCMListNode::Root;
        }
        const auto &keys = build->keys;
        auto &items = build->items;
        const bool done = KTCMContentsSteps::inRuns(next, size_t(filter.itemNames.size()), timeUp, [&](size_t b) {
            const int i = int(b);
            auto &bucket = build->buckets[b];
            if (bucket.empty())
                return;
            // By the organization filter the blank section's contacts are
            // sorted as list items below.
            const bool sortsMembers = keys && (plainSections || i != filter.blankItem);
            if (sortsMembers)
                keys->sort(bucket);
            std::vector<ContactXMLItem *> matched;
            matched.reserve(bucket.size());
            // An organization item stands for its members here: matched is the flat list of
            // contacts that the reading and the grouping work on.
            for (int p : bucket) {
                const KTCMListNode &n = *items[size_t(p)];
                if (n.kind == KTCMListNode::Contact)
                    matched.push_back(n.contact);
                else
                    n.collectContacts(matched);
            }
            auto section = std::make_unique<KTCMListNode>();
            section->kind = KTCMListNode::Section;
            std::optional<QString> reading;
            // The reading is worked out at most once, and only if the heading asks for it;
            // organizationItem then gets the same value. This must come before matched is moved
            // away below.
            section->name = sectionHeaderStringForFilterItem(filter.itemNames[i], i, filter, [&] {
                if (!reading)
                    reading = KTCMSectioningUtil::organizationPronunciationWithContacts(matched);
                return *reading;
            });
            if (byOrganization) {
                // Sections by the organization filter itself: a section's
                // contacts are one organization (the blank section's stand
                // alone), as that filter over them would group them.
                std::vector<std::unique_ptr<KTCMListNode>> grouped;
                if (i == filter.blankItem) {
                    for (ContactXMLItem *c : matched)
                        grouped.push_back(KTCMListNode::makeContact(c));
                } else {
                    // The members come sorted from the keys when they were read.
                    grouped.push_back(KTCMSectioningUtil::organizationItem(
                        filter.itemNames[i], std::move(matched),
                        sortsMembers ? QList<vp::SortDescriptor>() : childDescriptors, std::move(reading)));
                }
                // Changes the order only in the blank section, where contacts stand alone; in the
                // others grouped holds a single organization.
                KTCMSectioningUtil::sortNodes(grouped,
                                              KTCMSectioningUtil::sortDescriptorsForOrganization(build->descriptors));
                for (auto &n : grouped)
                    section->append(std::move(n));
            } else if (!plainSections) {
                // One section per organization in the largest books: the
                // organization filter's definition is read once, not per section.
                if (!build->organizationFilter)
                    build->organizationFilter = KTCMSectioningUtil::organizationFilterConf();
                for (auto &n : KTCMSectioningUtil::organizedContacts(matched, build->descriptors,
                                                                     *build->organizationFilter))
                    section->append(std::move(n));
            } else {
                // Sorted above: stably from the items' order, as a sort of the
                // section's items alone orders them.
                for (int p : bucket)
                    section->append(std::move(items[size_t(p)]));
            }
            section->index = indexBarItemStringForGroup(*section);
            build->root->append(std::move(section));
        });
        if (done)
            steps.tree = std::move(build->root);
        return done;
    });
}

void KTCMDLSection::addContentsParts(KTCMContentsSteps &steps, std::vector<ContactXMLItem *> contacts,
                                     QList<vp::SortDescriptor> descriptors) const
{
    auto build = std::make_shared<SectionsBuild>();
    build->descriptors = std::move(descriptors);
    auto input = std::make_shared<std::vector<ContactXMLItem *>>(std::move(contacts));
    // The filter reads the contacts' values once; the rows follow in runs.
    steps.then([this, build, input, begun = false, next = size_t(0)](const KTCMContentsSteps::TimeUp &timeUp) mutable {
        if (!std::exchange(begun, true)) {
            build->filter = filter(*input);
            // No rows are made without a filter; the parts queued below then leave an empty root.
            if (!build->filter)
                return true;
            build->items.reserve(input->size());
        }
        return KTCMContentsSteps::inRuns(next, input->size(), timeUp, [&](size_t i) {
            build->items.push_back(KTCMListNode::makeContact((*input)[i]));
        });
    });
    addFilterSectionsParts(steps, build);
}

// Runs the same parts as the stepwise build, all in one call. The local steps object may be
// captured by them because finish() returns only after the last part is done.
KTCMListTree KTCMDLSection::contentsUsingPredicateInContacts(const std::vector<ContactXMLItem *> &contacts,
                                                            const QList<vp::SortDescriptor> &descriptors) const
{
    KTCMContentsSteps steps;
    addContentsParts(steps, contacts, descriptors);
    return steps.finish();
}

void KTCMDLSection::sortContents(KTCMListNode &root, const QList<vp::SortDescriptor> &descriptors) const
{
    sortContentsRecursively(root, organizesByOrganization()
                                      ? KTCMSectioningUtil::sortDescriptorsForOrganization(descriptors)
                                      : descriptors);
}

// The given node's own children keep their places, so the sections under the root stay in order;
// what lies inside each is sorted, innermost first. The same descriptors serve every level.
void KTCMDLSection::sortContentsRecursively(KTCMListNode &node, const QList<vp::SortDescriptor> &descriptors) const
{
    for (auto &child : node.children) {
        if (child->kind == KTCMListNode::Section || child->kind == KTCMListNode::Organization) {
            sortContentsRecursively(*child, descriptors);
            KTCMSectioningUtil::sortNodes(child->children, descriptors);
            child->renumberChildren();
        }
    }
}

QString KTCMDLSection::indexBarItemStringForGroup(const KTCMListNode &section) const
{
    if (section.name == u"＃"_qs)
        return u"＃"_qs;
    return KTCMSectioningUtil::indexLetterForString(section.name.left(1));
}

const QStringList &KTCMDLSection::indexBarItemCharsArray()
{
    return KTCMSectioningUtil::indexBarItemCharsArray();
}

// An unknown mode answers null, so the caller must check before use.
std::unique_ptr<KTCMDLSection> KTCMDLSectionFactory::sectionWithMode(qint64 mode, bool organizes)
{
    switch (mode) {
    case 0: return std::make_unique<KTCMDLPronunciationSection>(mode, organizes);
    case 1: return std::make_unique<KTCMDLOrganizationNameSection>(mode, organizes);
    case 2:
    case 3:
    case 4:
    case 5: return std::make_unique<KTCMDLSection>(mode, organizes);
    case 6: return std::make_unique<KTCMDLNoSection>(mode, organizes);
    default: return nullptr;
    }
}
