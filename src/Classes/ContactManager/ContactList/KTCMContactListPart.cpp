// The links every part of the contact list has to the list and its parts.
#include "KTCMContactListPart.h"

#include "KTCMListTableView.h"

#include "ContactXML.h"
#include "KTCMFetch.h"

// Ties a part to its list: the host and section manager are copied, so the list must set them
// before making its parts, while the other members are references that follow the list's own as
// they are filled in.
KTCMContactListPart::KTCMContactListPart(KTCMListTableView &list)
    : m_list(list), m_host(list.m_host), m_sections(list.m_sections), m_outline(list.m_outline),
      m_index(list.m_index), m_model(list.m_model), m_delegate(list.m_delegate),
      m_history(list.m_history), m_dragData(list.m_dragData), m_columns(list.m_columns), m_rows(list.m_rows),
      m_selection(list.m_selection), m_editing(list.m_editing), m_commands(list.m_commands), m_drops(list.m_drops),
      m_postal(list.m_postal)
{
}

// The cast also gives null when the object fetched is no ContactXML.
ContactXML *KTCMContactListPart::rootOf(vp::ManagedObjectContext *context)
{
    return context ? dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(context, QStringLiteral("ContactXML")))
                   : nullptr;
}
