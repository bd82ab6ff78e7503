// How one row of the group sidebar looks and edits: the three header rows in
// small grey capitals of their own, a group's icon and name, folders and the
// unclassified group indented under the all-contacts group, and the option
// button of the selected smart or search group. The in-place name editor is
// checked before it closes: an empty name or one that another group of the
// same kind has beeps and stays in editing.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

class GroupInfItem;

class KTCMGroupListTableCellView : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Item data the sidebar sets on its rows.
    enum Role { GroupIDRole = Qt::UserRole + 1, KindRole, IndentedRole };
    static constexpr int HeaderKind = -1;

    explicit KTCMGroupListTableCellView(QObject *parent = nullptr);

    // Text height of the group rows (the list font's size + 5); header rows
    // add 12, group rows 2.
    void setTextHeight(int height) { m_textHeight = height; }
    int textHeight() const { return m_textHeight; }
    // Whether an edited name may be stored for the row (the sidebar asks the book).
    void setNameCheck(std::function<bool(const QModelIndex &, const QString &)> check) { m_nameCheck = std::move(check); }

    // The option button of a row (empty for rows without one).
    QRect optionButtonRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    static bool hasOptionButton(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    static int indentOf(const QModelIndex &index);
    int m_textHeight = 26;
    std::function<bool(const QModelIndex &, const QString &)> m_nameCheck;
};
