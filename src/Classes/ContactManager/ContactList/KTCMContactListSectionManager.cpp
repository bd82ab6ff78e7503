// Section settings per display mode and the numbered sections of the list.
#include "KTCMContactListSectionManager.h"

#include "KTCMContentsSteps.h"
#include "KTCMDLSection.h"
#include "KTCMWithoutUndo.h"

#include "AbstractSectionSetting.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "KTCMContactSection.h"

quint32 KTCMContactListSectionManager::displayModeForViewType(int viewType)
{
    // Clamps to the four modes that classForSectionSetting knows: -1 gives 0, 2 stays 2 and 7
    // gives 3.
    return viewType <= 0 ? 0u : (viewType >= 3 ? 3u : quint32(viewType));
}

QString KTCMContactListSectionManager::classForSectionSetting(quint32 mode)
{
    switch (mode) {
    case 0: return QStringLiteral("SectionSettingVarno");
    case 1: return QStringLiteral("SectionSettingGreeting");
    case 2: return QStringLiteral("SectionSettingGift");
    case 3: return QStringLiteral("SectionSettingContact");
    // A mode above 3 has no entity; settingObjectWithDisplayMode takes the empty name as its sign
    // to return null.
    default: return {};
    }
}

// Fetches the mode's setting and inserts one if there is none, so even a plain read such as
// sectionMode can add an object to the context. The result is null without a context, for an
// unknown mode, or when the new object is not an AbstractSectionSetting, so callers have to check
// it.
AbstractSectionSetting *KTCMContactListSectionManager::settingObjectWithDisplayMode(quint32 mode) const
{
    const QString entity = classForSectionSetting(mode);
    if (!m_context || entity.isEmpty())
        return nullptr;
    auto *setting = dynamic_cast<AbstractSectionSetting *>(KTCMFetch::fetchFirstWithMoc(m_context, entity));
    if (setting)
        return setting;
    // Made on first use, never as an undoable change.
    KTCMPerformWithoutUndo(m_context, [&] {
        setting = dynamic_cast<AbstractSectionSetting *>(m_context->insertNewObject(entity));
        if (setting) {
            // With no ContactXML object in the store yet, the new setting stays without this link.
            if (vp::ManagedObject *root = KTCMFetch::fetchFirstWithMoc(m_context, QStringLiteral("ContactXML")))
                setting->setToOne(QStringLiteral("contactXML"), root);
        }
    });
    return setting;
}

qint64 KTCMContactListSectionManager::sectionMode() const
{
    AbstractSectionSetting *s = settingObject();
    // Without a setting the mode reads as 0, for which needIndexView answers true.
    return s ? s->groupingValue() : 0;
}

void KTCMContactListSectionManager::setSectionMode(qint64 mode)
{
    // Without a setting the new mode is dropped silently, and sectionMode goes on returning 0.
    if (AbstractSectionSetting *s = settingObject())
        s->setValueForKey(qint64(mode), QStringLiteral("grouping"));
}

bool KTCMContactListSectionManager::organizesByOrganization() const
{
    AbstractSectionSetting *s = settingObject();
    return s && s->groupByOfficeNameValue();
}

void KTCMContactListSectionManager::setOrganizesByOrganization(bool organizes)
{
    if (AbstractSectionSetting *s = settingObject())
        s->setValueForKey(organizes, QStringLiteral("groupByOfficeName"));
}

bool KTCMContactListSectionManager::needIndexView() const
{
    const qint64 m = sectionMode();
    return m == 0 || m == 1;
}

QVariantMap KTCMContactListSectionManager::sectionInfo(const KTCMListNode &section)
{
    // Copies the values as they are now. A section renumbered later needs its contacts written
    // again, or they keep the old priority.
    return {{QStringLiteral("name"), section.name},
            {QStringLiteral("index"), section.index},
            {QStringLiteral("isGroup"), true},
            {QStringLiteral("priority"), section.priority}};
}

namespace {
// Function statics, so every section manager in the process counts on the same number.
quint64 &contentsCounter()
{
    static quint64 made = 0;
    return made;
}
quint64 &writesCounter()
{
    static quint64 written = 0;
    return written;
}
void numberPriorities(KTCMListNode &root)
{
    // Numbers start at 1 and count sections only: section, loose contact, section gives 1 and 2.
    qint64 counter = 1;
    for (auto &item : root.children)
        if (item->kind == KTCMListNode::Section)
            item->priority = counter++;
}

// What the contacts of contents learn: a section's members its section, the
// rest no section.
struct SectionWrites {
    // Entry 0 is the empty map that stands for no section. Members refer to their map by position,
    // so the contacts of one section share a single entry.
    std::vector<QVariantMap> infos {QVariantMap()};
    std::vector<std::pair<ContactXMLItem *, size_t>> members;
    void write(size_t i) const { KTCMContactSection::setSection(members[i].first, infos[members[i].second]); }
};

// Reads the sections' priorities, so these must be numbered first. Section A with contacts x and
// y, followed by a loose contact z, gives the maps {empty, A} and the members (x, 1), (y, 1), (z,
// 0).
SectionWrites sectionWritesOf(const KTCMListNode &root)
{
    SectionWrites writes;
    for (const auto &item : root.children) {
        size_t info = 0;
        if (item->kind == KTCMListNode::Section) {
            info = writes.infos.size();
            writes.infos.push_back(KTCMContactListSectionManager::sectionInfo(*item));
        }
        if (item->kind == KTCMListNode::Contact) {
            writes.members.emplace_back(item->contact, info);
            continue;
        }
        std::vector<ContactXMLItem *> members;
        item->collectContacts(members);
        for (ContactXMLItem *c : members)
            writes.members.emplace_back(c, info);
    }
    return writes;
}

} // namespace

quint64 KTCMContactListSectionManager::contentsMade()
{
    // Goes up when contents are begun or restored, not when their steps finish.
    return contentsCounter();
}

quint64 KTCMContactListSectionManager::sectionsWritten()
{
    // Goes up once per pass over a tree, before its first contact is written. A caller that kept
    // an earlier value can tell from a difference that sections were written since.
    return writesCounter();
}

KTCMListTree KTCMContactListSectionManager::contentsUsingPredicateInContacts(
    const std::vector<ContactXMLItem *> &contacts, const QList<vp::SortDescriptor> &descriptors, bool organizes) const
{
    return contentsInParts(contacts, descriptors, organizes)->finish();
}

std::unique_ptr<KTCMContentsSteps> KTCMContactListSectionManager::contentsInParts(
    std::vector<ContactXMLItem *> contacts, QList<vp::SortDescriptor> descriptors, bool organizes) const
{
    using TimeUp = KTCMContentsSteps::TimeUp;
    auto steps = std::make_unique<KTCMContentsSteps>();
    // Mode and organizes are read here once; a setting changed while the steps run does not affect
    // them.
    std::shared_ptr<const KTCMDLSection> kind = KTCMDLSectionFactory::sectionWithMode(sectionMode(), organizes);
    ++contentsCounter();
    if (kind) {
        // The parts run after this function has returned, so the steps hold on to the section kind
        // they work with.
        steps->keep(kind);
        kind->addContentsParts(*steps, std::move(contacts), std::move(descriptors));
    } else {
        // Without a section kind the tree is a bare root, because the numbering part dereferences
        // the tree unconditionally.
        steps->then([s = steps.get()](const TimeUp &) {
            s->tree = std::make_unique<KTCMListNode>();
            s->tree->kind = KTCMListNode::Root;
            return true;
        });
    }
    // Has to come last, as it numbers the finished tree.
    addNumberingPart(*steps);
    return steps;
}

std::unique_ptr<KTCMContentsSteps> KTCMContactListSectionManager::restoreInParts(KTCMListTree rows)
{
    auto steps = std::make_unique<KTCMContentsSteps>();
    steps->tree = std::move(rows);
    // Restored rows count as new contents too, though only their numbering and the contacts'
    // sections are redone.
    ++contentsCounter();
    addNumberingPart(*steps);
    return steps;
}

void KTCMContactListSectionManager::addNumberingPart(KTCMContentsSteps &steps)
{
    // Sections get their "priority" and every contact the section it is
    // shown in, a run of contacts at a time.
    steps.then([s = &steps, writes = std::shared_ptr<SectionWrites>(), next = size_t(0)](
                   const KTCMContentsSteps::TimeUp &timeUp) mutable {
        // The empty pointer marks the first call, which numbers the sections and collects all the
        // writes in one go. Later calls resume at next, so the tree's contacts must stay alive
        // until the last run.
        if (!writes) {
            numberPriorities(*s->tree);
            ++writesCounter();
            writes = std::make_shared<SectionWrites>(sectionWritesOf(*s->tree));
        }
        return KTCMContentsSteps::inRuns(next, writes->members.size(), timeUp, [&](size_t i) { writes->write(i); });
    });
}

void KTCMContactListSectionManager::numberSections(KTCMListNode &root)
{
    // Priorities go first, since the maps written to the contacts copy them.
    numberPriorities(root);
    writeSectionsOfContents(root);
}

void KTCMContactListSectionManager::writeSectionsOfContents(const KTCMListNode &root)
{
    // Leaves the priorities as the nodes carry them; numberSections is the variant that renumbers.
    ++writesCounter();
    const SectionWrites writes = sectionWritesOf(root);
    for (size_t i = 0; i < writes.members.size(); ++i)
        writes.write(i);
}

void KTCMContactListSectionManager::restoreSections(KTCMListNode &root)
{
    // Does the work of restoreInParts in a single call, on a tree the caller keeps.
    ++contentsCounter();
    numberSections(root);
}
