// The text editor (value type 1): contains, does not contain, equals, does not
// equal, begins with, ends with; the text (at most 120 UTF-16 units) and the
// two matching switches of the field's menu. In group-name mode (the tag-group
// item) only "equals" can be chosen.
#pragma once

#include "KTCMRuleView.h"

class QAction;
class QLineEdit;
class QToolButton;

class KTCMStringRuleView : public KTCMRuleTypeView {
    Q_OBJECT
public:
    explicit KTCMStringRuleView(QWidget *parent = nullptr);

    qint64 viewType() const override { return 1; }
    QLineEdit *value() const { return m_value; }
    QAction *caseSensitiveSwitch() const { return m_caseSensitive; }
    QAction *companySensitiveSwitch() const { return m_companySensitive; }

    void setGroupNameMode(bool on);
    bool isGroupNameMode() const { return m_groupNameMode; }

    void validateControls(bool enabled) override;
    void initValues() override;
    QWidget *setTabOrder(QWidget *before, QWidget *after) override;
    bool load2PredicateUnit(KTCMPredicateUnit &unit) override;
    bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit) override;

    // The menu of matching switches a text field offers ("SearchFuzzyMenu").
    static QToolButton *makeFuzzyMenuButton(QWidget *parent, QAction **caseSensitive, QAction **companySensitive);

private:
    QLineEdit *m_value = nullptr;
    QToolButton *m_fuzzy = nullptr;
    QAction *m_caseSensitive = nullptr;
    QAction *m_companySensitive = nullptr;
    bool m_groupNameMode = false;
};
