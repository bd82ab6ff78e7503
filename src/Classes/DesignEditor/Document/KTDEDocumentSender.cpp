// The design's sender: the id its sender items print, chosen from the stored
// item rows on reading and spread over every sender item when the user
// picks another.
#include "Classes/DesignEditor/Document/KTDEDocumentSender.h"

#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/UserDefaults.h"

// Starts from the user's default sender, so a design read without any sender item keeps that id
// unless something else sets it.
KTDEDocumentSender::KTDEDocumentSender(KTDEDocument &document) : m_document(document), m_senderID(defaultSenderID()) {}

qint64 KTDEDocumentSender::defaultSenderID()
{
    return vp::UserDefaults::standard().integerForKey(QStringLiteral("KTDefaultSender"));
}

// Compares one stored list with the id found so far. The caller owns hasSenderItem and passes the
// same flag for every list; true as the result means two ids disagree and the walk should stop.
bool KTDEDocumentSender::checkSenderIdWithItemObjectHasSenderItem(const QVariantList &senderRows, bool *hasSenderItem)
{
    if (senderRows.isEmpty())
        return false;
    // The first row alone speaks for its list, and a row without "senderID" counts as id 0.
    const qint64 id = senderRows.first().toMap().value(QStringLiteral("senderID")).toLongLong();
    if (!*hasSenderItem) {
        m_senderID = id;
        *hasSenderItem = true;
        return false;
    }
    if (id != m_senderID) {
        // Disagreeing ids give up on all of them: lists holding 3, 3 and 5 end with the default
        // sender, not with 3 or 5.
        m_senderID = defaultSenderID();
        return true;
    }
    return false;
}

// Without a sender list in any row, m_senderID stays as it was. The early returns matter: a list
// after a conflict would otherwise be compared with the default id.
void KTDEDocumentSender::setingSenderID(const QVariantList &rows)
{
    bool has = false;
    for (const QVariant &row : rows) {
        const QVariantMap r = row.toMap();
        const QVariantList senders = r.value(QStringLiteral("senderItems")).toList();
        if (!senders.isEmpty() && checkSenderIdWithItemObjectHasSenderItem(senders, &has))
            return;
        const QVariantList postcodes = r.value(QStringLiteral("senderPostCodeItems")).toList();
        if (!postcodes.isEmpty() && checkSenderIdWithItemObjectHasSenderItem(postcodes, &has))
            return;
    }
}

void KTDEDocumentSender::changeSenderID(KTDESenderProtocol *senderItem)
{
    if (!senderItem)
        return;
    // Taken before the walk, which writes the same id into every sender item, senderItem included
    // when it is in the design.
    m_senderID = senderItem->senderID();
    const QList<KTDEObjectRef> items = m_document.graphics();
    for (const KTDEObjectRef &g : items) {
        if (auto *s = dynamic_cast<KTDESenderProtocol *>(g.get()))
            s->setSenderID(m_senderID);
        else if (dynamic_cast<KTDEGroup *>(g.get()))
            changeSenderIDInGroup(g.get(), m_senderID);
    }
}

// Calls itself for nested groups, so depth does not matter. An object that is no group is left
// alone.
void KTDEDocumentSender::changeSenderIDInGroup(KTDEObject *group, qint64 senderID)
{
    auto *g = dynamic_cast<KTDEGroup *>(group);
    if (!g)
        return;
    const QList<KTDEObjectRef> children = g->groupItems();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        KTDEObject *c = children[i].get();
        if (auto *s = dynamic_cast<KTDESenderProtocol *>(c))
            s->setSenderID(senderID);
        else if (dynamic_cast<KTDEGroup *>(c))
            changeSenderIDInGroup(c, senderID);
    }
}

namespace {
// Depth-first search that ends at the first hit; an empty list or an empty group gives false.
bool holdsSenderItem(const QList<KTDEObjectRef> &items)
{
    for (const KTDEObjectRef &g : items) {
        if (dynamic_cast<KTDESenderProtocol *>(g.get()))
            return true;
        if (auto *group = dynamic_cast<KTDEGroup *>(g.get()); group && holdsSenderItem(group->groupItems()))
            return true;
    }
    return false;
}
} // namespace

bool KTDEDocumentSender::hasSenderItem() const
{
    return holdsSenderItem(m_document.graphics());
}
