// Cell editors of the contact list.
#include "KTCMListCellDelegate.h"

#include "KTCMContactListColumns.h"
#include "KTCMContactListModel.h"
#include "KTCMListMetrics.h"
#include "KTCMTableView.h"

#include "Classes/JapaneseText/KTKeyScriptChanger.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>

namespace {
// Supplies the editors, painting and mouse handling of list cells, driven by the cell kind and
// other roles the model reports for an index. createEditor picks a pop-up, an editable combo box
// or a text field, and setEditorData and setModelData then tell these apart by the widget's type.
// Postal-code, address and slot cells may carry a button, and star cells are drawn and toggled
// here without an editor. Painting and clicking share the same button rectangle, so what is drawn
// is what reacts.
bool isPopUp(KTCMCellKind k)
{
    return k == KTCMCellKind::PrintStatus || k == KTCMCellKind::Location || k == KTCMCellKind::BloodType
        || k == KTCMCellKind::Folder || k == KTCMCellKind::LegacyMark;
}

// History and greeting cells with titles to choose from (marks, yes/no).
bool isHistoryPopUp(const QModelIndex &index)
{
    return KTCMCellKind(index.data(KTCMContactListModel::CellKindRole).toInt()) == KTCMCellKind::History
        && !index.data(KTCMContactListModel::PopUpTitlesRole).toStringList().isEmpty();
}
} // namespace

KTCMListCellDelegate::KTCMListCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

bool KTCMListCellDelegate::editsAsText(const QModelIndex &index)
{
    switch (KTCMCellKind(index.data(KTCMContactListModel::CellKindRole).toInt())) {
    case KTCMCellKind::Text:
    case KTCMCellKind::PostCode:
    case KTCMCellKind::AddressLine1:
    case KTCMCellKind::Combo:
    case KTCMCellKind::Date:
        return true;
    case KTCMCellKind::History:
        // The same kind serves both ways of editing; a history cell is text only while the model
        // offers no titles for it.
        return !isHistoryPopUp(index);
    default:
        return false;
    }
}

bool KTCMListCellDelegate::editsAsPopUp(const QModelIndex &index)
{
    return isPopUp(KTCMCellKind(index.data(KTCMContactListModel::CellKindRole).toInt())) || isHistoryPopUp(index);
}

void KTCMListCellDelegate::enteredEditColumn(const QString &identifier) const
{
    if (m_autoIME) {
        if (KTCMContactListColumns::isColumnIsApplyKeyScriptRoman(identifier)) {
            // Saved only when coming from a non-roman column. Going from a name to a postal code
            // and on to a date saves once, at the first step, so the roman input of the postal
            // code doesn't replace the remembered source.
            if (!m_lastEdited.isEmpty() && !KTCMContactListColumns::isColumnIsApplyKeyScriptRoman(m_lastEdited))
                KTKeyScriptChanger::storeCurrentKeyScript();
            // The lambda captures nothing, so it may fire after the delegate is gone.
            QTimer::singleShot(m_delay, [] { KTKeyScriptChanger::changeKeyScriptToRoman(); });
        } else {
            QTimer::singleShot(m_delay, [] { KTKeyScriptChanger::restoreKeyScript(); });
        }
    }
    // Recorded even with the switching off, so the previous column is known if it is turned on
    // later.
    m_lastEdited = identifier;
}

void KTCMListCellDelegate::listWindowDidResignKey()
{
    if (!m_autoIME)
        return;
    // With no last column, the next entry into a roman column saves nothing and the source
    // remembered earlier stays.
    m_lastEdited.clear();
    KTKeyScriptChanger::restoreKeyScript();
}

QWidget *KTCMListCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    const QString id = index.data(KTCMContactListModel::IdentifierRole).toString();
    const KTCMColumnInfo info = KTCMContactListColumns::columnInfo(id);
    enteredEditColumn(id);
    if (editsAsPopUp(index)) {
        auto *box = new QComboBox(parent);
        box->addItems(index.data(KTCMContactListModel::PopUpTitlesRole).toStringList());
        return box;
    }
    if (info.kind == KTCMCellKind::Combo) {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(index.data(KTCMContactListModel::ComboEntriesRole).toStringList());
        // QLineEdit counts UTF-16 units, and a character outside the basic plane takes two. A
        // limit of 10 therefore admits 20 units.
        if (info.maxLength > 0)
            box->lineEdit()->setMaxLength(info.maxLength * 2);
        return box;
    }
    QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        // The write-back cuts to user-visible characters; the field only keeps
        // runaway input out.
        if (info.maxLength > 0)
            line->setMaxLength(info.maxLength * 2);
        if (m_editorCreated)
            m_editorCreated(line, index);
    }
    return w;
}

void KTCMListCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // A redraw of the row while the user types keeps what was typed.
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (auto *box = qobject_cast<QComboBox *>(editor); box && box->isEditable())
        line = box->lineEdit();
    // Typing sets the modified flag and setText clears it, so this stops only refreshes that would
    // overwrite the user's input.
    if (line && line->isModified())
        return;
    // An editor opened with its text selected stays ready to be typed over.
    const bool allSelected = line && !line->text().isEmpty() && line->selectedText() == line->text();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (box->isEditable()) {
            // Entry 0 is the first slot, the value setModelData compares against to see whether
            // anything changed; -1 leaves an empty list without a choice.
            box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        } else {
            box->setCurrentIndex(index.data(Qt::EditRole).toInt());
        }
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
    // Setting the text drops the selection, so it is made again.
    if (allSelected)
        line->selectAll();
}

void KTCMListCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        if (!box->isEditable()) {
            model->setData(index, box->currentIndex(), Qt::EditRole);
            return;
        }
        // A slot cell: an entry chosen from the list moves to the first slot;
        // anything typed becomes the first slot.
        const int chosen = box->currentIndex();
        // Typing in an editable box can leave currentIndex on the entry picked before, so the text
        // must match too. With entries A, B and C, picking C sends 2 under ComboEntriesRole;
        // picking C and changing it to D sends "D" as an edit. Leaving A untouched writes nothing.
        if (chosen > 0 && box->currentText() == box->itemText(chosen))
            model->setData(index, chosen, KTCMContactListModel::ComboEntriesRole);
        else if (box->currentText() != box->itemText(0) || box->count() == 0)
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QSize KTCMListCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(KTCMListMetrics::rowPitch(m_fontSize));
    return s;
}

namespace {
bool isStarCell(const QModelIndex &index)
{
    return KTCMCellKind(index.data(KTCMContactListModel::CellKindRole).toInt()) == KTCMCellKind::StarCheckBox;
}
} // namespace

QRect KTCMListCellDelegate::cellButtonRect(const QRect &cell)
{
    // For a cell 100 wide and 24 high at 0,0 the side is 20 and the button covers x 80 to 99 and y
    // 2 to 21. The +1 is needed because QRect::right() is the last pixel inside.
    const int side = std::min(cell.height(), 20);
    return QRect(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
}

bool KTCMListCellDelegate::hasCellButton(const QModelIndex &index) const
{
    const auto kind = KTCMCellKind(index.data(KTCMContactListModel::CellKindRole).toInt());
    // Without a shown callback no cell has a button, and both painting and clicks fall back to the
    // usual handling.
    return (kind == KTCMCellKind::PostCode || kind == KTCMCellKind::AddressLine1 || kind == KTCMCellKind::Combo)
        && m_buttonShown && m_buttonShown(index);
}

void KTCMListCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (hasCellButton(index)) {
        QStyleOptionViewItem text = option;
        const QRect button = cellButtonRect(option.rect);
        // The text ends one pixel before the button, so long values are elided or clipped instead
        // of running under it.
        text.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton b;
        b.rect = button;
        const auto kind = KTCMCellKind(index.data(KTCMContactListModel::CellKindRole).toInt());
        b.text = kind == KTCMCellKind::PostCode ? u"〒"_qs : (kind == KTCMCellKind::Combo ? u"▾"_qs : u"検"_qs);
        b.state = QStyle::State_Enabled;
        const QWidget *widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &b, painter, widget);
        return;
    }
    if (!isStarCell(index) || !index.data(Qt::CheckStateRole).isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row's background and selection as for any cell, then the star.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Otherwise the style would draw its own check box beneath the star.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const auto *table = qobject_cast<const KTCMTableView *>(widget);
    // Row and parent are compared but not the column, so the outline appears with the mouse over
    // any cell of the row. The parent matters because row numbers repeat under different sections.
    const bool hovered = table && table->mouseOverIndex().isValid()
        && table->mouseOverIndex().row() == index.row() && table->mouseOverIndex().parent() == index.parent();
    if (!checked && !hovered)
        return;
    painter->save();
    painter->setPen(checked ? QColor(255, 179, 0) : QColor(170, 170, 170));
    painter->drawText(option.rect, Qt::AlignCenter, checked ? u"★"_qs : u"☆"_qs);
    painter->restore();
}

bool KTCMListCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (hasCellButton(index) && (event->type() == QEvent::MouseButtonPress
                                   || event->type() == QEvent::MouseButtonRelease
                                   || event->type() == QEvent::MouseButtonDblClick)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (cellButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // Only a left release triggers the callback, yet presses, double-clicks and other
            // buttons on the rectangle are consumed as well, so none of them reaches the cell's
            // normal handling.
            if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && m_buttonClicked)
                m_buttonClicked(index);
            return true;
        }
    }
    if (!isStarCell(index) || !(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A left press is claimed but changes nothing; the toggle waits for the release. A
    // double-click brings two releases, so the star flips twice and ends as it began.
    if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseButtonPress)
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Only the model is written here; the star is drawn from CheckStateRole at the next paint.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
