// One row of a contact list's tree: a section, an organization item that
// groups the members of one organization, or a contact. The tree owns its
// nodes; a node knows its parent and its position under it.
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <vector>

class ContactXMLItem;
namespace vp {
class ManagedObject;
}

struct KTCMListNode {
    // A History row is one more history entry of its contact (the contact's
    // own row shows the first); it sits under the contact's row.
    enum Kind { Root, Section, Organization, Contact, History };

    // What a walk over the rows reads of every node comes first, in one
    // cache line: the rows of a big list lie apart in memory.
    Kind kind = Contact;
    int row = 0;
    ContactXMLItem *contact = nullptr;     // contacts; the owning contact of a history row
    KTCMListNode *parent = nullptr;
    std::vector<std::unique_ptr<KTCMListNode>> children;
    vp::ManagedObject *historyItem = nullptr; // history rows

    QString name;                          // section title or organization name
    QString index;                         // index letter of a section ("" for none)
    qint64 priority = 0;                   // 1-based position of a section
    QString organizationNamePronunciation; // organization items
    qint16 printStatus = 0;                // organization items: shared status of the members, else 0
    std::array<qint64, 6> customIndexes {}; // organization items: smallest manual order per view type

    bool isGroup() const { return kind == Section; }
    bool isOrganizationItem() const { return kind == Organization; }

    static std::unique_ptr<KTCMListNode> makeContact(ContactXMLItem *contact)
    {
        auto n = std::make_unique<KTCMListNode>();
        n->kind = Contact;
        n->contact = contact;
        return n;
    }
    KTCMListNode *append(std::unique_ptr<KTCMListNode> child)
    {
        child->parent = this;
        child->row = int(children.size());
        children.push_back(std::move(child));
        return children.back().get();
    }
    // Positions and parents again after the children were reordered or moved.
    void renumberChildren()
    {
        for (size_t i = 0; i < children.size(); ++i) {
            children[i]->parent = this;
            children[i]->row = int(i);
        }
    }
    // Asks for the first fields of the child some rows below the one at row,
    // for a walk down the children: that child is in the cache by the time
    // the walk reaches it. Always inlined: GCC takes a function that only
    // prefetches for one without effect and drops the calls to it.
    [[gnu::always_inline]] void prefetchChildAhead(size_t row) const
    {
        constexpr size_t Ahead = 8;
        if (row + Ahead < children.size()) {
            const KTCMListNode *node = children[row + Ahead].get();
            __builtin_prefetch(node);
            __builtin_prefetch(&node->historyItem);
        }
    }
    // Every contact under this node, depth first in display order.
    void collectContacts(std::vector<ContactXMLItem *> &out) const
    {
        for (size_t i = 0; i < children.size(); ++i) {
            prefetchChildAhead(i);
            const KTCMListNode &c = *children[i];
            if (c.kind == Contact)
                out.push_back(c.contact);
            else if (c.kind != History)
                c.collectContacts(out);
        }
    }
};

using KTCMListTree = std::unique_ptr<KTCMListNode>;
