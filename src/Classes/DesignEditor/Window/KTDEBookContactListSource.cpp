// A book's groups and contacts without its window.
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/SortDescriptor.h"

#include <QFileInfo>
#include <QSet>

// Takes a share of the context, so the context lives at least as long as this source. The undo
// manager may belong to either side, which the two checks in the constructor and destructor sort
// out.
KTDEBookContactListSource::KTDEBookContactListSource(std::shared_ptr<vp::ManagedObjectContext> context,
                                                     QString displayName, QObject *parent)
    : KTDEContactListSource(parent), m_context(std::move(context)), m_displayName(std::move(displayName))
{
    // A context that already has an undo manager keeps it. Otherwise the source makes one and owns
    // it, because the context is only handed a raw pointer.
    if (m_context && !m_context->undoManager()) {
        m_ownUndoManager = std::make_unique<vp::UndoManager>();
        m_context->setUndoManager(m_ownUndoManager.get());
    }
}

KTDEBookContactListSource::~KTDEBookContactListSource()
{
    // The shared context may outlive this source, so the pointer is withdrawn before
    // m_ownUndoManager is freed. A different manager installed in the meantime fails the
    // comparison and stays in place.
    if (m_context && m_ownUndoManager && m_context->undoManager() == m_ownUndoManager.get())
        m_context->setUndoManager(nullptr);
}

std::unique_ptr<KTDEBookContactListSource> KTDEBookContactListSource::open(const QString &path, vp::Error *error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileNoSuchFileError,
                               QStringLiteral("The address book %1 does not exist or cannot be read.").arg(path),
                               {{QString::fromLatin1(vp::FilePathErrorKey), path}});
        return nullptr;
    }
    KTCMContactListMigrationManager manager(path);
    // Every card that names its addressee prints the joint names beside the
    // name: they are read with the contacts, the rest of the deferred rows
    // only by a card that prints them.
    QStringList deferred = KTCMContactListMigrationManager::deferredEntities();
    deferred.removeAll(QStringLiteral("JointNameItem"));
    // Has to be set before migrate(), which does the reading.
    manager.setDeferredEntities(deferred);
    int status = 0;
    std::shared_ptr<vp::ManagedObjectContext> context = manager.migrate(&status);
    if (!context) {
        // With the store's own reason where it gave one (a damaged row).
        QString reason = KTMigrationManager::messageForStatus(status);
        if (!manager.lastError().isNull())
            reason += QLatin1Char(' ') + manager.lastError().localizedDescription();
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError,
                               QStringLiteral("住所録“%1”を開けません: %2").arg(path, reason),
                               {{QString::fromLatin1(vp::FilePathErrorKey), path}});
        return nullptr;
    }
    // completeBaseName() cuts only the last extension, so "family.2.vrb" is shown as "family.2".
    // The path itself is not kept, and filePath() answers the base class's empty string.
    return std::make_unique<KTDEBookContactListSource>(std::move(context), info.completeBaseName());
}

bool KTDEBookContactListSource::deferredRowsAreWhole(vp::Error *error) const
{
    // Rows still pending were never needed; once read, or tried, the context
    // answers with the outcome of that one read without reading again.
    return !m_context || m_context->hasDeferredObjects() || m_context->loadDeferredObjects(error);
}

vp::UndoManager *KTDEBookContactListSource::undoManager() const
{
    return m_context ? m_context->undoManager() : nullptr;
}

QList<GroupInfItem *> KTDEBookContactListSource::groups() const
{
    if (!m_context)
        return {};
    // A failed fetch gives an empty list, the same answer as for a book without groups.
    return KTCMFetch::fetchAll<GroupInfItem>(m_context.get(), 0, QStringLiteral("groupID")).value_or(QList<GroupInfItem *>());
}

GroupInfItem *KTDEBookContactListSource::selectedGroup() const
{
    // The group is looked up by id on each call, so no group pointer is held that a deletion could
    // leave dangling. The isValid() test matters because an invalid id converts to 0 and would
    // pass for the all-contacts id.
    for (GroupInfItem *g : groups())
        if (g->groupID().isValid() && g->groupID().toLongLong() == m_selectedGroupID)
            return g;
    return nullptr;
}

GroupInfItem *KTDEBookContactListSource::groupNamed(const QString &name) const
{
    for (GroupInfItem *g : groups())
        if (g->groupName() == name)
            return g;
    return nullptr;
}

// Has to name the same types and divisions as the branches of arrangedContacts(); a kind added to
// one belongs in the other too.
bool KTDEBookContactListSource::listsMembersOf(const GroupInfItem &group)
{
    const int type = int(group.groupTypeIDValue());
    const int division = group.systemDivision();
    return type == GroupInfItem::Tag || type == GroupInfItem::Folder ||
           (type == GroupInfItem::System && (division == 0 || division == 1));
}

void KTDEBookContactListSource::selectGroupID(const QVariant &groupID)
{
    qint64 id = groupID.isValid() ? groupID.toLongLong() : 0;
    // The id is stored first because selectedGroup() compares against m_selectedGroupID. If no
    // group answers to it, say 42 in a book without a group 42, the selection falls back to 0.
    m_selectedGroupID = id;
    if (!selectedGroup())
        m_selectedGroupID = 0;
    // The indexes point into the former group's list and mean nothing in the new one. They are
    // cleared before the signals, so a listener that reads the selection does not get old
    // positions.
    m_selection.clear();
    emit groupSelectionChanged();
    emit contactsChanged();
}

// Fetched and sorted anew on each call. The indexes in m_selection count positions in this result,
// so a change of members or sort order can make them point at other contacts.
QList<ContactXMLItem *> KTDEBookContactListSource::arrangedContacts() const
{
    if (!m_context)
        return {};
    GroupInfItem *group = selectedGroup();
    QList<vp::ManagedObject *> contacts;
    const int type = group ? int(group->groupTypeIDValue()) : 0;
    const int division = group ? group->systemDivision() : 0;
    if (type == GroupInfItem::Tag || type == GroupInfItem::Folder) {
        // Two membership rows may join the same contact to the group; it is listed once. Rows A,
        // B, A for the selected group give A, B.
        QSet<vp::ManagedObject *> seen;
        for (vp::ManagedObject *m : m_context->fetch(GroupAndListItem::entityName())) {
            auto *member = dynamic_cast<GroupAndListItem *>(m);
            if (!member || member->groupID().toLongLong() != m_selectedGroupID)
                continue;
            vp::ManagedObject *c = member->toOne(QStringLiteral("contactXMLItem"));
            // A membership row may have lost its contact, or the contact may be deleted but still
            // reachable; both are passed over.
            if (c && !c->isDeleted() && !seen.contains(c)) {
                seen.insert(c);
                contacts.append(c);
            }
        }
    } else if (type == GroupInfItem::System && (division == 0 || division == 1)) {
        contacts = m_context->fetch(ContactXMLItem::entityName());
        // Division 0 keeps every contact. Division 1 drops those with at least one membership row,
        // which leaves the ones in no group.
        if (division == 1)
            contacts.removeIf([](vp::ManagedObject *c) { return c->countOfMany(QStringLiteral("groupAndListItems")) > 0; });
    }
    // No group, no descriptors and an empty descriptor list all end in the default order.
    const auto sort = group ? group->sortDescriptors() : std::nullopt;
    vp::sortObjects(contacts, sort && !sort->isEmpty() ? *sort : GroupInfItem::defaultSortDescriptors());
    QList<ContactXMLItem *> out;
    out.reserve(contacts.size());
    for (vp::ManagedObject *c : contacts)
        if (auto *k = dynamic_cast<ContactXMLItem *>(c))
            out.append(k);
    return out;
}

void KTDEBookContactListSource::setSelectionIndexes(const QList<int> &indexes)
{
    // Stored as given, without a check against the current list;
    // KTDEContactListAccessor::selectedObjects() skips indexes that fall outside it.
    m_selection = indexes;
    emit selectionChanged();
}
