// The cells of the display-item editor's lists: the row under the mouse
// shows a round button at its right edge, "+" in an available-item list
// (only for an item not displayed yet) and "−" in the displayed list; a
// click on it adds or removes the row's item.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

class KTCMDispItemCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Kind { AddButton, RemoveButton };
    KTCMDispItemCellDelegate(Kind kind, std::function<void(int row)> clicked, QObject *parent);

    // Where a cell shows its button.
    static QRect buttonRect(const QRect &cell);
    // Puts the delegate on a list and lets the list follow the mouse.
    void install(class QAbstractItemView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The name field of a displayed item reads its text through the
    // show-original-value formatter.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool hasButton(const QModelIndex &index) const;

    Kind m_kind;
    std::function<void(int row)> m_clicked;
};
