/*
 * Builds one rule row and keeps its controls, its editor and a KTCMPredicateUnit in step. Choosing
 * an item in the pop-up leads through selectItem to locateRuleView, which swaps in an editor made
 * by the layouter. Adding, deleting and enabling across rows are left to the layouter, which the
 * row only calls. Saving collects the editor's values first and the row's own after them;
 * restoring sets the row and then its editor, which has to be in place beforehand.
 */
#include "KTCMBaseRuleView.h"

#include "KTCMRuleViewLayouter.h"
#include "KTCMSearchItemDlgController.h"
#include "KTCMStringRuleView.h"

#include "Platform/Foundation/Bundle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>

KTCMBaseRuleView::KTCMBaseRuleView(QWidget *parent) : KTCMRuleView(parent)
{
    setObjectName(QStringLiteral("KTCMBaseRuleView"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("check"));
    m_check->setChecked(true);
    m_ruleItem = new KTCMSearchItemPopup(this);
    m_ruleItem->setObjectName(QStringLiteral("ruleItem"));
    m_editorSlot = new QHBoxLayout;
    m_editorSlot->setContentsMargins(0, 0, 0, 0);
    m_and = new QRadioButton(vp::localizedString(QStringLiteral("SearchDialog_And")), this);
    m_or = new QRadioButton(vp::localizedString(QStringLiteral("SearchDialog_Or")), this);
    m_and->setObjectName(QStringLiteral("compAnd"));
    m_or->setObjectName(QStringLiteral("compOr"));
    m_comp = new QButtonGroup(this);
    // These ids are what load2PredicateUnit reads: 2 is stored as compound type 1 (AND), and 3 as
    // compound type 2 (OR).
    m_comp->addButton(m_and, 2);
    m_comp->addButton(m_or, 3);
    m_and->setChecked(true);
    m_delBtn = new QToolButton(this);
    m_delBtn->setObjectName(QStringLiteral("delBtn"));
    m_delBtn->setText(QStringLiteral("−"));
    m_addBtn = new QToolButton(this);
    m_addBtn->setObjectName(QStringLiteral("addBtn"));
    m_addBtn->setText(QStringLiteral("+"));
    layout->addWidget(m_check);
    layout->addWidget(m_ruleItem);
    layout->addLayout(m_editorSlot);
    layout->addStretch(1);
    layout->addWidget(m_and);
    layout->addWidget(m_or);
    layout->addWidget(m_delBtn);
    layout->addWidget(m_addBtn);
    for (QToolButton *b : {m_addBtn, m_delBtn})
        b->installEventFilter(this);
    // Connected after the initial setChecked, so building the row does not call checkRule.
    connect(m_check, &QCheckBox::toggled, this, &KTCMBaseRuleView::checkRule);
    // The activated signal comes from user choices only, so selecting an item in code while
    // restoring does not replace the editor.
    connect(m_ruleItem, &QComboBox::activated, this, &KTCMBaseRuleView::selectItem);
    connect(m_addBtn, &QToolButton::clicked, this, &KTCMBaseRuleView::addRule);
    connect(m_delBtn, &QToolButton::clicked, this, &KTCMBaseRuleView::delRule);
}

void KTCMBaseRuleView::initLayout(KTCMRuleViewLayouter *layouter, bool restore)
{
    setLayouter(layouter);
    m_isRestore = restore;
    m_ruleItem->setDocYear(layouter ? layouter->docYear() : 0);
    if (!m_isRestore) {
        m_ruleItem->sortItemList(true);
        m_ruleItem->updateMenu();
    }
}

// The row takes over the editor as its child. Never pass the editor already in place, since it
// would be scheduled for deletion and then put back.
void KTCMBaseRuleView::locateRuleView(KTCMRuleTypeView *editor)
{
    if (m_SubView) {
        m_editorSlot->removeWidget(m_SubView);
        // Deletion waits for the event loop, so the old editor stays valid while a signal or event
        // of its own is still being handled.
        m_SubView->deleteLater();
    }
    m_SubView = editor;
    if (editor) {
        editor->setParent(this);
        editor->setBaseView(this);
        editor->setLayouter(layouter());
        m_editorSlot->addWidget(editor);
        // setParent hides a widget, so the editor has to be shown explicitly.
        editor->show();
        editor->validateControls(m_check->isChecked());
        connect(editor, &KTCMRuleTypeView::orgSizeChanged, this, [this] { initTabOrder(); });
    }
    initTabOrder();
}

void KTCMBaseRuleView::setIndex(qint64 index, qint64 viewCount)
{
    KTCMRuleView::setIndex(index, viewCount);
    // Both limits must hold: a row at index 9 cannot add even when the dialog has fewer than
    // MaxRows rows.
    m_addBtn->setEnabled(index < 9 && viewCount < KTCMRuleViewLayouter::MaxRows);
    // The last remaining row cannot be deleted with its button.
    m_delBtn->setEnabled(viewCount > 1);
}

qint64 KTCMBaseRuleView::ruleType() const
{
    return m_SubView ? m_SubView->viewType() : -1;
}

void KTCMBaseRuleView::setCompEnabled(bool enabled)
{
    // An unchecked row keeps its connector disabled, whatever the caller asks for.
    if (!m_check->isChecked())
        return;
    m_and->setEnabled(enabled);
    m_or->setEnabled(enabled);
}

bool KTCMBaseRuleView::isCompEnabled() const
{
    // One button can answer for both, because the two are enabled and disabled together everywhere
    // in this class.
    return m_and->isEnabled();
}

// The check box and the add and delete buttons are left alone, so a switched-off row can still be
// switched on again or removed.
void KTCMBaseRuleView::validateControls(bool enabled)
{
    m_ruleItem->setEnabled(enabled);
    m_and->setEnabled(enabled);
    m_or->setEnabled(enabled);
    if (m_SubView)
        m_SubView->validateControls(enabled);
}

QWidget *KTCMBaseRuleView::lastControl() const
{
    return m_addBtn;
}

QWidget *KTCMBaseRuleView::firstControl() const
{
    return m_check;
}

// Links the controls pair by pair in visual order. An editor receives its two neighbours, the
// pop-up and the AND button, and links its own controls between them; without one, the pop-up
// leads straight to AND.
void KTCMBaseRuleView::initTabOrder()
{
    QWidget::setTabOrder(m_check, m_ruleItem);
    QWidget *last = m_SubView ? m_SubView->setTabOrder(m_ruleItem, m_and) : m_ruleItem;
    if (!m_SubView)
        QWidget::setTabOrder(last, m_and);
    QWidget::setTabOrder(m_and, m_or);
    QWidget::setTabOrder(m_or, m_delBtn);
    QWidget::setTabOrder(m_delBtn, m_addBtn);
}

bool KTCMBaseRuleView::eventFilter(QObject *watched, QEvent *event)
{
    // A double click or a held key presses add or delete once, not again.
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent *>(event)->isAutoRepeat())
        return true;
    return KTCMRuleView::eventFilter(watched, event);
}

void KTCMBaseRuleView::addRule()
{
    // A click during an animation is dropped, not queued.
    if (layouter() && !layouter()->isAnimating())
        layouter()->addRule(this);
}

void KTCMBaseRuleView::delRule()
{
    if (layouter() && !layouter()->isAnimating())
        layouter()->removeRule(this);
}

void KTCMBaseRuleView::checkRule()
{
    validateControls(m_check->isChecked());
    if (layouter())
        layouter()->setCheckView();
}

void KTCMBaseRuleView::selectItem()
{
    // The chooser entry is no search item itself; the code goes on only if the dialog ends with 1,
    // and then reads the selection again.
    if (m_ruleItem->currentData().toLongLong() == KTCMSearchItem::ChooserTag) {
        if (runSearchItemDialog() != 1)
            return;
    }
    const auto item = m_ruleItem->selectedSearchItem();
    // Entries with a negative type carry no rule, so the current editor stays.
    if (!item || item->searchType() < 0)
        return;
    const qint64 t = item->searchType();
    qint64 e = ruleType();
    if (e == 2 || e == 3 || e == 12)
        e = -1; // the number, date and receiver editors are always made anew
    // An editor of the same type is kept and merely reset. Going from one type 4 item to another
    // calls initValues, while type 3 to type 3 builds a new editor, since e is then -1 and t is
    // never negative here.
    if (t == e && m_SubView)
        m_SubView->initValues();
    else
        locateRuleView(layouter() ? layouter()->createSubView(t) : nullptr);
    m_check->setFocus();
    if (auto *text = qobject_cast<KTCMStringRuleView *>(m_SubView))
        text->setGroupNameMode(item->searchKey() == 2);
    if (layouter())
        layouter()->setCheckView();
}

// Returns 1 when an item was chosen, 0 when the dialog was left otherwise, and -1 without a
// chooser or a chosen item.
int KTCMBaseRuleView::runSearchItemDialog()
{
    KTCMSearchItemDlgController *chooser = layouter() ? layouter()->itemDlgController() : nullptr;
    if (!chooser)
        return -1;
    if (chooser->runModal(m_ruleItem->itemList()) == 1) {
        m_ruleItem->sortItemList(true);
        m_ruleItem->updateMenu();
        const auto chosen = chooser->selectedItem();
        if (!chosen) {
            // The pop-up still stands on the chooser entry, so the earlier selection is brought
            // back.
            m_ruleItem->restoreSelection();
            return -1;
        }
        if (!chosen->displayName(m_ruleItem->docYear()).isEmpty())
            m_ruleItem->addItem(*chosen, true);
        return 1;
    }
    m_ruleItem->restoreSelection();
    return 0;
}

std::unique_ptr<KTCMPredicateUnit> KTCMBaseRuleView::createPredicateUnit()
{
    if (!m_SubView)
        return nullptr;
    auto unit = m_SubView->createPredicateUnit();
    load2PredicateUnit(*unit);
    return unit;
}

bool KTCMBaseRuleView::load2PredicateUnit(KTCMPredicateUnit &unit)
{
    // The editor writes first, so the key, use flag and connector set below have the final say.
    if (m_SubView)
        m_SubView->load2PredicateUnit(unit);
    unit.setSearchKey(m_ruleItem->itemIndexOfSelectedItem());
    unit.setIsUse(m_check->isChecked());
    unit.setCompoundType(m_comp->checkedId() == 2 ? 1 : 2);
    // The pop-up's items are saved by name, which is how restoring looks them up; entries with a
    // negative type are skipped.
    QStringList names;
    for (const KTCMSearchItem &item : m_ruleItem->itemList())
        if (item.searchType() >= 0)
            names << item.name();
    unit.setExtSearchKeyItems(names);
    return true;
}

bool KTCMBaseRuleView::restoreFromPredicateUnit(const KTCMPredicateUnit &unit)
{
    m_check->setChecked(unit.getIsUse());
    QList<KTCMSearchItem> items;
    bool found = false;
    const qint64 key = unit.getSearchKey();
    const QStringList names = unit.getExtSearchKeyItems();
    if (!names.isEmpty()) {
        // Names that no longer resolve to an item are silently left out.
        for (const QString &name : names)
            if (const KTCMSearchItem *item = KTCMSearchItems::itemWithItemKeyName(name)) {
                items << *item;
                found = found || item->searchKey() == key;
            }
    } else {
        if (const KTCMSearchItem *all = KTCMSearchItems::searchItemAtSearchKey(1))
            items << *all;
        items << KTCMSearchItems::FUSItemList();
    }
    // The unit's own item must be in the list to be selectable. With key 7 and names that resolve
    // to keys 1 and 3, the item of key 7 is appended as the third.
    if (key != 0 && !found)
        if (const KTCMSearchItem *item = KTCMSearchItems::searchItemAtSearchKey(key); item && !items.contains(*item))
            items << *item;
    if (!items.isEmpty()) {
        m_ruleItem->setInitItemList(items, true);
        // Key 0 means no item was recorded; the item with tag 1 is selected instead.
        m_ruleItem->selectItemWithTag(key != 0 ? key : 1);
    }
    (unit.getCompoundType() == 1 ? m_and : m_or)->setChecked(true);
    // Needed although setChecked above may trigger checkRule: toggled is not emitted when the
    // state stays the same.
    validateControls(m_check->isChecked());
    if (!m_SubView)
        return true;
    if (auto *text = qobject_cast<KTCMStringRuleView *>(m_SubView))
        text->setGroupNameMode(key == 2);
    return m_SubView->restoreFromPredicateUnit(unit);
}
