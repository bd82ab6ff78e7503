// A segmented bar of the view types with the last three in one pop-up; the
// history view controller of the chosen type comes from the history view
// manager, and the chosen type is announced to the window. The history
// filter of the shown type is edited in a popover on a copy; OK hands the
// copy to the window, which stores it.

#include "KTCMViewSelectorBarController.h"

#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryOutlineView.h"
#include "Classes/ContactManager/History/ViewController/KTCMHistoryViewManager.h"
#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/Util/KTControllUtil.h"
#include "Classes/Util/KTViewSelectbarButtonCell.h"
#include "KTCMEventFilters.h"
#include "KTCMPrintFilterViewController.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

// Keeps one selected view type, 0 to 5, and makes the buttons, the pop-up title and the filter
// button follow it. User clicks go through choose, which announces the change around
// selectViewTypeWithViewType; code that calls the latter directly sends no signals. Types 3 to 5
// share the button with id 3, so m_viewType, not the checked button, tells which of them is
// selected. Filter editing needs a book and works on a copy owned by the bar, which listeners read
// when eventFilterDidChange is emitted.
QString KTCMViewSelectorBarController::titleForViewType(int viewType)
{
    static const char *titles[] = {"連絡先", "挨拶状", "贈答", "約束", "招待", "連絡履歴"};
    return viewType >= 0 && viewType <= 5 ? QString::fromUtf8(titles[viewType]) : QString();
}

int KTCMViewSelectorBarController::historyViewTypeForSelectBarType(int viewType)
{
    // 999 marks a type without a history view; historyViewControllerForSelectedViewSelector turns
    // it into null.
    return viewType >= 1 && viewType <= 5 ? viewType : 999;
}

KTCMViewSelectorBarController::KTCMViewSelectorBarController(QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_popup(new QToolButton(this)),
      m_eventFilter(new QToolButton(this)), m_historyViewManager(std::make_unique<KTCMHistoryViewManager>())
{
    setObjectName(QStringLiteral("ViewSelectorBar"));
    setFixedHeight(32);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addStretch();
    m_group->setExclusive(true);
    for (int type = 0; type < 3; ++type) {
        auto *b = new KTViewSelectbarButtonCell(this);
        b->setText(titleForViewType(type));
        b->setCheckable(true);
        m_group->addButton(b, type);
        layout->addWidget(b);
    }
    // Appointments, invitations and communication logs share one pop-up cell.
    m_popup->setCheckable(true);
    // The main part of the button acts as a normal click with id 3, while its arrow opens the menu
    // of the three types.
    m_popup->setPopupMode(QToolButton::MenuButtonPopup);
    m_popup->setText(titleForViewType(3));
    auto *menu = new QMenu(m_popup);
    for (int type = 3; type <= 5; ++type)
        menu->addAction(titleForViewType(type), this, [this, type] { choose(type); });
    m_popup->setMenu(menu);
    m_group->addButton(m_popup, 3);
    layout->addWidget(m_popup);
    layout->addStretch();
    m_eventFilter->setObjectName(QStringLiteral("eventFilterButton"));
    m_eventFilter->setText(QStringLiteral("絞り込み"));
    m_eventFilter->setEnabled(false);
    layout->addWidget(m_eventFilter);
    connect(m_eventFilter, &QToolButton::clicked, this, &KTCMViewSelectorBarController::clickEventFilter);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        // A click on the shared button keeps the pop-up type already selected: with type 5
        // selected, id 3 becomes choose(5). Coming from types 0 to 2 it selects type 3, whatever
        // title the button had.
        choose(id == 3 && isViewTypeContact() ? m_viewType : id);
    });
    // Comes last because it uses the button group, the pop-up and the filter button. No book is
    // set yet, so no stored filter is looked up.
    selectViewTypeWithViewType(0);
}

KTCMViewSelectorBarController::~KTCMViewSelectorBarController()
{
    m_filterObserver.reset();
    // The popover goes before the filter copy it points at.
    delete m_filterViewController;
}

void KTCMViewSelectorBarController::setAddressBook(KTCMAddressBook *book)
{
    // The bar does not own the book and keeps a plain pointer, so it must be given another book or
    // null before this one is destroyed.
    m_book = book;
    updateEventFilterButtonStatus(m_cardVisible);
}

KTCMAbstractHistoryViewController *KTCMViewSelectorBarController::historyViewControllerForSelectedViewSelector()
{
    const int type = historyViewTypeForSelectBarType(m_viewType);
    if (type == 999)
        return nullptr;
    KTCMAbstractHistoryViewController *c = m_historyViewManager->controllerForViewType(type);
    if (c)
        c->outlineView()->header()->setStretchLastSection(true);
    return c;
}

void KTCMViewSelectorBarController::selectViewTypeWithViewType(int viewType)
{
    if (viewType < 0 || viewType > 5)
        return;
    m_viewType = viewType;
    if (viewType >= 3)
        m_popup->setText(titleForViewType(viewType));
    // Types 3, 4 and 5 all map to button 3, so type 5 checks the pop-up button.
    if (QAbstractButton *b = m_group->button(qMin(viewType, 3)))
        b->setChecked(true);
    updateEventFilterButtonStatus(m_cardVisible);
}

void KTCMViewSelectorBarController::updateEventFilterButtonStatus(bool cardVisible)
{
    // Remembered so that a later change of type or book can refresh the button without knowing the
    // card state.
    m_cardVisible = cardVisible;
    const bool shown = !cardVisible && isFilterableViewType(m_viewType);
    m_eventFilter->setVisible(shown);
    m_eventFilter->setEnabled(shown && m_book);
    // Without a book a filterable type may still show the button, but disabled and with its title
    // colour unchanged.
    if (!m_book)
        return;
    const auto filter = KTCMEventFilters::eventFilterByHistoryType(m_book->root(), m_viewType);
    KTButtonUtil::setButtonColorTitleColor(m_eventFilter, filter && filter->isSetPredicate()
                                                              ? QColor(34, 151, 249)
                                                              : palette().color(QPalette::ButtonText));
}

void KTCMViewSelectorBarController::clickEventFilter()
{
    if (!isFilterableViewType(m_viewType) || !m_book)
        return;
    const auto stored = KTCMEventFilters::eventFilterByHistoryType(m_book->root(), m_viewType);
    if (!stored)
        return;
    if (!m_filterViewController) {
        m_filterViewController = new KTCMPrintFilterViewController(this);
        connect(m_filterViewController, &KTCMPrintFilterViewController::closed, this,
                [this] { m_filterObserver.reset(); });
    }
    // The popover edits a copy: Cancel leaves the stored filter as it was.
    auto copy = std::make_unique<KTCMPrintFilter>(stored->deepCopy());
    m_filterViewController->setPrintFilter(copy.get());
    // The popover already points at the new copy when this assignment frees the previous one; the
    // other order would leave it pointing at a destroyed filter.
    m_editedFilter = std::move(copy);
    // Bound to this copy only, so changes to other filters are not reported. Opening the popover
    // again replaces the earlier observer.
    m_filterObserver = vp::ScopedObserver(QStringLiteral("KTCMPrintFilterDidChange"), m_editedFilter.get(),
                                          [this](const vp::Notification &) { emit eventFilterDidChange(); });
    m_filterViewController->showBelow(m_eventFilter);
}

void KTCMViewSelectorBarController::choose(int viewType)
{
    // Sent even when the type stays the same, and before m_viewType changes, so directly connected
    // slots still see the old selection.
    emit viewSelectorBarSelectionWillChange(viewType);
    if (viewType == m_viewType) {
        // A click on the current type sends no did-change signal, but the checked button and the
        // title are set again.
        selectViewTypeWithViewType(viewType);
        return;
    }
    selectViewTypeWithViewType(viewType);
    emit viewSelectorBarSelectionDidChange(viewType);
}
