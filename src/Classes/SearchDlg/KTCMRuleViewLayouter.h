// The rows of the search-rule dialog: makes each row with the editor of its
// value type, stacks at most ten of them, keeps their buttons, connectors,
// enabling and tab order right, and writes them into a rule set or makes
// them from one.
#pragma once

#include "Classes/SearchCore/KTCMPredicate.h"

#include <QObject>

class KTCMBaseRuleView;
class KTCMRuleTypeView;
class KTCMSearchItemDlgController;
class QVBoxLayout;
class QWidget;

class KTCMRuleViewLayouter : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxRows = int(KTCMPredicate::MaxUnits);

    // The rows go into the box's layout.
    explicit KTCMRuleViewLayouter(QWidget *contentBox, QObject *parent = nullptr);

    // One empty text row.
    void initLayout();
    // Rows from a rule set; the number of rows, or -1 when the rule set has
    // no first unit or a row refuses its unit.
    int restoreLayout(const KTCMPredicate &ruleSet);

    // A row with the editor of a value type (0: none); null when the type has no editor.
    KTCMBaseRuleView *createBaseRuleView(qint64 valueType);
    KTCMRuleTypeView *createSubView(qint64 valueType);

    // Adds a row below the given one (or the last), removes one, or clears all.
    void addRule(KTCMBaseRuleView *below);
    void removeRule(KTCMBaseRuleView *row);
    void removeAllRule();

    // Whether any row is in use; with notify the dialog's buttons follow.
    bool checkUseView(bool notify);
    void setCheckView() { checkUseView(true); }

    // The rows written into a rule set; the number of units written.
    qsizetype setParam2PredicateFromBaseViews(KTCMPredicate &ruleSet);
    QList<std::shared_ptr<KTCMPredicateUnit>> createRulesFromBaseViews();
    int countViews() const { return int(m_RuleViews.size()); }
    const QList<KTCMBaseRuleView *> &baseViews() const { return m_RuleViews; }

    KTCMSearchItemDlgController *itemDlgController() const { return m_ItemDlgController; }
    void setItemDlgController(KTCMSearchItemDlgController *chooser) { m_ItemDlgController = chooser; }
    int docYear() const { return m_DocYear; }
    void setDocYear(int year) { m_DocYear = year; }
    bool isRestore() const { return m_isLayoutRestore; }
    bool isAnimating() const { return m_isAnimating; }
    // The controls before the first row and after the last in the tab chain.
    void setTabEnds(QWidget *before, QWidget *after);

signals:
    void buttonStateChanged(bool anyRowInUse);

private:
    void insertRow(KTCMBaseRuleView *row, int at);
    void takeRow(KTCMBaseRuleView *row);
    void renumber();
    void linkTabChain();

    QWidget *m_contentBox;
    QVBoxLayout *m_layout;
    QList<KTCMBaseRuleView *> m_RuleViews;
    KTCMSearchItemDlgController *m_ItemDlgController = nullptr;
    QWidget *m_tabBefore = nullptr;
    QWidget *m_tabAfter = nullptr;
    int m_DocYear = 0;
    bool m_isAnimating = false;
    bool m_AvailableCheck = false;
    bool m_isLayoutRestore = false;
};
