// The outline model of one history view of the address-book window: the
// history of the selected contacts in section rows (a greeting category, or
// a month of dated entries) with entry rows under them. With several
// contacts selected a row stands for the entries all of them have in common
// (a proxy), and an edit of the row writes every one. It also sorts the
// entries by the history root's stored sort, and copies, cuts, pastes,
// drags and deletes entries under the kind's pasteboard type.
//
// View types: 1 greeting, 2 gift, 3 appointment, 4 invitation,
// 5 communication log.
#pragma once

#include "Classes/ContactManager/History/DataSource/KTCMHistoryColumns.h"
#include "Classes/ContactManager/History/DataSource/KTCMHistoryItemProxy.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

#include "Platform/Store/ManagedObject.h"

class ContactXMLItem;
class QMimeData;
namespace vp {
class ManagedObjectContext;
} // namespace vp

struct KTCMHistorySection {
    QString name;
    QList<std::shared_ptr<KTCMHistoryItemProxy>> children;
    QDateTime item; // the date that orders dated sections (newest first)
    bool hasChildren() const { return !children.isEmpty(); }
};

class KTCMAbstractHistoryDataSource : public QAbstractItemModel {
    Q_OBJECT
public:
    // The selected contacts of the window, asked at every rebuild.
    using ContactsProvider = std::function<QList<ContactXMLItem *>()>;

    static std::unique_ptr<KTCMAbstractHistoryDataSource> create(int viewType);

    int viewType() const { return m_type; }
    QString itemEntity() const;    // "HistoryGiftItem", ...
    QString settingEntity() const; // "HistoryGift", ...
    QString pasteBoardIdentifier() const;
    bool isDraggable() const { return !pasteBoardIdentifier().isEmpty(); }
    // The column vocabulary (titles of coded columns, ...) is KTCMHistoryColumns.
    const QStringList &columnIdentifiers() const { return m_columns; }

    void setContactXMLItemController(vp::ManagedObjectContext *context, ContactsProvider selected);
    vp::ManagedObjectContext *context() const { return m_context; }
    QList<ContactXMLItem *> selectedContacts() const { return m_selected ? m_selected() : QList<ContactXMLItem *>(); }

    void rebuildDataTree();
    const QList<KTCMHistorySection> &sectionCache() const { return m_sections; }
    bool hasSection() const { return !m_sections.isEmpty(); }
    // The contact's entries of the kind, by date ascending.
    virtual QList<vp::ManagedObject *> allHistoryItems(ContactXMLItem *contact) const;
    // One proxy per entry all selected contacts have in common (matched in
    // date order, each entry used once).
    QList<std::shared_ptr<KTCMHistoryItemProxy>> buildProxies() const;
    static QString sectionNameForDate(const QDateTime &date);

    // One new entry per selected contact; the tree is rebuilt.
    virtual QList<vp::ManagedObject *> addHisotoryItem();

    bool isSectionRow(const QModelIndex &index) const { return index.isValid() && index.internalId() == 0; }
    KTCMHistoryItemProxy *proxyAt(const QModelIndex &index) const;
    // The row that shows the entry (or the proxy's first target), column 0.
    QModelIndex equivantItem(const vp::ManagedObject *entry) const;
    QString columnAt(int column) const { return m_columns.value(column); }

    // Editing commands over the rows the user means.
    virtual bool isDeletable(const QModelIndex &index) const;
    bool hasDeletableItemIn(const QModelIndexList &rows) const;
    bool hasCopyableItemIn(const QModelIndexList &rows) const { return hasDeletableItemIn(rows); }
    void deleteItems(const QModelIndexList &rows);
    QVariantList propertyListForCopyItems(const QModelIndexList &rows) const;
    // The rows as the kind's pasteboard data; null when nothing is copyable.
    QMimeData *copyItems(const QModelIndexList &rows) const;
    // Copies and deletes in one undo step.
    QMimeData *cutItems(const QModelIndexList &rows);
    bool hasPasteBoardItem(const QMimeData *mime) const;
    // Every selected contact gets every pasted entry. Returns the entries made.
    QList<vp::ManagedObject *> pasteFromPasteboard(const QMimeData *mime);

    // The stored sort of the kind's history root, applied to every section.
    void sortBySortSetting();
    // Sum of the gift amounts of all rows; -1 without sections.
    qint64 totalAmount() const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // History rows were dropped on the view.
    void historyDataDidChange();
    // A date edit moved the entry's row to another month (the tree was rebuilt).
    void entryMovedToSection(vp::ManagedObject *entry);

protected:
    explicit KTCMAbstractHistoryDataSource(int viewType);
    virtual QList<KTCMHistorySection> buildSections() const = 0;
    virtual QVariant cellValue(const KTCMHistoryItemProxy &proxy, const QString &column, int role) const;
    virtual bool setCellValue(KTCMHistoryItemProxy &proxy, const QString &column, const QVariant &value);
    void processPendingChanges();

    int m_type;
    QStringList m_columns;
    vp::ManagedObjectContext *m_context = nullptr;
    ContactsProvider m_selected;
    QList<KTCMHistorySection> m_sections;
};

// Greetings: one section per displayed category with the first selected
// contact's entries, newest year first, over the shown years.
class KTCMHistoryGreetingDataSource : public KTCMAbstractHistoryDataSource {
    Q_OBJECT
public:
    KTCMHistoryGreetingDataSource() : KTCMAbstractHistoryDataSource(1) {}
    QList<vp::ManagedObject *> addHisotoryItem() override { return {}; }
    bool isDeletable(const QModelIndex &) const override { return false; }

protected:
    QList<KTCMHistorySection> buildSections() const override;
    QVariant cellValue(const KTCMHistoryItemProxy &proxy, const QString &column, int role) const override;
    bool setCellValue(KTCMHistoryItemProxy &proxy, const QString &column, const QVariant &value) override;
};

// Dated entries: one section per month ("2024/03"), newest first.
class KTCMHistoryDatedDataSource : public KTCMAbstractHistoryDataSource {
    Q_OBJECT
public:
    explicit KTCMHistoryDatedDataSource(int viewType) : KTCMAbstractHistoryDataSource(viewType) {}

protected:
    QList<KTCMHistorySection> buildSections() const override;
    bool setCellValue(KTCMHistoryItemProxy &proxy, const QString &column, const QVariant &value) override;
};

class KTCMHistoryGiftDatasource : public KTCMHistoryDatedDataSource {
public:
    KTCMHistoryGiftDatasource() : KTCMHistoryDatedDataSource(2) {}
    QList<vp::ManagedObject *> addGiftItem() { return addHisotoryItem(); }
};
class KTCMHistoryAppointmentDataSource : public KTCMHistoryDatedDataSource {
public:
    KTCMHistoryAppointmentDataSource() : KTCMHistoryDatedDataSource(3) {}
};
class KTCMHistoryInvitationDataSource : public KTCMHistoryDatedDataSource {
public:
    KTCMHistoryInvitationDataSource() : KTCMHistoryDatedDataSource(4) {}
};
class KTCMHistoryCommunicationLogDataSource : public KTCMHistoryDatedDataSource {
public:
    KTCMHistoryCommunicationLogDataSource() : KTCMHistoryDatedDataSource(5) {}
};
