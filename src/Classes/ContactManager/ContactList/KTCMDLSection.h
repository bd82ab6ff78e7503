// Section kinds: each turns a list's contacts into its contents, a root whose
// children are sections ("name", "index", children) or, for the kind without
// sections, the contacts or organization items themselves.
//
// Modes: 0 surname reading, 1 organization name, 2 prefecture, 3 district,
// 4 creation date, 5 last update, 6 none.
#pragma once

#include "KTCMContentsSteps.h"
#include "KTCMListNode.h"
#include "KTCMSectionFilter.h"

#include "Platform/Store/SortDescriptor.h"

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContactXMLItem;

class KTCMDLSection {
public:
    explicit KTCMDLSection(qint64 mode, bool organizes) : m_mode(mode), m_organizes(organizes) {}
    virtual ~KTCMDLSection() = default;

    bool organizesByOrganization() const { return m_organizes; }
    void setOrganizesByOrganization(bool organizes) { m_organizes = organizes; }

    // The filter configuration of the kind's own ({} for all but mode 0).
    virtual QVariantMap filterConfDictionary() const { return {}; }
    // The numbered filter of the kind, NotFound for none.
    virtual qint64 filterID() const;
    virtual qint64 sectionMode() const;
    // The header of a filter item's section; organizationReading gives the
    // reading of its contacts' organization, read once for the header and
    // the organization item.
    virtual QString sectionHeaderStringForFilterItem(const QString &itemName, int item, const KTCMSectionFilter &filter,
                                                     const std::function<QString()> &organizationReading) const;
    // The contents over the contacts, sorted by the descriptors.
    KTCMListTree contentsUsingPredicateInContacts(const std::vector<ContactXMLItem *> &contacts,
                                                 const QList<vp::SortDescriptor> &descriptors) const;
    // The same in parts, which leave the contents in steps.tree. The kind
    // must outlive the parts (steps.keep).
    virtual void addContentsParts(KTCMContentsSteps &steps, std::vector<ContactXMLItem *> contacts,
                                  QList<vp::SortDescriptor> descriptors) const;
    // Sorts again after a change of sort order: sections keep their order,
    // the members of every section and organization item are sorted.
    virtual void sortContents(KTCMListNode &root, const QList<vp::SortDescriptor> &descriptors) const;
    void sortContentsRecursively(KTCMListNode &node, const QList<vp::SortDescriptor> &descriptors) const;
    // The index letter of a section: "＃" for "＃", else of its first character.
    QString indexBarItemStringForGroup(const KTCMListNode &section) const;
    static const QStringList &indexBarItemCharsArray();

protected:
    // The filter sections over prepared items (the contacts' rows, or
    // organization items and loose contacts) with their filter, built by
    // the parts added: the build's input is read when the first runs.
    struct SectionsBuild;
    void addFilterSectionsParts(KTCMContentsSteps &steps, std::shared_ptr<SectionsBuild> build) const;
    std::optional<KTCMSectionFilter> filter(const std::vector<ContactXMLItem *> &contacts) const;

private:
    qint64 m_mode;
    bool m_organizes;
};

class KTCMDLSectionFactory {
public:
    // The kind of a mode 0..6 with the organization flag; null for other modes.
    static std::unique_ptr<KTCMDLSection> sectionWithMode(qint64 mode, bool organizesByOrganization);
};
