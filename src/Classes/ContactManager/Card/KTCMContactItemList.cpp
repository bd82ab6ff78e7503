// One list of contact items on the card.
#include "KTCMContactItemList.h"

#include "KTCMAbstractCardPanelViewController.h"
#include "KTCMQuietChange.h"
#include "KTCMTextField.h"

#include "Classes/ContactManager/Common/KTCMContactCustomLabelWindowController.h"
#include "Classes/ContactManager/Common/KTCMContactItemMenuUtil.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "ContactXMLItem.h"
#include "SyncMultiValueIds.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// Edits one kind of contact item at one location, as rows of label, value and buttons over the
// numbered slots of a managed object. A slot is a pair of keys, such as id1 and phoneDevice1 for
// phone; row i, counted from 0, is slot i + 1. synchronize closes gaps in the slots and fills the
// rows, while the edit methods write back to the object, which they look up again through
// itemObject. m_visible holds the rows in use: the filled slots, at least one, plus an empty row
// just added.
const KTCMContactItemList::Kind kKinds[] = {
    {"phone", "PhoneItems", "id", "phoneDevice", 10, 30},
    {"im", "InstantMessageItems", "id", "iMDomain", 10, 30},
    {"email", "EMailItems", "id", "device", 5, 120},
    {"url", "UrlItems", "url", "urlType", 5, 120},
    {"social", "SocialItems", "id", "socialDomain", 10, 120},
};

// Slots count from 1: the prefix "id" and slot 3 give "id3".
QString slotKey(const char *prefix, int slot) { return QLatin1String(prefix) + QString::number(slot); }

} // namespace

const KTCMContactItemList::Kind &KTCMContactItemList::kind(const QString &name)
{
    for (const Kind &k : kKinds)
        if (name == QLatin1String(k.name))
            return k;
    // An unknown name gets the first entry, phone, so the caller always has a valid reference.
    return kKinds[0];
}

QStringList KTCMContactItemList::kindNames()
{
    QStringList out;
    for (const Kind &k : kKinds)
        out << QLatin1String(k.name);
    return out;
}

KTCMContactItemList::KTCMContactItemList(const Kind &kind, const QString &location,
                                         KTCMAbstractCardPanelViewController *editor, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_location(location)
    , m_editor(editor)
{
    setObjectName(QLatin1String(kind.name) + QStringLiteral("View"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Every slot gets its row once, here, and later calls only show or hide rows. The index
    // captured by the connections below therefore stays right for the life of the widget.
    for (int i = 0; i < kind.slotCount; ++i) {
        Row r;
        r.label = new QComboBox(this);
        r.value = new KTCMTextField(this);
        KTCMStringFormatter::setMaxLengthOnControl(kind.valueLength, r.value);
        r.add = new QToolButton(this);
        r.add->setText(QStringLiteral("+"));
        r.remove = new QToolButton(this);
        r.remove->setText(QStringLiteral("−"));
        grid->addWidget(r.label, i, 0);
        grid->addWidget(r.value, i, 1);
        grid->addWidget(r.remove, i, 2);
        grid->addWidget(r.add, i, 3);
        // canMoveRow is asked whenever this callback fills a menu, so the entries follow the rows
        // visible at that moment.
        r.value->setContextMenuExtension([this, i](QMenu *menu) {
            menu->addAction(QStringLiteral("上へ移動"), this, [this, i] { moveRow(i, true); })->setEnabled(canMoveRow(i, true));
            menu->addAction(QStringLiteral("下へ移動"), this, [this, i] { moveRow(i, false); })
                ->setEnabled(canMoveRow(i, false));
        });
        connect(r.value, &KTCMTextField::action, this, [this, i] { updateValue(i); });
        connect(r.label, &QComboBox::activated, this, [this, i] { updateLabel(i); });
        connect(r.add, &QToolButton::clicked, this, [this, i] { addRow(i); });
        connect(r.remove, &QToolButton::clicked, this, [this, i] { removeRow(i); });
        m_rows << r;
    }
}

// Gives null when no contact is selected or when the value under the location and kind key is not
// a managed object. It looks at selectedItem alone, so methods that must not act on several
// contacts check the count themselves.
vp::ManagedObject *KTCMContactItemList::itemObject() const
{
    ContactXMLItem *contact = m_editor->selectedItem();
    if (!contact)
        return nullptr;
    return dynamic_cast<vp::ManagedObject *>(
        vp::keyValueObject(contact->valueForKey(m_location + QLatin1String(m_kind.itemsKey))));
}

// A row outside the list gives null instead of an invalid access.
KTCMTextField *KTCMContactItemList::valueField(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value : nullptr;
}

QComboBox *KTCMContactItemList::labelPopUp(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).label : nullptr;
}

// The kind's standard labels come first, then the contact's custom ones that are not among them.
// The order matters: synchronize stores the first title as the default label of slot 1.
QStringList KTCMContactItemList::labels() const
{
    const QString name = QLatin1String(m_kind.name);
    QStringList out = name == QLatin1String("phone")   ? KTCMContactDefaults::telType()
                      : name == QLatin1String("email") ? KTCMContactDefaults::mailDomainType()
                      : name == QLatin1String("url")   ? KTCMContactDefaults::urlType()
                      : name == QLatin1String("im")    ? KTCMContactDefaults::imDomainType()
                                                       : KTCMContactDefaults::socialType();
    for (const QString &custom : KTCMContactDefaults::availableCustomLabels(m_editor->selectedItem(), name))
        if (!out.contains(custom))
            out << custom;
    return out;
}

// Counts filled slots wherever they stand and reports a gap when a blank one comes before a filled
// one. The values a, blank, c give 2 with a gap; a, c, blank give 2 without. A null gap pointer is
// allowed.
int KTCMContactItemList::numberOfValidItems(const vp::ManagedObject *item, const Kind &kind, bool *gap)
{
    int count = 0;
    bool blankSeen = false;
    if (gap)
        *gap = false;
    for (int slot = 1; slot <= kind.slotCount; ++slot) {
        if (item->valueForKey(slotKey(kind.valueKey, slot)).toString().isEmpty()) {
            blankSeen = true;
            continue;
        }
        ++count;
        if (blankSeen && gap)
            *gap = true;
    }
    return count;
}

// The slot counts from 1. Deleting slot 2 of 5 copies 3 to 2, 4 to 3 and 5 to 4, then clears 5.
// Going upwards reads each slot before it is overwritten, and moving value and label together
// keeps each label with its value.
void KTCMContactItemList::deleteRow(vp::ManagedObject *item, const Kind &kind, int slot)
{
    // Every later slot moves up one; the last becomes empty.
    for (int s = slot; s < kind.slotCount; ++s) {
        for (const char *prefix : {kind.valueKey, kind.labelKey})
            item->setValueForKey(item->valueForKey(slotKey(prefix, s + 1)), slotKey(prefix, s));
    }
    item->setValueForKey(QVariant(), slotKey(kind.valueKey, kind.slotCount));
    item->setValueForKey(QVariant(), slotKey(kind.labelKey, kind.slotCount));
}

// Closes gaps while keeping the order of the filled slots. The values a, blank, blank, d take two
// passes: first a, blank, d, then a, d. Blanks after the last filled slot are no gap and stay.
void KTCMContactItemList::deleteBlankRows(vp::ManagedObject *item, const Kind &kind)
{
    bool gap = false;
    numberOfValidItems(item, kind, &gap);
    // Bounded by the slot count: each pass removes one blank slot before a filled one.
    for (int pass = 0; gap && pass < kind.slotCount; ++pass) {
        for (int slot = 1; slot < kind.slotCount; ++slot) {
            if (item->valueForKey(slotKey(kind.valueKey, slot)).toString().isEmpty()) {
                bool later = false;
                for (int s = slot + 1; s <= kind.slotCount; ++s)
                    later = later || !item->valueForKey(slotKey(kind.valueKey, s)).toString().isEmpty();
                // A blank slot with nothing filled behind it belongs to the tail. After a deletion
                // the later slots have moved, so the scan stops and the next pass starts again
                // from slot 1.
                if (later) {
                    deleteRow(item, kind, slot);
                    break;
                }
            }
        }
        // This count updates gap, which ends the loop as soon as the filled slots are contiguous.
        numberOfValidItems(item, kind, &gap);
    }
}

void KTCMContactItemList::synchronize()
{
    const QList<ContactXMLItem *> contacts = m_editor->selectedItems();
    const QString placeholder = m_editor->itemName(m_location + QLatin1String(m_kind.itemsKey));
    for (const Row &r : m_rows)
        r.value->setPlaceholderText(placeholder);
    // itemObject can return an object even with several contacts selected, so the count is tested
    // here to keep one contact's items from standing for all.
    vp::ManagedObject *item = contacts.size() == 1 ? itemObject() : nullptr;
    // One visible row also makes canMoveRow refuse both directions, so nothing can be moved in
    // this state.
    if (!item) {
        // Several or no contacts: one disabled row.
        m_visible = 1;
        for (int i = 0; i < m_rows.size(); ++i) {
            const Row &r = m_rows.at(i);
            for (QWidget *w : {static_cast<QWidget *>(r.value), static_cast<QWidget *>(r.label),
                               static_cast<QWidget *>(r.add), static_cast<QWidget *>(r.remove)})
                w->setVisible(i == 0);
            r.value->clear();
            r.value->setEnabled(false);
            r.value->setPlaceholderText(vp::localizedString(QStringLiteral("NotSelected")));
            r.label->setEnabled(false);
            r.add->setEnabled(false);
            r.remove->setEnabled(false);
        }
        return;
    }
    const QStringList titles = labels();
    // Merely showing a contact may tidy its slots and give slot 1 a default label. This is no edit
    // by the user, so it goes through the quiet change. It has to precede the count below, because
    // rows 0 to count - 1 are read as slots 1 to count.
    KTCMPerformQuietChange(item, [&] {
        deleteBlankRows(item, m_kind);
        if (item->valueForKey(slotKey(m_kind.labelKey, 1)).toString().isEmpty() && !titles.isEmpty())
            item->setValueForKey(titles.first(), slotKey(m_kind.labelKey, 1));
    });
    // With no slot filled, one empty row still shows, so there is a place to type.
    const int count = std::max(1, numberOfValidItems(item, m_kind, nullptr));
    m_visible = count;
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &r = m_rows.at(i);
        const bool shown = i < count;
        for (QWidget *w : {static_cast<QWidget *>(r.value), static_cast<QWidget *>(r.label),
                           static_cast<QWidget *>(r.add), static_cast<QWidget *>(r.remove)})
            w->setVisible(shown);
        r.value->setEnabled(true);
        r.label->setEnabled(true);
        r.remove->setEnabled(true);
        // Only the last visible row can add another, and only while a slot is left. With 5 slots
        // and 3 filled, row 2 alone has an active button; with all 5 filled, none has.
        r.add->setEnabled(i == count - 1 && count < m_kind.slotCount);
        const QString label = item->valueForKey(slotKey(m_kind.labelKey, i + 1)).toString();
        // A stored label that is in neither the standard nor the custom titles is appended for
        // this row, so selectLabel can find it. The not-selected title is left out because the
        // menu has its own entry for it.
        QStringList menu = titles;
        if (!label.isEmpty() && !menu.contains(label) && label != KTCMContactItemMenuUtil::notSelectedTitle())
            menu << label;
        // The menu is rebuilt only when its entries differ, and the label is selected afterwards
        // because a rebuild can change the current entry.
        if (needsUpdateMenu(r.label, menu))
            KTCMContactItemMenuUtil::setupCustomLabelComboBox(r.label, menu);
        selectLabel(r.label, label);
        KTCMAbstractCardPanelViewController::synchronizeWithStringValue(
            r.value, item->valueForKey(slotKey(m_kind.valueKey, i + 1)).toString());
    }
}

void KTCMContactItemList::updateValue(int row)
{
    // With several contacts selected the field shows no single contact's value, so nothing is
    // written.
    vp::ManagedObject *item = itemObject();
    if (!item || m_editor->selectedItems().size() != 1)
        return;
    // A field that loses the focus while an undo changes the slots has
    // nothing of the user's to write.
    if (vp::UndoManager *undo = m_editor->currentDoc() ? m_editor->currentDoc()->undoManager() : nullptr;
        undo && (undo->isUndoing() || undo->isRedoing()))
        return;
    const QString key = slotKey(m_kind.valueKey, row + 1);
    const QString stored = item->valueForKey(key).toString();
    const QString text = m_rows.at(row).value->text();
    // Leaving an unchanged field writes nothing. Clearing a filled one stores an empty text, and
    // the gap this may leave is closed by the next synchronize.
    if ((!stored.isEmpty() || !text.isEmpty()) && stored != text)
        item->setValueForKey(text, key);
}

// Labels are compared by text and order, the fixed entries after them only by number: 3 labels
// need a total count of 7.
bool KTCMContactItemList::needsUpdateMenu(const QComboBox *popUp, const QStringList &labels)
{
    if (popUp->count() < labels.size())
        return true;
    for (int j = 0; j < labels.size(); ++j)
        if (popUp->itemText(j) != labels.at(j))
            return true;
    // The entries after the labels: separator, "選択なし", separator, "カスタム...".
    return popUp->count() != labels.size() + 4;
}

// An empty or unknown label shows entry 0. This changes the display only; the stored label stays
// as it is.
void KTCMContactItemList::selectLabel(QComboBox *popUp, const QString &label)
{
    const int at = label.isEmpty() ? -1 : popUp->findText(label);
    popUp->setCurrentIndex(at >= 0 ? at : 0);
}

void KTCMContactItemList::updateLabel(int row)
{
    vp::ManagedObject *item = itemObject();
    if (!item)
        return;
    QComboBox *popUp = m_rows.at(row).label;
    const QString key = slotKey(m_kind.labelKey, row + 1);
    // The custom entry is recognised by its data tag rather than its text. It returns early so
    // that its own title is never stored as a label.
    if (popUp->currentData().toInt() == KTCMContactItemMenuUtil::kCustomLabelTag) {
        showCustomLabelDialog(row);
        return;
    }
    const QString title = popUp->currentText();
    if (item->valueForKey(key).toString() != title)
        item->setValueForKey(title, key);
    // The other rows' menus follow the labels now in use.
    synchronize();
}

void KTCMContactItemList::showCustomLabelDialog(int row)
{
    auto *sheet = KTCMContactCustomLabelWindowController::sheetForWindow(window());
    const QString key = slotKey(m_kind.labelKey, row + 1);
    // The context the answer needs; the item object is looked up again then,
    // as the selection may have changed while the sheet was open.
    vp::ManagedObject *itemAtStart = itemObject();
    // The pop-up still shows the custom entry the user picked. This puts it back to the stored
    // label when the sheet cannot open, is not confirmed, returns an empty label, or the object
    // has changed.
    auto restore = [this, row, key] {
        if (vp::ManagedObject *item = itemObject())
            selectLabel(m_rows.at(row).label, item->valueForKey(key).toString());
    };
    if (!sheet || !itemAtStart ||
        !sheet->beginSheetForWindow(window(), [this, row, key, itemAtStart, restore](int code, const QString &label) {
            // The earlier pointer is only compared, never followed. If another contact was
            // selected meanwhile, the objects differ and the label is not written to the wrong
            // one.
            vp::ManagedObject *item = itemObject();
            if (code != 1 || label.isEmpty() || item != itemAtStart) {
                restore();
                return;
            }
            if (item->valueForKey(key).toString() != label)
                item->setValueForKey(label, key);
            // Every row's menu now holds the new label.
            synchronize();
            selectLabel(m_rows.at(row).label, label);
        }))
        restore();
}

// Rows move only among the visible ones: of 3 visible, row 0 can go down, row 2 can go up and row
// 1 can do both.
bool KTCMContactItemList::canMoveRow(int row, bool up) const
{
    if (row < 0 || row >= m_visible || !itemObject())
        return false;
    return up ? row > 0 : row < m_visible - 1;
}

void KTCMContactItemList::moveRow(int row, bool up)
{
    if (!canMoveRow(row, up))
        return;
    // The edit in progress is written first.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    // The object and its values are read only now, after the field has written its text, so the
    // swap moves the new text and not the old one.
    vp::ManagedObject *item = itemObject();
    if (!item)
        return;
    const int target = up ? row - 1 : row + 1;
    vp::UndoManager *undo = m_editor->currentDoc() ? m_editor->currentDoc()->undoManager() : nullptr;
    // The swap takes four writes, two values and two labels, and the grouping makes them one undo
    // step.
    if (undo) {
        undo->beginUndoGrouping();
        undo->setActionName(vp::localizedString(QStringLiteral("KTCM UpDown Item's item"), QStringLiteral("UndoStrings")));
    }
    // Both sides are read before either is written, so neither is lost. Moving row 1 up exchanges
    // slots 2 and 1.
    for (const char *prefix : {m_kind.valueKey, m_kind.labelKey}) {
        const QString a = slotKey(prefix, row + 1), b = slotKey(prefix, target + 1);
        const QVariant va = item->valueForKey(a), vb = item->valueForKey(b);
        item->setValueForKey(vb, a);
        item->setValueForKey(va, b);
    }
    if (undo)
        undo->endUndoGrouping();
    synchronize();
    // The focus follows the moved item, once synchronize has put its text into the target row.
    m_rows.at(target).value->setFocus();
}

// Focus can sit in a widget inside the pop-up, so its descendants count as part of the row. A null
// or foreign control gives -1.
int KTCMContactItemList::rowOf(const QWidget *control) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &r = m_rows.at(i);
        if (control && (control == r.value || control == r.label || r.label->isAncestorOf(control) ||
                        control == r.add || control == r.remove))
            return i;
    }
    return -1;
}

// The new row is row + 1 and its slot is row + 2. With 5 slots, row 3 can add slot 5, but row 4
// would need slot 6 and is refused.
void KTCMContactItemList::addRow(int row)
{
    vp::ManagedObject *item = itemObject();
    if (!item || row + 2 > m_kind.slotCount)
        return;
    if (QWidget *focus = m_rows.at(row).value; focus->hasFocus())
        focus->clearFocus();   // the edit in progress is written first
    const QString firstLabel = m_rows.at(row).label->count() > 0 ? m_rows.at(row).label->itemText(0) : QString();
    // Rows are added after the last filled one, so the slot is free.
    KTCMPerformQuietChange(item, [&] {
        // The row's sync id goes in first, before the new slot could count.
        if (SyncMultiValueIds *ids = SyncMultiValueIds::existingForContact(m_editor->selectedItem()))
            ids->insertNewMultiValueIdForTarget(SyncMultiValueIds::targetForLocation(m_location), item, row + 1);
        // The slot gets a label but an empty value, so numberOfValidItems does not count it until
        // something is typed.
        item->setValueForKey(firstLabel, slotKey(m_kind.labelKey, row + 2));
        item->setValueForKey(QString(QLatin1String("")), slotKey(m_kind.valueKey, row + 2));
    });
    // The empty new row shows until it is filled or left.
    m_visible = std::min(m_visible + 1, m_kind.slotCount);
    // The row is set up by hand because synchronize counts only filled slots and would hide it
    // again.
    const Row &r = m_rows.at(row + 1);
    for (QWidget *w : {static_cast<QWidget *>(r.value), static_cast<QWidget *>(r.label),
                       static_cast<QWidget *>(r.add), static_cast<QWidget *>(r.remove)})
        w->setVisible(true);
    r.value->setText(QString());
    r.label->setCurrentIndex(0);
    r.value->setFocus();
}

void KTCMContactItemList::removeRow(int row)
{
    vp::ManagedObject *item = itemObject();
    if (!item)
        return;
    // The count is kept from before the removal, as the signals and the ending below depend on
    // whether this was the last row.
    const int visible = m_visible;
    vp::UndoManager *undo = m_editor->currentDoc() ? m_editor->currentDoc()->undoManager() : nullptr;
    // The text on screen decides, not the stored value. A row with text is removed as an undo step
    // if the book has an undo manager; otherwise the quiet branch runs.
    const bool filled = !m_rows.at(row).value->text().isEmpty();
    // The row's sync id leaves with it (taken while the slots still show it).
    const auto removeId = [&] {
        if (SyncMultiValueIds *ids = SyncMultiValueIds::existingForContact(m_editor->selectedItem()))
            ids->removeMultiValueIdForTargetAtIndex(SyncMultiValueIds::targetForLocation(m_location), item, row);
    };
    // The signal's second argument tells its receiver whether the removal can be undone. It is
    // sent inside the grouping and before any slot changes.
    if (filled && undo) {
        undo->beginUndoGrouping();
        undo->setActionName(vp::localizedString(QStringLiteral("KTCM Del Item's item"), QStringLiteral("UndoStrings")));
        // The list that the removal hides comes back with the value.
        if (visible <= 1)
            emit lastRowWillBeRemoved(this, true);
        removeId();
        // Sync ids go by the row's index from 0 and slots by number from 1, so removing row 2
        // means index 2 and slot 3.
        deleteRow(item, m_kind, row + 1);
        undo->endUndoGrouping();
    } else {
        // An empty row goes without an undo step.
        if (visible <= 1)
            emit lastRowWillBeRemoved(this, false);
        KTCMPerformQuietChange(item, [&] {
            removeId();
            deleteRow(item, m_kind, row + 1);
        });
    }
    // After the last row the list neither refreshes nor moves the focus; what follows is left to
    // the receiver of listEmptied.
    if (visible <= 1) {
        emit listEmptied(this);
        return;
    }
    synchronize();
    // The focus goes to the row above, so removing row 3 leads to row 2. Removing row 0 keeps it
    // on row 0, which now shows the item that moved up.
    if (QWidget *next = valueField(std::max(0, row - 1)))
        next->setFocus();
}
