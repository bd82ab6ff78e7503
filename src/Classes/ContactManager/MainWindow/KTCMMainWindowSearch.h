// The searches of one address-book window: the toolbar's search field with
// its option menu (a text shows the matching contacts as the search group,
// an empty text ends the search), keeping the search group as a smart group,
// and the search-rule dialog as a sheet (a search with conditions, a new
// smart group, the rules of the selected smart or search group). The window
// controller owns it and registers its commands.
#pragma once

#include <QPointer>
#include <QString>

#include <optional>

class KTCMMainWindowController;
class KTCMPredicate;
class KTCMSearchOptionMenuController;
class KTCMSearchRuleDlgController;
class QLineEdit;
namespace vp {
class CommandHandlers;
}

class KTCMMainWindowSearch {
public:
    explicit KTCMMainWindowSearch(KTCMMainWindowController &window);
    ~KTCMMainWindowSearch();
    KTCMMainWindowSearch(const KTCMMainWindowSearch &) = delete;
    KTCMMainWindowSearch &operator=(const KTCMMainWindowSearch &) = delete;

    // Takes the toolbar's field; the switches of the last search-field
    // search carry over, and every window starts with the first option.
    void setSearchField(QLineEdit *field);
    QLineEdit *searchField() const { return m_search; }
    KTCMSearchOptionMenuController *searchOptionMenuController() const { return m_options; }
    // "searchInDocument:", "saveAsSmartGroup:" and the dialog's commands
    // ("searchWithCondition:", "addSmartGroup:", "editSearchCondition:"; one
    // sheet at a time).
    void registerCommands(vp::CommandHandlers &commands);

    // Searches the field's text; an empty text ends the search.
    void selectSeek();
    // Empties the field without searching.
    void deselectSeek();
    // Shows a text in the field without searching (undo and redo).
    void setSearchTextSilently(const QString &text);
    // The search group's rules become a smart group; the field is emptied.
    void saveAsSmartGroup();

    // The dialog as a sheet on the window (null when it cannot open now);
    // it ends by itself.
    KTCMSearchRuleDlgController *searchWithCondition();
    KTCMSearchRuleDlgController *addSmartGroup();
    KTCMSearchRuleDlgController *editSearchCondition();
    KTCMSearchRuleDlgController *searchRuleDialog() const;

private:
    // False, with the refusal shown, when the book holds all the groups it may.
    bool mayMakeGroup() const;
    KTCMSearchRuleDlgController *openSearchRuleDialog(int purpose, const std::optional<KTCMPredicate> &rules);
    void searchRuleDialogDidEnd(KTCMSearchRuleDlgController *sheet, int code);

    KTCMMainWindowController &m_window;
    QPointer<QLineEdit> m_search;
    KTCMSearchOptionMenuController *m_options = nullptr;
    QPointer<KTCMSearchRuleDlgController> m_dialog;
    bool m_settingText = false;
};
