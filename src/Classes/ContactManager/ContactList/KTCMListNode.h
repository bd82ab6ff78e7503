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

    Kind kind = Contact;
    QString name;                          // section title or organization name
    QString index;                         // index letter of a section ("" for none)
    qint64 priority = 0;                   // 1-based position of a section
    QString organizationNamePronunciation; // organization items
    qint16 printStatus = 0;                // organization items: shared status of the members, else 0
    std::array<qint64, 6> customIndexes {}; // organization items: smallest manual order per view type
    ContactXMLItem *contact = nullptr;     // contacts; the owning contact of a history row
    vp::ManagedObject *historyItem = nullptr; // history rows

    KTCMListNode *parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<KTCMListNode>> children;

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
    // Every contact under this node, depth first in display order.
    void collectContacts(std::vector<ContactXMLItem *> &out) const
    {
        for (const auto &c : children) {
            if (c->kind == Contact)
                out.push_back(c->contact);
            else if (c->kind != History)
                c->collectContacts(out);
        }
    }
};

using KTCMListTree = std::unique_ptr<KTCMListNode>;
