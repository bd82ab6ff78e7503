// The cells of the history outlines: pop-ups for coded columns (gift
// category, appointment marks, greeting states, whose mixed value reads
// "複数"), a date field as "yyyy/MM/dd", number fields, and text fields kept
// to 30 characters that show "複数の値" while the selected contacts differ.
#pragma once

#include <QStyledItemDelegate>

class KTCMHistoryCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
