// The search-rule dialog, a sheet on the address-book window: up to ten rule
// rows over one rule set, for a one-off search (purpose 0), a new smart group
// (1), or editing the rules of a smart group (2) or of the search group (3).
// It ends with 0 (cancelled), 1 (run) or 2 (save); on 1 and 2 the rows are
// written into the rule set, whose query is rebuilt.
#pragma once

#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"

#include <QDialog>

#include <functional>

class KTCMRuleViewLayouter;
class KTCMSearchItemDlgController;
class QPushButton;

class KTCMSearchRuleDlgController : public QDialog {
    Q_OBJECT
public:
    enum Purpose { SearchWithConditions = 0, NewSmartGroup = 1, EditSmartGroup = 2, EditSearchGroup = 3 };
    enum ReturnCode { Cancelled = 0, RunSearch = 1, SaveRule = 2 };

    explicit KTCMSearchRuleDlgController(QWidget *documentWindow);

    // Opens the sheet for a purpose on a rule set (none: the last rule set of
    // the search dialog); didEnd gets the return code when it closes.
    void beginSheet(int searchType, const std::optional<KTCMPredicate> &ruleSet, int docYear,
                    std::function<void(KTCMSearchRuleDlgController *, int)> didEnd);

    const KTCMPredicate &getPredicate() const { return m_Predicate; }
    int searchType() const { return m_buttonViewType; }
    void setSearchType(int type);

    KTCMRuleViewLayouter *ruleViewLayouter() const { return m_ruleViewLayouter; }
    KTCMSearchItemDlgController *itemDlgController() const { return m_ItemDlgController; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *saveButton() const { return m_saveButton; }   // tag 502
    QPushButton *clearButton() const { return m_clearButton; } // tag 503
    QPushButton *cancelButton() const { return m_cancelButton; } // tag 500

    void runSearch();
    void saveRule();
    void cancelDlg();
    void removeAllRule();
    void setButtonState(bool anyRowInUse);
    // Closing the sheet (Esc, the close button) cancels.
    void reject() override { cancelDlg(); }

private:
    void switchButtonView();
    void end(int code);

    KTCMRuleViewLayouter *m_ruleViewLayouter = nullptr;
    KTCMSearchItemDlgController *m_ItemDlgController = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    int m_buttonViewType = 0;
    KTCMPredicate m_Predicate;
    KTCMPredicateParser m_PredicateParser;
    int m_DocYear = 0;
    std::function<void(KTCMSearchRuleDlgController *, int)> m_didEnd;
};
