// The receiver-information editor (value type 12): which row of the addresses
// and contact slots (sixteen sub-fields), and then either a text operator and
// a text, on or off (the special-number flag), or the kind of a slot (phone,
// messaging, e-mail, URL or social kinds), which is itself the condition.
#pragma once

#include "KTCMConditionRuleView.h"

class QAction;
class QLineEdit;
class QToolButton;

class KTCMReceiverInfRuleView : public KTCMConditionRuleView {
    Q_OBJECT
public:
    explicit KTCMReceiverInfRuleView(QWidget *parent = nullptr);

    qint64 viewType() const override { return 12; }
    QComboBox *value() const { return m_value; }
    QLineEdit *textField() const { return m_TextField; }
    qint64 targetMode() const { return m_TargetMode; }
    void setTargetMode(qint64 mode);
    // The sub key a sub-field entry writes.
    static qint64 subKeyForEntry(int entry);

    void selectCond() override;
    void validateControls(bool enabled) override;
    QWidget *setTabOrder(QWidget *before, QWidget *after) override;
    bool load2PredicateUnit(KTCMPredicateUnit &unit) override;
    bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit) override;

private:
    void updateValuePopupMenu();
    QComboBox *m_value = nullptr;
    QLineEdit *m_TextField = nullptr;
    QToolButton *m_fuzzy = nullptr;
    QAction *m_caseSensitive = nullptr;
    QAction *m_companySensitive = nullptr;
    qint64 m_TargetMode = -1;
};
