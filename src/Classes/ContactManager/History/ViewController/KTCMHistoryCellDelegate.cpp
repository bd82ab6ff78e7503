/*
 * Picks an editor for a history cell from its column, fills it from the model's edit value and
 * writes the result back. createEditor asks the index's data source for the entry and the column,
 * while setEditorData and setModelData go only by the class of the widget it made. A new editor
 * class therefore needs a branch in both, unless the base class handling fits it, as it does for
 * the number fields.
 */
#include "Classes/ContactManager/History/ViewController/KTCMHistoryCellDelegate.h"

#include "Classes/ContactManager/History/DataSource/KTCMAbstractHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryItemUtil.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Null when the index is invalid or belongs to another model class, such as a proxy model put in
// between; createEditor then falls back to the base class editor.
const KTCMAbstractHistoryDataSource *sourceOf(const QModelIndex &index)
{
    return qobject_cast<const KTCMAbstractHistoryDataSource *>(index.model());
}

} // namespace

QWidget *KTCMHistoryCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    const KTCMAbstractHistoryDataSource *ds = sourceOf(index);
    KTCMHistoryItemProxy *proxy = ds ? ds->proxyAt(index) : nullptr;
    if (!proxy)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const QString column = ds->columnAt(index.column());
    // The choices depend on the entry's last target as well as on the column, so they are fetched
    // for each editor. A column without choices goes on to the tests below.
    const QStringList choices = KTCMHistoryColumns::choicesForColumn(column, proxy->lastTarget());
    if (!choices.isEmpty()) {
        auto *box = new QComboBox(parent);
        box->addItems(choices);
        return box;
    }
    if (column == QLatin1String("giftEventName")) {
        // Typed freely, or one of the gift subtypes.
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(KTCMHistoryItemUtil::giftSubTypes());
        return box;
    }
    if (KTCMHistoryColumns::isDateColumn(column)) {
        auto *date = new QDateEdit(parent);
        date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        date->setCalendarPopup(true);
        return date;
    }
    const QString property = KTCMHistoryColumns::propertyForColumn(column);
    if (property == QLatin1String("amount") || property == QLatin1String("quantity")) {
        auto *number = new QSpinBox(parent);
        // The upper limit for amounts, 999,999,999, still fits the int a spin box holds.
        number->setRange(0, property == QLatin1String("amount") ? 999'999'999 : 99'999);
        return number;
    }
    auto *line = new QLineEdit(parent);
    line->setFrame(false);
    if (proxy->hasMultipleTargets() && proxy->hasMultipleValue(property))
        line->setPlaceholderText(QStringLiteral("複数の値"));
    return line;
}

void KTCMHistoryCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    // A fixed combo box exchanges the index of the choice with the model, an editable one its
    // text; setModelData keeps the same split.
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (box->isEditable())
            box->setCurrentText(value.toString());
        else
            box->setCurrentIndex(value.toInt()); // -1 (mixed) shows no choice
        return;
    }
    if (auto *date = qobject_cast<QDateEdit *>(editor)) {
        date->setDate(value.toDate());
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(value.toString());
        line->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void KTCMHistoryCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // With no choice made the index is -1 and nothing is written, so a mixed value survives
        // opening and closing the cell.
        if (box->isEditable())
            model->setData(index, box->currentText(), Qt::EditRole);
        else if (box->currentIndex() >= 0)
            model->setData(index, box->currentIndex(), Qt::EditRole);
        return;
    }
    if (auto *date = qobject_cast<QDateEdit *>(editor)) {
        model->setData(index, date->date(), Qt::EditRole);
        return;
    }
    // The placeholder set by createEditor is what marks a mixed value here. A field without one
    // passes even an empty text to the model.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // Leaving a mixed field empty keeps the contacts' own texts.
        if (!line->placeholderText().isEmpty() && line->text().isEmpty())
            return;
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
