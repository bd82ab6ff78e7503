// The searches of the address-book window: the search field, and the
// search-rule dialog (a search with conditions, whose result is the search
// group that can be kept as a smart group, a new smart group, and editing the
// rules of the selected smart or search group). The dialog's last rules are
// kept for the next time.
#include "KTCMMainWindowSearch.h"

#include "KTCMGroupSidebar.h"
#include "KTCMMainWindowController.h"
#include "KTCMSearchOptionMenuController.h"
#include "KTCMWindowUsageReport.h"

#include "GroupInfItem.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMSearchMgr.h"
#include "Classes/SearchDlg/KTCMSearchRuleDlgController.h"
#include "Classes/Util/KTFontUtilControls.h"
#include "ContactXML.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/UI/Commands.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Store/Predicate.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QShortcut>
#include <QThreadPool>
#include <QToolBar>

KTCMMainWindowSearch::KTCMMainWindowSearch(KTCMMainWindowController &window) : m_window(window) {}

KTCMMainWindowSearch::~KTCMMainWindowSearch() = default;

// Must run before selectSeek() can search, because the field and the option menu that it reads are
// set here.
void KTCMMainWindowSearch::setSearchField(QLineEdit *field)
{
    // The kana and fold tables a search's first key reads are built beside
    // the window (once per process), not in that key's turn.
    static const bool tablesStarted = [] {
        // A static initializer runs once per process, so a second window's field starts no second
        // build. The work goes to a pool thread and this call does not wait for it.
        vp::startOnPool(vp::workerPool(), [] {
            KTTextConversion::prepareTables();
            vp::prepareFoldTables();
        });
        return true;
    }();
    (void)tablesStarted;
    m_search = field;
    m_options = new KTCMSearchOptionMenuController(&m_window);
    m_options->setSearchField(field);
    // The option menu takes the font size of regular controls.
    KTFontUtilControls::changeMenuItemFontSize(m_options->menuTemplate(), QApplication::font().pointSizeF());
    // selectSeek() stores these rules after each search. Only the first unit is read, for its two
    // sensitivity switches; with no stored rules the menu keeps its own settings.
    if (const auto last = KTCMSearchMgr::sharedKTCMSearchMgr().getUserDefault(KTCMSearchMgr::Sender::SearchField))
        if (const KTCMPredicateUnit *first = last->getPredicateUnitAtIndex(0)) {
            m_options->setIsCaseSensitive(first->getCaseSensitive());
            m_options->setIsCompanyCaseSensitive(first->getCompanySensitive());
        }
    // The window controller is the context object, so the connection ends with it. m_settingText
    // is up while setSearchTextSilently() writes, which keeps that text from starting a search.
    QObject::connect(field, &QLineEdit::textChanged, &m_window, [this] {
        if (!m_settingText)
            selectSeek();
    });
    // Escape in the field empties it, which ends the search.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), field, nullptr, nullptr, Qt::WidgetShortcut);
    // The widget context limits the shortcut to the time the field has the keyboard. clear() emits
    // textChanged, and so reaches selectSeek() with an empty text.
    escape->setObjectName(QStringLiteral("searchFieldEscape"));
    QObject::connect(escape, &QShortcut::activated, field, [field] {
        if (!field->text().isEmpty())
            field->clear();
    });
}

void KTCMMainWindowSearch::registerCommands(vp::CommandHandlers &c)
{
    // Looked up once and captured by the validators below, which use it without a null test: the
    // book must exist before the commands are registered and outlive them.
    KTCMAddressBook *book = m_window.addressBook();
    c.add(QStringLiteral("searchInDocument:"), [this] {
        if (m_search && m_window.toolbar() && m_window.toolbar()->isVisible())
            m_search->setFocus(Qt::ShortcutFocusReason);
    });
    c.add(QStringLiteral("saveAsSmartGroup:"), [this] { saveAsSmartGroup(); },
          [book] { return book->searchGroups().isSelected(); });
    // m_dialog is a QPointer and turns null when the sheet is deleted, which makes the three
    // dialog commands available again without any reset here.
    c.add(QStringLiteral("searchWithCondition:"), [this] { searchWithCondition(); }, [this] { return !m_dialog; });
    c.add(QStringLiteral("addSmartGroup:"), [this] { addSmartGroup(); }, [this] { return !m_dialog; });
    c.add(QStringLiteral("editSearchCondition:"), [this] { editSearchCondition(); }, [this, book] {
        const GroupInfItem *g = book->selectedGroup();
        // No selected group gives -1, which is meant to match neither kind.
        const int kind = g ? g->groupTypeIDValue() : -1;
        return !m_dialog && (kind == GroupInfItem::Smart || kind == GroupInfItem::Search);
    });
}

// Runs on each text change, not only on a finished word: typing "abc" letter by letter searches
// three times, each with the whole text so far. The text and the menu's option and switches fill
// the rule template, and the result is shown as the search group.
void KTCMMainWindowSearch::selectSeek()
{
    KTCMAddressBook *book = m_window.addressBook();
    if (!book || !m_search)
        return;
    const QString text = m_search->text();
    if (text.isEmpty()) {
        // Ending the search is no undo step and leaves the book unedited.
        if (book->searchGroups().isSelected())
            book->searchGroups().deleteSearchGroup(0);
        return;
    }
    KTCMWindowUsageReport::send(kAddressBookWindowSearchFunctionNo);
    auto rules = KTCMPredicUtil::predicateWithTemplate(KTCMPredicUtil::predicateTemplatePath(), text,
                                                       m_options->searchOption(), m_options->isCaseSensitive(),
                                                       m_options->isCompanyCaseSensitive());
    if (!rules)
        return;
    // The rules get their predicate from the book's context before the group is made from them.
    rules->makePredicate(book->searchGroups().predicateContext());
    book->searchGroups().addSearchGroup(*rules);
    KTCMSearchMgr::sharedKTCMSearchMgr().setUserDefault(*rules, KTCMSearchMgr::Sender::SearchField);
    // Gives the keyboard back to the field, so that typing can go on once the group is shown.
    m_search->setFocus(Qt::OtherFocusReason);
}

void KTCMMainWindowSearch::setSearchTextSilently(const QString &text)
{
    if (!m_search || m_search->text() == text)
        return;
    // setText() emits textChanged before it returns, so the flag has to be up just around this
    // call. Left up, it would stop later typing from searching.
    m_settingText = true;
    m_search->setText(text);
    m_settingText = false;
}

// Goes through the silent setter because an empty text that reaches selectSeek() would delete the
// selected search group.
void KTCMMainWindowSearch::deselectSeek()
{
    setSearchTextSilently(QString());
}

void KTCMMainWindowSearch::saveAsSmartGroup()
{
    KTCMAddressBook *book = m_window.addressBook();
    // All refusals come before commitEditing(), so a save that cannot happen leaves the edit and
    // the field's text alone. Past this point the field is emptied even if no group is made; only
    // the name editing depends on success.
    if (!book || !book->searchGroups().isSelected() || !mayMakeGroup())
        return;
    m_window.commitEditing();
    const bool made = book->searchGroups().saveSearchGroupAsSmartGroup();
    deselectSeek();
    if (made && m_window.groupList())
        m_window.groupList()->editSelectedGroupName();
}

// Shared opening of the sheet for all purposes. It returns null without a book or while another
// sheet exists; otherwise the result arrives later in searchRuleDialogDidEnd().
KTCMSearchRuleDlgController *KTCMMainWindowSearch::openSearchRuleDialog(int purpose,
                                                                           const std::optional<KTCMPredicate> &rules)
{
    KTCMAddressBook *book = m_window.addressBook();
    if (!book || m_dialog)
        return nullptr;
    m_window.commitEditing();
    auto *sheet = new KTCMSearchRuleDlgController(m_window.window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Set before the sheet begins, so that a second request is refused from here on. Deletion on
    // close clears it.
    m_dialog = sheet;
    const ContactXML *root = book->root();
    // A book without a root passes 0 as the year.
    const int year = root ? root->nowYear().toInt() : 0;
    sheet->beginSheet(purpose, rules, year,
                      [this](KTCMSearchRuleDlgController *s, int code) { searchRuleDialogDidEnd(s, code); });
    return sheet;
}

KTCMSearchRuleDlgController *KTCMMainWindowSearch::searchRuleDialog() const
{
    return m_dialog;
}

KTCMSearchRuleDlgController *KTCMMainWindowSearch::searchWithCondition()
{
    return openSearchRuleDialog(KTCMSearchRuleDlgController::SearchWithConditions, std::nullopt);
}

bool KTCMMainWindowSearch::mayMakeGroup() const
{
    KTCMGroupSidebar *sidebar = m_window.groupList();
    // Without a sidebar there is nothing to ask, and the group is allowed.
    return !sidebar || sidebar->canMakeGroup();
}

KTCMSearchRuleDlgController *KTCMMainWindowSearch::addSmartGroup()
{
    // A book at its number of groups takes no smart group: asked before the
    // rules are filled in.
    if (!mayMakeGroup())
        return nullptr;
    return openSearchRuleDialog(KTCMSearchRuleDlgController::NewSmartGroup,
                                KTCMSearchMgr::defaultSettingForSearchGeneral());
}

KTCMSearchRuleDlgController *KTCMMainWindowSearch::editSearchCondition()
{
    KTCMAddressBook *book = m_window.addressBook();
    GroupInfItem *group = book ? book->selectedGroup() : nullptr;
    if (!group)
        return nullptr;
    // Tests the kind again although the command's validator does, since this method can also be
    // called directly.
    const int kind = group->groupTypeIDValue();
    if (kind != GroupInfItem::Smart && kind != GroupInfItem::Search)
        return nullptr;
    // Rules that cannot be read back from the group are replaced by the general default, so the
    // sheet still opens.
    auto rules = KTCMPredicate::fromVariant(group->groupPredicate());
    return openSearchRuleDialog(kind == GroupInfItem::Smart ? KTCMSearchRuleDlgController::EditSmartGroup
                                                            : KTCMSearchRuleDlgController::EditSearchGroup,
                                rules ? rules : std::optional<KTCMPredicate>(KTCMSearchMgr::defaultSettingForSearchGeneral()));
}

void KTCMMainWindowSearch::searchRuleDialogDidEnd(KTCMSearchRuleDlgController *sheet, int code)
{
    KTCMAddressBook *book = m_window.addressBook();
    const int purpose = sheet->searchType();
    // Deletion on close is deferred to the event loop, so the sheet can still be read for its
    // rules below. Until then m_dialog stays set.
    sheet->close();
    if (!book || code == KTCMSearchRuleDlgController::Cancelled)
        return;
    const KTCMPredicate rules = sheet->getPredicate();
    KTCMSearchMgr &manager = KTCMSearchMgr::sharedKTCMSearchMgr();
    // Kept apart from the search field's rules, under its own sender. A cancelled sheet returns
    // earlier and leaves the stored rules as they were.
    manager.setUserDefault(rules, KTCMSearchMgr::Sender::General);
    switch (purpose) {
    case KTCMSearchRuleDlgController::NewSmartGroup:
        // addSmartGroup() asked for room before the sheet opened; it is asked again now that the
        // group is really made. The chain starts name editing only after a group was added.
        if (mayMakeGroup() && book->searchGroups().addSmartGroup(rules) && m_window.groupList())
            m_window.groupList()->editSelectedGroupName();
        break;
    case KTCMSearchRuleDlgController::EditSmartGroup:
        book->searchGroups().setSmartGroupRules(book->selectedGroup(), rules);
        break;
    default:
        // A search (new or again): the matches are the search group, which
        // saving keeps as a smart group.
        book->searchGroups().addSearchGroup(rules);
        // Has to follow addSearchGroup(), because saveAsSmartGroup() does nothing unless a search
        // group is selected.
        if (code == KTCMSearchRuleDlgController::SaveRule)
            saveAsSmartGroup();
        break;
    }
}
