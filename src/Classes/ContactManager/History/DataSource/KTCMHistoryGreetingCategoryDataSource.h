// The greeting category editor's list: plain copies of the book's categories
// in the edit list, edited freely (shown or not, user-defined ones added,
// renamed, deleted, reordered) and the number of years to show; nothing
// reaches the book until commitChanges writes every change as one undo step.
#pragma once

#include <QAbstractTableModel>
#include <QVariant>

#include <optional>
#include <vector>

class ContactXML;
namespace vp {
class ManagedObject;
class ManagedObjectContext;
} // namespace vp

// The editable copy of one category; the number (priorityForEditing) ties
// it to its stored category.
struct HistoryGreetingCategoryMock {
    bool hasOriginal = false;
    bool isUserDefined = false;
    bool display = true;
    QString name;
    int orderNumber = 0;
    bool displayEditable = true;
    int priorityForEditing = 0;
    std::optional<bool> inEditList;

    static HistoryGreetingCategoryMock mockObjectFromOriginal(const vp::ManagedObject *category);
    // Copies into the category the fields that differ; true when one did.
    bool copyDataToOriginalObject(vp::ManagedObject *category) const;
    static QString newNameForAppendingTo(const std::vector<HistoryGreetingCategoryMock> &mocks);
    static void renumberingOrderNumber(std::vector<HistoryGreetingCategoryMock> &mocks);
    // Moves the rows to the gap before destination (0..count); returns the
    // moved rows' new first index, or -1.
    static int moveObjectsFrom(const std::vector<int> &rows, int destination,
                               std::vector<HistoryGreetingCategoryMock> &mocks);
};

class KTCMHistoryGreetingCategoryDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MaxRows = 20;
    static constexpr int MaxNameLength = 15;

    // Copies the categories of the root's edit list and its years to show.
    void setContactXML(ContactXML *root);
    const std::vector<HistoryGreetingCategoryMock> &mockObjects() const { return m_mocks; }
    int displayYears() const { return m_displayYears; }
    void setDisplayYears(int years) { m_displayYears = years; }

    bool canAdd() const { return int(m_mocks.size()) < MaxRows; }
    // Appends a new user-defined category ("カスタム", "カスタム2", ...); its row or -1.
    int addItem();
    bool isDeletable(int row) const;
    // Deletes the user-defined rows among them; built-in rows stay.
    void deleteRows(std::vector<int> rows);
    int moveItemsTo(const std::vector<int> &rows, int destination);
    // Refused for an empty name or one that another row has.
    bool validateCategoryName(const QString &name, int row) const;

    // Writes the copies back in one undo step, makes the greeting entries
    // the new categories and years need, and drops the list columns of
    // deleted categories. True when anything was created, changed or deleted.
    bool commitChanges(int currentYear);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Rows are dragged within the list under a private type.
    static QString indexPboardType();
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // Rows moved by a drop start at this row.
    void rowsMovedTo(int firstRow, int count);

private:
    ContactXML *m_root = nullptr;
    vp::ManagedObject *m_greeting = nullptr;
    std::vector<HistoryGreetingCategoryMock> m_mocks;
    int m_displayYears = 6;
};
