// One row of the search-rule dialog: the use check box, the item pop-up, the
// editor of the chosen item's value type, the connector to the next row (AND
// or OR) and the add and delete buttons. The row writes itself into a rule
// unit and sets itself back from one.
#pragma once

#include "KTCMRuleView.h"
#include "KTCMSearchItemPopup.h"

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QRadioButton;
class QToolButton;

class KTCMBaseRuleView : public KTCMRuleView {
    Q_OBJECT
public:
    explicit KTCMBaseRuleView(QWidget *parent = nullptr);

    // Sets the row up for a layouter; a row made while restoring does not
    // refresh its pop-up's frequently used items.
    void initLayout(KTCMRuleViewLayouter *layouter, bool restore);
    // Puts an editor in the row (none allowed); the old one goes.
    void locateRuleView(KTCMRuleTypeView *editor);
    void setIndex(qint64 index, qint64 viewCount) override;

    QCheckBox *ruleCheck() const { return m_check; }
    KTCMSearchItemPopup *ruleItem() const { return m_ruleItem; }
    QToolButton *addButton() const { return m_addBtn; }
    QToolButton *deleteButton() const { return m_delBtn; }
    QRadioButton *andButton() const { return m_and; }
    QRadioButton *orButton() const { return m_or; }
    KTCMRuleTypeView *subView() const { return m_SubView; }
    qint64 ruleType() const; // the editor's value type, -1 without one

    void setCompEnabled(bool enabled);
    bool isCompEnabled() const;
    void validateControls(bool enabled);
    // The first and last control of the row in the tab chain.
    QWidget *firstControl() const;
    QWidget *lastControl() const;
    void initTabOrder();

    std::unique_ptr<KTCMPredicateUnit> createPredicateUnit();
    bool load2PredicateUnit(KTCMPredicateUnit &unit);
    bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit);

    // Item-pop-up choices (also the chooser entry) and the chooser itself.
    void selectItem();
    int runSearchItemDialog();
    void checkRule();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void addRule();
    void delRule();

    QCheckBox *m_check = nullptr;
    KTCMSearchItemPopup *m_ruleItem = nullptr;
    QHBoxLayout *m_editorSlot = nullptr;
    QRadioButton *m_and = nullptr;
    QRadioButton *m_or = nullptr;
    QButtonGroup *m_comp = nullptr;
    QToolButton *m_addBtn = nullptr;
    QToolButton *m_delBtn = nullptr;
    KTCMRuleTypeView *m_SubView = nullptr;
    bool m_isRestore = false;
};
