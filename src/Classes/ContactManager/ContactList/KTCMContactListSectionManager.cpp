// Section settings per display mode and the numbered sections of the list.
#include "KTCMContactListSectionManager.h"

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
    return viewType <= 0 ? 0u : (viewType >= 3 ? 3u : quint32(viewType));
}

QString KTCMContactListSectionManager::classForSectionSetting(quint32 mode)
{
    switch (mode) {
    case 0: return QStringLiteral("SectionSettingVarno");
    case 1: return QStringLiteral("SectionSettingGreeting");
    case 2: return QStringLiteral("SectionSettingGift");
    case 3: return QStringLiteral("SectionSettingContact");
    default: return {};
    }
}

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
            if (vp::ManagedObject *root = KTCMFetch::fetchFirstWithMoc(m_context, QStringLiteral("ContactXML")))
                setting->setToOne(QStringLiteral("contactXML"), root);
        }
    });
    return setting;
}

qint64 KTCMContactListSectionManager::sectionMode() const
{
    AbstractSectionSetting *s = settingObject();
    return s ? s->groupingValue() : 0;
}

void KTCMContactListSectionManager::setSectionMode(qint64 mode)
{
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
    return {{QStringLiteral("name"), section.name},
            {QStringLiteral("index"), section.index},
            {QStringLiteral("isGroup"), true},
            {QStringLiteral("priority"), section.priority}};
}

namespace {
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
} // namespace

quint64 KTCMContactListSectionManager::contentsMade()
{
    return contentsCounter();
}

quint64 KTCMContactListSectionManager::sectionsWritten()
{
    return writesCounter();
}

KTCMListTree KTCMContactListSectionManager::contentsUsingPredicateInContacts(
    const std::vector<ContactXMLItem *> &contacts, const QList<vp::SortDescriptor> &descriptors, bool organizes) const
{
    auto kind = KTCMDLSectionFactory::sectionWithMode(sectionMode(), organizes);
    ++contentsCounter();
    KTCMListTree root;
    if (kind) {
        root = kind->contentsUsingPredicateInContacts(contacts, descriptors);
    } else {
        root = std::make_unique<KTCMListNode>();
        root->kind = KTCMListNode::Root;
    }
    numberSections(*root);
    return root;
}

void KTCMContactListSectionManager::numberSections(KTCMListNode &root)
{
    qint64 counter = 1;
    for (auto &item : root.children)
        if (item->kind == KTCMListNode::Section)
            item->priority = counter++;
    writeSectionsOfContents(root);
}

void KTCMContactListSectionManager::writeSectionsOfContents(const KTCMListNode &root)
{
    ++writesCounter();
    for (const auto &item : root.children) {
        if (item->kind == KTCMListNode::Section) {
            const QVariantMap info = sectionInfo(*item);
            std::vector<ContactXMLItem *> members;
            item->collectContacts(members);
            for (ContactXMLItem *c : members)
                KTCMContactSection::setSection(c, info);
        } else if (item->kind == KTCMListNode::Contact) {
            KTCMContactSection::setSection(item->contact, {});
        } else {
            std::vector<ContactXMLItem *> members;
            item->collectContacts(members);
            for (ContactXMLItem *c : members)
                KTCMContactSection::setSection(c, {});
        }
    }
}

void KTCMContactListSectionManager::restoreSections(KTCMListNode &root)
{
    ++contentsCounter();
    numberSections(root);
}
