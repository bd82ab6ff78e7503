// The conditions view of find-and-replace.
#include "KTCMBeforeReplaceViewController.h"

#include "KTCMAddReplaceItemWindowController.h"
#include "KTCMReplaceOptionsMenu.h"
#include "KTCMReplaceWindowDelegate.h"

#include "Classes/Util/KTCMUserDefaultsUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Runs the page on which a replacement is set up: it restores the last conditions, keeps the field
// pop-ups in step with the chosen item, and hands the search targets to the delegate.
// viewWillAppear loads the items once and then the saved settings; selectedReplaceButton saves the
// settings and starts the run. Each field entry carries an index into m_items, so the pop-up has
// to be rebuilt whenever that list is replaced. m_preSelectedEntry remembers the entry to return
// to when the chooser is cancelled, and m_updating marks changes the code itself makes to the
// pop-up.
constexpr int kMaxTextLength = 120;
// Stored as the data of the last pop-up entry. It is negative so that it cannot collide with an
// index into m_items, and itemOfEntry therefore gives null for that entry.
constexpr int kOtherItemsEntry = -1;
const QString kOtherItemsTitle = QStringLiteral("その他の項目…");

KTCMBeforeReplaceViewController::ItemChooser &itemChooser()
{
    // One chooser is shared by all instances of the view. While it is empty,
    // showAddReplaceItemWindow opens the real dialog, so setting an empty function brings the
    // dialog back.
    static KTCMBeforeReplaceViewController::ItemChooser chooser;
    return chooser;
}

} // namespace

void KTCMBeforeReplaceViewController::setItemChooser(ItemChooser chooser)
{
    itemChooser() = std::move(chooser);
}

KTCMBeforeReplaceViewController::KTCMBeforeReplaceViewController(KTCMReplaceWindowDelegate *delegate, QWidget *parent)
    : QWidget(parent), m_delegate(delegate)
{
    setObjectName(QStringLiteral("KTCMBeforeReplaceViewController"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    m_popup = new QComboBox(this);
    m_popup->setObjectName(QStringLiteral("replaceItemPopUpButton"));
    form->addRow(QStringLiteral("項目:"), m_popup);
    m_label2 = new QLabel(QStringLiteral("詳細:"), this);
    m_label2->setObjectName(QStringLiteral("replaceItem2Label"));
    m_popup2 = new QComboBox(this);
    m_popup2->setObjectName(QStringLiteral("replaceItemPopUpButton2"));
    form->addRow(m_label2, m_popup2);

    auto *targets = new QHBoxLayout;
    m_targets = new QButtonGroup(this);
    const char *titles[] = {"すべての連絡先", "選択中のグループ", "選択中の連絡先"};
    const char *names[] = {"allAddressRadioButton", "selectedGroupRadioButton", "selectedAddressRadioButton"};
    // The loop counter becomes the button id, and that same number is passed to changeTarget and
    // stored in the settings: 0 for all contacts, 1 for the selected group, 2 for the selected
    // contacts. Reordering the titles would change the meaning of saved values.
    for (int tag = 0; tag < 3; ++tag) {
        auto *radio = new QRadioButton(QString::fromUtf8(titles[tag]), this);
        radio->setObjectName(QString::fromLatin1(names[tag]));
        m_targets->addButton(radio, tag);
        targets->addWidget(radio);
    }
    form->addRow(QStringLiteral("対象:"), targets);

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("beforeReplaceSearchField"));
    m_find->setMaxLength(kMaxTextLength);
    m_find->setClearButtonEnabled(true);
    form->addRow(QStringLiteral("検索する文字列:"), m_find);
    m_replacement = new QLineEdit(this);
    m_replacement->setObjectName(QStringLiteral("afterReplaceSearchField"));
    m_replacement->setMaxLength(kMaxTextLength);
    form->addRow(QStringLiteral("置換後の文字列:"), m_replacement);

    auto *optionsRow = new QHBoxLayout;
    m_confirm = new QCheckBox(QStringLiteral("置換する前に確認する"), this);
    m_confirm->setObjectName(QStringLiteral("preConfirmCheckButton"));
    optionsRow->addWidget(m_confirm);
    // The button and menu are Qt children of this view, while the options object itself belongs to
    // the unique_ptr.
    m_options = std::make_unique<KTCMReplaceOptionsMenu>(this);
    optionsRow->addWidget(m_options->button());
    optionsRow->addStretch();
    layout->addLayout(optionsRow);

    m_searchIndicator = new QProgressBar(this);
    m_searchIndicator->setObjectName(QStringLiteral("searchIndicator"));
    // A range of 0 to 0 makes Qt draw a busy bar without a percentage.
    m_searchIndicator->setRange(0, 0);
    m_searchIndicator->setTextVisible(false);
    m_searchIndicator->hide();
    layout->addWidget(m_searchIndicator);

    auto *buttons = new QHBoxLayout;
    m_resetButton = new QPushButton(QStringLiteral("条件をリセット"), this);
    buttons->addWidget(m_resetButton);
    buttons->addStretch();
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(m_cancelButton);
    m_replaceButton = new QPushButton(QStringLiteral("置換"), this);
    m_replaceButton->setObjectName(QStringLiteral("replaceButton"));
    m_replaceButton->setDefault(true);
    buttons->addWidget(m_replaceButton);
    layout->addLayout(buttons);

    connect(m_replaceButton, &QPushButton::clicked, this, &KTCMBeforeReplaceViewController::selectedReplaceButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &KTCMBeforeReplaceViewController::selectedCancelButton);
    connect(m_resetButton, &QPushButton::clicked, this, &KTCMBeforeReplaceViewController::selectedResetConditionButton);
    connect(m_find, &QLineEdit::textChanged, this, &KTCMBeforeReplaceViewController::controlTextDidChange);
    // idClicked comes only from a user's click, not from setChecked, so code that selects a target
    // must call changeTarget itself.
    connect(m_targets, &QButtonGroup::idClicked, this, [this](int tag) { m_delegate->changeTarget(tag); });
    // activated is likewise sent only for a user's choice. Code that moves the selection has to
    // refresh the detail pop-up and m_preSelectedEntry on its own.
    connect(m_popup, &QComboBox::activated, this, [this] { selectedReplacePopUpMenu(); });
}

// Defined here, where KTCMReplaceOptionsMenu is a complete type, as the unique_ptr needs that to
// delete it; the header only declares the class.
KTCMBeforeReplaceViewController::~KTCMBeforeReplaceViewController() = default;

QRadioButton *KTCMBeforeReplaceViewController::targetRadioButton(int tag) const
{
    return qobject_cast<QRadioButton *>(m_targets->button(tag));
}

void KTCMBeforeReplaceViewController::viewWillAppear()
{
    // The items are loaded on the first appearance only, so often-used marks changed in the
    // chooser survive when the view is shown again. The other controls are reloaded from the
    // settings each time.
    if (!m_loaded) {
        setUpReplaceItems();
        m_loaded = true;
    }
    // This must come before the settings are loaded, because loadControlStateFromUserDefaults
    // falls back to target 0 when the saved radio button is disabled.
    targetRadioButton(1)->setEnabled(m_delegate->isEnableSelectedGroupRadioButton());
    targetRadioButton(2)->setEnabled(m_delegate->isEnableSelectedAddressRadioButton());
    loadControlStateFromUserDefaults();
    m_preSelectedEntry = m_popup->currentIndex();
}

void KTCMBeforeReplaceViewController::setUpReplaceItems()
{
    m_items = KTCMReplaceItem::loadReplaceItems();
    const QVariant saved = KTCMUserDefaultsUtil::loadReplaceSettingsReplaceList();
    // Without a saved list the items keep the marks they were loaded with. A valid list replaces
    // all of them, so an empty one clears every mark. Items are matched by display name.
    if (saved.isValid()) {
        const QStringList often = saved.toStringList();
        for (KTCMReplaceItem &item : m_items)
            item.setIsUsedOffen(often.contains(item.displayName()));
    }
}

void KTCMBeforeReplaceViewController::loadControlStateFromUserDefaults()
{
    int target = KTCMUserDefaultsUtil::loadReplaceSettingsReplaceTarget().toInt();
    // Range is tested first, since targetRadioButton gives null for an unknown tag. A saved 2 with
    // no contacts selected, for example, becomes 0.
    if (target < 0 || target > 2 || !targetRadioButton(target)->isEnabled())
        target = 0;
    selectReplaceTargetRadioButton(target);
    m_delegate->changeTarget(target);

    // Set before the pop-up is rebuilt: with no item passed in, the rebuild uses this title to
    // keep the last chosen item listed even if it is not often used.
    m_savedMenu1 = KTCMUserDefaultsUtil::loadReplaceSettingsReplaceMenu1();
    updateReplacePopUpMenu(nullptr);
    selectEntry(entryOfItemTitle(m_savedMenu1));
    // Fills the detail pop-up for the entry just selected, so it has to run before the saved
    // detail title can be looked up. If that title is not found, the first detail stays selected.
    updateReplacePopUpButton2();
    const int sub = m_popup2->findText(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceMenu2());
    if (sub >= 0)
        m_popup2->setCurrentIndex(sub);

    m_find->setText(KTCMUserDefaultsUtil::loadReplaceSettingsBeforeReplaceText());
    m_replacement->setText(KTCMUserDefaultsUtil::loadReplaceSettingsAfterReplaceText());
    const int fuzzy = KTCMUserDefaultsUtil::loadReplaceSettingsReplaceFuzzySearchValue().toInt();
    // The saved number is a pair of flags: 1 for character types, 2 for company types. A value of
    // 3 turns on both, and 0 or any number outside 1 to 3 turns on neither.
    m_options->setDistinguished(fuzzy == 1 || fuzzy == 3, fuzzy == 2 || fuzzy == 3);
    m_confirm->setChecked(KTCMUserDefaultsUtil::loadReplaceSettingsReplaceCheck());
    // Called directly because setText sends no textChanged when the text stays the same, for
    // instance when both old and new text are empty.
    controlTextDidChange();
}

void KTCMBeforeReplaceViewController::saveControlStateForUserDefaults()
{
    KTCMUserDefaultsUtil::saveReplaceSettingsReplaceTarget(selectedReplaceTargetType());
    QStringList often;
    // Reading the pop-up is enough to find the often-used items: each rebuild lists all of them,
    // and selectedReplacePopUpMenu removes only entries without the mark. The separator and the
    // last entry yield null and are skipped.
    for (int i = 0; i < m_popup->count(); ++i)
        if (const KTCMReplaceItem *item = itemOfEntry(i); item && item->isUsedOffen())
            often << item->displayName();
    KTCMUserDefaultsUtil::saveReplaceSettingsReplaceList(often);
    const KTCMReplaceItem *item = selectedItem();
    KTCMUserDefaultsUtil::saveReplaceSettingsReplaceMenu1(item ? item->displayName() : QString());
    KTCMUserDefaultsUtil::saveReplaceSettingsReplaceMenu2(m_popup2->count() > 0 ? m_popup2->currentText()
                                                                                : QStringLiteral(""));
    KTCMUserDefaultsUtil::saveReplaceSettingsBeforeReplaceText(m_find->text());
    KTCMUserDefaultsUtil::saveReplaceSettingsAfterReplaceText(m_replacement->text());
    // The sum is the inverse of the decoding in loadControlStateFromUserDefaults: both options on
    // gives 1 + 2 = 3.
    KTCMUserDefaultsUtil::saveReplaceSettingsReplaceFuzzySearchValue((m_options->isDistinguishedCharType() ? 1 : 0) +
                                                                     (m_options->isDistinguishedFirmName() ? 2 : 0));
    KTCMUserDefaultsUtil::saveReplaceSettingsReplaceCheck(m_confirm->isChecked());
}

int KTCMBeforeReplaceViewController::selectedReplaceTargetType() const
{
    // checkedId is -1 when no button is checked, which counts as target 0 here.
    return std::max(0, m_targets->checkedId());
}

void KTCMBeforeReplaceViewController::selectReplaceTargetRadioButton(int target)
{
    if (QRadioButton *radio = targetRadioButton(target))
        radio->setChecked(true);
}

// An often-used item is always listed. Any other is listed only if it equals the selected item or,
// when none is given, if its name is the saved title; with a selected item the saved title is not
// consulted.
bool KTCMBeforeReplaceViewController::isNeedAddReplacePopupMenuWithReplaceItem(const KTCMReplaceItem &item,
                                                                               const KTCMReplaceItem *selectedItem,
                                                                               const QString &savedTitle)
{
    if (item.isUsedOffen())
        return true;
    if (selectedItem)
        return item == *selectedItem;
    return item.displayName() == savedTitle;
}

// Rebuilds the entries but leaves the choice to the caller, who must follow with selectEntry and
// updateReplacePopUpButton2. Clearing and refilling moves the current entry, so earlier entry
// numbers no longer hold.
void KTCMBeforeReplaceViewController::updateReplacePopUpMenu(const KTCMReplaceItem *item)
{
    m_updating = true;
    m_popup->clear();
    for (int i = 0; i < m_items.size(); ++i)
        if (isNeedAddReplacePopupMenuWithReplaceItem(m_items[i], item, m_savedMenu1))
            m_popup->addItem(m_items[i].displayName(), i);
    m_popup->insertSeparator(m_popup->count());
    m_popup->addItem(kOtherItemsTitle, kOtherItemsEntry);
    m_updating = false;
}

// Maps a pop-up entry to its item, or to null for a number out of range, the separator (which has
// no data) and the last entry (whose data is negative). The pointer leads into m_items and must
// not be kept after that list is replaced.
const KTCMReplaceItem *KTCMBeforeReplaceViewController::itemOfEntry(int entry) const
{
    if (entry < 0 || entry >= m_popup->count())
        return nullptr;
    const QVariant data = m_popup->itemData(entry);
    if (!data.isValid())
        return nullptr;
    const int index = data.toInt();
    return index >= 0 && index < m_items.size() ? &m_items[index] : nullptr;
}

// Gives the entry showing this title, or 0, the first entry, if there is none. The itemOfEntry
// test keeps the separator and the last entry from matching.
int KTCMBeforeReplaceViewController::entryOfItemTitle(const QString &title) const
{
    for (int i = 0; i < m_popup->count(); ++i)
        if (itemOfEntry(i) && m_popup->itemText(i) == title)
            return i;
    return 0;
}

void KTCMBeforeReplaceViewController::selectEntry(int entry)
{
    m_updating = true;
    m_popup->setCurrentIndex(entry);
    m_updating = false;
}

const KTCMReplaceItem *KTCMBeforeReplaceViewController::selectedItem() const
{
    return itemOfEntry(m_popup->currentIndex());
}

void KTCMBeforeReplaceViewController::selectedReplacePopUpMenu()
{
    if (m_updating)
        return;
    // The last entry is a command, not a field, so the chooser takes over, and it then sets the
    // selection either to the new item or back to the earlier one.
    if (m_popup->currentData().toInt() == kOtherItemsEntry && m_popup->currentText() == kOtherItemsTitle) {
        showAddReplaceItemWindow();
        return;
    }
    // An entry shown only because it was chosen goes once another is chosen.
    const KTCMReplaceItem *previous = itemOfEntry(m_preSelectedEntry);
    // The title is read while m_preSelectedEntry still points at the old entry, since the removal
    // below shifts the entries after it.
    const QString previousTitle = m_preSelectedEntry >= 0 ? m_popup->itemText(m_preSelectedEntry) : QString();
    const QString chosen = m_popup->currentText();
    if (previous && !previous->isUsedOffen() && previousTitle != chosen) {
        m_updating = true;
        m_popup->removeItem(m_preSelectedEntry);
        m_updating = false;
        // The chosen entry is found again by its text because its number may have moved: with
        // entry 2 removed, a choice at entry 4 is now entry 3.
        selectEntry(m_popup->findText(chosen));
    }
    m_preSelectedEntry = m_popup->currentIndex();
    updateReplacePopUpButton2();
}

// Shows the detail pop-up only for an item that needs it and refills it from the sub-items in
// their order, which selectedReplaceButton relies on when it uses the detail's number as an index.
// Refilling discards the previous detail choice and selects the first.
void KTCMBeforeReplaceViewController::updateReplacePopUpButton2()
{
    const KTCMReplaceItem *item = selectedItem();
    const bool detail = item && item->isNeedDetailInfo();
    m_label2->setVisible(detail);
    m_popup2->setVisible(detail);
    m_popup2->clear();
    if (detail)
        for (const KTCMReplaceItem &sub : item->subItems())
            m_popup2->addItem(sub.displayName());
}

void KTCMBeforeReplaceViewController::showAddReplaceItemWindow()
{
    // The chooser edits a copy, so often-used marks changed before a cancel are dropped together
    // with it.
    QList<KTCMReplaceItem> copy = m_items;
    std::optional<int> chosen;
    if (itemChooser()) {
        chosen = itemChooser()(this, copy);
    } else {
        KTCMAddReplaceItemWindowController chooser(copy, window());
        if (chooser.runModalForAddReplaceItemWindow() == 1) {
            chosen = chooser.selectedItem();
            copy = chooser.replaceItems();
        }
    }
    // The index is checked against the returned list, as a replacement chooser may have altered
    // the list or answered with any number.
    if (chosen && *chosen >= 0 && *chosen < copy.size()) {
        m_items = copy;
        const KTCMReplaceItem item = m_items[*chosen];
        // Passing the item puts it in the pop-up even when it is not marked as often used, so that
        // it can be selected on the next line.
        updateReplacePopUpMenu(&m_items[*chosen]);
        selectEntry(entryOfItemTitle(item.displayName()));
    } else {
        // The pop-up is still on the command entry at this point, which has no item, so the
        // selection goes back to the last field.
        selectEntry(m_preSelectedEntry >= 0 ? m_preSelectedEntry : 0);
    }
    m_preSelectedEntry = m_popup->currentIndex();
    updateReplacePopUpButton2();
}

// Disables the widgets inside the view while a search runs, at any depth, but leaves the busy bar
// enabled. stopProgressIndicator must follow to make the view usable again.
void KTCMBeforeReplaceViewController::startProgressIndicator()
{
    for (QWidget *w : findChildren<QWidget *>())
        if (w != m_searchIndicator)
            w->setEnabled(false);
    m_searchIndicator->show();
}

void KTCMBeforeReplaceViewController::stopProgressIndicator()
{
    // This enables everything, including controls that were disabled for other reasons. The calls
    // below therefore have to come after it, to set the two target buttons and the Replace button
    // by their own conditions again.
    for (QWidget *w : findChildren<QWidget *>())
        w->setEnabled(true);
    targetRadioButton(1)->setEnabled(m_delegate->isEnableSelectedGroupRadioButton());
    targetRadioButton(2)->setEnabled(m_delegate->isEnableSelectedAddressRadioButton());
    controlTextDidChange();
    m_searchIndicator->hide();
}

void KTCMBeforeReplaceViewController::controlTextDidChange()
{
    m_replaceButton->setEnabled(!m_find->text().isEmpty());
}

void KTCMBeforeReplaceViewController::selectedReplaceButton()
{
    if (m_find->text().isEmpty())
        return;
    // The conditions are saved before the item is checked, so they are kept even when no field is
    // selected and the run does not start.
    saveControlStateForUserDefaults();
    const KTCMReplaceItem *item = selectedItem();
    if (!item)
        return;
    QVariantList targets = item->replaceTargets();
    if (item->isNeedDetailInfo()) {
        const int sub = m_popup2->currentIndex();
        // A grouped item is searched through the chosen detail's targets instead of its own.
        // Without a valid detail the list is empty, and doReplace is still called with it.
        targets = sub >= 0 && sub < item->subItems().size() ? item->subItems()[sub].replaceTargets() : QVariantList();
    }
    m_delegate->doReplace(targets);
}

void KTCMBeforeReplaceViewController::selectedCancelButton()
{
    m_delegate->doCancel();
}

// Returns the controls to their defaults, with confirmation switched on and the first field
// selected. Nothing is written to the settings here, so the saved conditions stay until the next
// save, and the often-used marks are untouched.
void KTCMBeforeReplaceViewController::selectedResetConditionButton()
{
    selectReplaceTargetRadioButton(0);
    // Needed because checking a radio button from code does not reach the idClicked handler.
    m_delegate->changeTarget(0);
    selectEntry(0);
    m_preSelectedEntry = 0;
    updateReplacePopUpButton2();
    m_find->clear();
    m_replacement->clear();
    m_options->setDistinguished(false, false);
    m_confirm->setChecked(true);
    controlTextDidChange();
}

QString KTCMBeforeReplaceViewController::beforeReplaceText() const
{
    return m_find->text();
}

QString KTCMBeforeReplaceViewController::afterReplaceText() const
{
    return m_replacement->text();
}

bool KTCMBeforeReplaceViewController::isConfirmEachReplacement() const
{
    return m_confirm->isChecked();
}
