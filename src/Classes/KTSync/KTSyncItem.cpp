// The sync item: its set-up and the build of its decisions and confirmation
// rows (see KTSyncItem.h).
#include "KTSyncItem.h"
#include "KTSyncItemConfirmation.h"
#include "KTSyncItemDecisions.h"
#include "KTSyncItemFieldWriters.h"
#include "KTSyncItemJointNameSync.h"
#include "KTSyncItemSlotSync.h"
#include "KTSyncItemSupport.h"

#include "Accessors/ContactXMLItem.h"
#include "Platform/Contacts/ContactsLabels.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/Image.h"

#include <QTimeZone>

using namespace vp::contacts;

namespace {

using KTSyncItemSupport::orEmpty;
using KTSyncItemSupport::t;

} // namespace

// The helpers receive a reference to an item still under construction. The header declares the
// state fields before the helpers, so those fields are already initialized by then.
KTSyncItem::KTSyncItem()
    : m_syncResult(std::make_shared<KTSyncResult>()), m_decisions(std::make_unique<KTSyncItemDecisions>(*this)),
      m_fieldWriters(std::make_unique<KTSyncItemFieldWriters>(*this)),
      m_slotSync(std::make_unique<KTSyncItemSlotSync>(*this)),
      m_jointNameSync(std::make_unique<KTSyncItemJointNameSync>(*this)),
      m_confirmation(std::make_unique<KTSyncItemConfirmation>(*this))
{
}

// Defined here because unique_ptr needs the complete helper types to delete them.
KTSyncItem::~KTSyncItem() = default;

// Leaves m_built as it is: after a build, new sides keep the earlier decisions until
// buildSyncListForDataSource() runs again.
void KTSyncItem::setItemAbperson(ContactXMLItem *contact, std::optional<Person> person)
{
    m_contact = contact;
    m_person = std::move(person);
}

bool KTSyncItem::itemsDeletable() const
{
    return !m_isRetainData && m_syncType != Add;
}

void KTSyncItem::prepareSyncContacts()
{
    m_syncResult->changes().addList().clear();
    m_syncResult->changes().removeList().clear();
    m_jointNameSync->prepareSyncJointName();
    m_slotSync->prepareSyncPhone();
    m_slotSync->prepareSyncURL();
    m_slotSync->prepareSyncEmail();
    m_slotSync->prepareSyncIM();
    m_slotSync->prepareSyncSocial();
}

void KTSyncItem::buildSyncListForDataSource()
{
    initialize();
    m_built = true;
    m_syncMasters.setup();
    m_syncListForDataSource.clear();
    // A new object instead of a cleared one, so a holder of the previous result keeps it
    // unchanged.
    m_syncResult = std::make_shared<KTSyncResult>();
    m_syncResult->setContactXMLItem(m_contact);
    m_syncResult->setAbPerson(m_person);
    m_decisions->prepareSync();
    prepareSyncContacts();
    // Must follow the decisions, because itemLabels() picks each label by its field's flag.
    m_syncResult->changes().buildUpdateList(*m_syncResult, m_confirmation->itemLabels());
    m_confirmPronunciation = m_confirmation->prv_confirmPronunciation();
    // The first step that yields rows wins, as each later one runs only while the list is empty. A
    // pair of type Update with one changed field gets nothing from the add and remove steps, then
    // its 更新 section, and so never the no-change message.
    m_confirmation->setForAddItem();
    if (m_syncListForDataSource.isEmpty())
        m_confirmation->setForRemoveItem();
    if (m_syncListForDataSource.isEmpty())
        m_confirmation->setForUpdateItem();
    if (m_syncListForDataSource.isEmpty())
        m_confirmation->setForWithoutChangeItem();
}

void KTSyncItem::buildWhenNeverBuilt()
{
    if (!m_built)
        buildSyncListForDataSource();
}

QString KTSyncItem::confirmPronunciation() const
{
    // Kept from the last build: the buckets sort by it.
    if (m_built || (!m_contact && !m_person))
        return m_confirmPronunciation;
    // Not built yet, but at least one side is set: worked out on each call and not stored.
    return m_confirmation->prv_confirmPronunciation();
}

