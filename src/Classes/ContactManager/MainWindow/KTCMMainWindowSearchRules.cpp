// The search-rule dialog from the address-book window: a search with
// conditions (its result is the search group, which can be kept as a smart
// group), a new smart group, and editing the rules of the selected smart or
// search group. The dialog's last rules are kept for the next time.
#include "KTCMMainWindowController.h"

#include "GroupInfItem.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMSearchMgr.h"
#include "Classes/SearchDlg/KTCMSearchRuleDlgController.h"
#include "ContactXML.h"

#include <QMainWindow>

KTCMSearchRuleDlgController *KTCMMainWindowController::openSearchRuleDialog(int purpose,
                                                                           const std::optional<KTCMPredicate> &rules)
{
    KTCMAddressBook *book = addressBook();
    if (!book || m_searchRuleDialog)
        return nullptr;
    commitEditing();
    auto *sheet = new KTCMSearchRuleDlgController(window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_searchRuleDialog = sheet;
    const ContactXML *root = book->root();
    const int year = root ? root->valueForKey(QStringLiteral("nowYear")).toInt() : 0;
    sheet->beginSheet(purpose, rules, year,
                      [this](KTCMSearchRuleDlgController *s, int code) { searchRuleDialogDidEnd(s, code); });
    return sheet;
}

KTCMSearchRuleDlgController *KTCMMainWindowController::searchRuleDialog() const
{
    return m_searchRuleDialog;
}

KTCMSearchRuleDlgController *KTCMMainWindowController::searchWithCondition()
{
    return openSearchRuleDialog(KTCMSearchRuleDlgController::SearchWithConditions, std::nullopt);
}

KTCMSearchRuleDlgController *KTCMMainWindowController::addSmartGroup()
{
    return openSearchRuleDialog(KTCMSearchRuleDlgController::NewSmartGroup,
                                KTCMSearchMgr::defaultSettingForSearchGeneral());
}

KTCMSearchRuleDlgController *KTCMMainWindowController::editSearchCondition()
{
    KTCMAddressBook *book = addressBook();
    GroupInfItem *group = book ? book->selectedGroup() : nullptr;
    if (!group)
        return nullptr;
    const int kind = group->groupTypeIDValue();
    if (kind != GroupInfItem::Smart && kind != GroupInfItem::Search)
        return nullptr;
    auto rules = KTCMPredicate::fromVariant(group->groupPredicate());
    return openSearchRuleDialog(kind == GroupInfItem::Smart ? KTCMSearchRuleDlgController::EditSmartGroup
                                                            : KTCMSearchRuleDlgController::EditSearchGroup,
                                rules ? rules : std::optional<KTCMPredicate>(KTCMSearchMgr::defaultSettingForSearchGeneral()));
}

void KTCMMainWindowController::searchRuleDialogDidEnd(KTCMSearchRuleDlgController *sheet, int code)
{
    KTCMAddressBook *book = addressBook();
    const int purpose = sheet->searchType();
    sheet->close();
    if (!book || code == KTCMSearchRuleDlgController::Cancelled)
        return;
    const KTCMPredicate rules = sheet->getPredicate();
    KTCMSearchMgr &manager = KTCMSearchMgr::sharedKTCMSearchMgr();
    manager.setUserDefault(rules, KTCMSearchMgr::Sender::General);
    switch (purpose) {
    case KTCMSearchRuleDlgController::NewSmartGroup:
        if (book->addSmartGroup(rules) && m_sidebar)
            m_sidebar->editSelectedGroupName();
        break;
    case KTCMSearchRuleDlgController::EditSmartGroup:
        book->setSmartGroupRules(book->selectedGroup(), rules);
        break;
    default:
        // A search (new or again): the matches are the search group, which
        // saving keeps as a smart group.
        book->addSearchGroup(rules);
        if (code == KTCMSearchRuleDlgController::SaveRule)
            saveAsSmartGroup();
        break;
    }
}
