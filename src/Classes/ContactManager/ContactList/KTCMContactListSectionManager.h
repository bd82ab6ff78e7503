// The section mode and organization flag of each display mode of an
// address-book window, kept in the document's section-setting objects, and
// the sectioned contents of the contact list.
//
// Display modes: 0 addresses, 1 greetings, 2 gifts, 3 appointments,
// invitations and communication log (view types 0..5 map to 0, 1, 2, 3, 3, 3).
#pragma once

#include "Classes/ContactManager/ContactList/KTCMListNode.h"

#include "Platform/Store/SortDescriptor.h"

#include <QString>

#include <memory>
#include <vector>

class AbstractSectionSetting;
class KTCMContentsSteps;
class ContactXMLItem;
namespace vp {
class ManagedObjectContext;
}

class KTCMContactListSectionManager {
public:
    // The manager reads and writes the settings of this context (not owned;
    // null: every setting reads its default and setters change nothing).
    explicit KTCMContactListSectionManager(vp::ManagedObjectContext *context = nullptr) : m_context(context) {}

    void setManagedObjectContext(vp::ManagedObjectContext *context) { m_context = context; }
    quint32 displayMode() const { return m_displayMode; }
    void setDisplayMode(quint32 mode) { m_displayMode = mode; }
    static quint32 displayModeForViewType(int viewType);

    qint64 sectionMode() const;
    void setSectionMode(qint64 mode);
    bool organizesByOrganization() const;
    void setOrganizesByOrganization(bool organizes);

    // The setting object of a display mode, made (never undoably) on first use.
    AbstractSectionSetting *settingObject() const { return settingObjectWithDisplayMode(m_displayMode); }
    AbstractSectionSetting *settingObjectWithDisplayMode(quint32 mode) const;
    static QString classForSectionSetting(quint32 mode);

    bool needIndexView() const;
    bool isEventMode() const { return m_displayMode == 2 || m_displayMode == 3; }

    // The contents of the current section mode; sections get "priority" 1, 2,
    // 3 ... and every contact learns the section it is shown in.
    KTCMListTree contentsUsingPredicateInContacts(const std::vector<ContactXMLItem *> &contacts,
                                                 const QList<vp::SortDescriptor> &descriptors,
                                                 bool organizesByOrganization) const;
    KTCMListTree contentsUsingPredicateInContacts(const std::vector<ContactXMLItem *> &contacts,
                                                 const QList<vp::SortDescriptor> &descriptors) const
    {
        return contentsUsingPredicateInContacts(contacts, descriptors, organizesByOrganization());
    }
    // The same in parts, for a build over several turns (the manager may go
    // before they run).
    std::unique_ptr<KTCMContentsSteps> contentsInParts(std::vector<ContactXMLItem *> contacts,
                                                       QList<vp::SortDescriptor> descriptors,
                                                       bool organizesByOrganization) const;
    // Rows made earlier shown again (see restoreSections), in parts.
    static std::unique_ptr<KTCMContentsSteps> restoreInParts(KTCMListTree rows);
    // Rows made earlier by contentsUsingPredicateInContacts are shown again:
    // their contacts learn their sections anew (a made contents, as counted).
    static void restoreSections(KTCMListNode &root);
    // The section dictionary a contact keeps for a section node.
    static QVariantMap sectionInfo(const KTCMListNode &section);
    // How many contents were made so far, by any manager: each one wrote the
    // contacts' sections again.
    static quint64 contentsMade();
    // The contacts of contents made before learn their sections again (as
    // their build wrote them), when another list wrote its own over them.
    static void writeSectionsOfContents(const KTCMListNode &root);
    // How many times the contacts' sections were written so far (builds and
    // the writes above): a list whose rows were built at a different count
    // no longer has its sections on the contacts.
    static quint64 sectionsWritten();

private:
    // Sections get their "priority" and every contact the section it is shown in.
    static void numberSections(KTCMListNode &root);
    // The same as the last part of steps, over their tree.
    static void addNumberingPart(KTCMContentsSteps &steps);
    vp::ManagedObjectContext *m_context = nullptr;
    quint32 m_displayMode = 0;
};
