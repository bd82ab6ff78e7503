// The detail list shown beside the card: the same contacts as the contact
// list, grouped under their organizations when the section setting asks for
// it, in two-line rows (name and joint names; postal code and address), one
// line for the members of an expanded organization. Its selection is the
// window's selection; the print status of the selected rows (all members of
// a selected organization) is set in one undo step.
#pragma once

#include "KTCMContactListModel.h"

#include <QObject>
#include <QStyledItemDelegate>

class KTCMContactListHost;
class KTCMContactListSectionManager;
class QTreeView;

class KTCMDetailListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The two lines of a row ("" for the second of one-line rows).
    static QStringList linesForNode(const KTCMListNode &node);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class KTCMDetailListViewController : public QObject {
    Q_OBJECT
public:
    KTCMDetailListViewController(KTCMContactListHost *host, KTCMContactListSectionManager *sections,
                                 QWidget *parent = nullptr);

    QTreeView *outlineView() const { return m_view; }
    KTCMContactListModel *model() const { return m_model; }
    // Rebuilds the rows; organizations expanded before stay expanded.
    void reload();
    // The selected contacts (members of selected organizations included) and organizations.
    QList<ContactXMLItem *> selectedContacts() const;
    QList<KTCMListNode *> selectedOrganizations() const;
    void selectContacts(const QList<ContactXMLItem *> &contacts);
    // Print status 1, 2 or 3 for the selected rows.
    bool setPrintStatusOfSelection(int status);
    // The row to select once the given contacts are gone: the next row, else the one before.
    ContactXMLItem *selectedObjectAfterDelete(const QList<ContactXMLItem *> &deleting) const;

private:
    void pushSelection();

    KTCMContactListHost *m_host;
    KTCMContactListSectionManager *m_sections;
    QTreeView *m_view;
    KTCMContactListModel *m_model;
    bool m_pushing = false;
};
