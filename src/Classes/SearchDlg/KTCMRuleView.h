// The views of a rule row: KTCMRuleView is the common base (the layouter,
// the row an editor sits in, the row's position); KTCMRuleTypeView is the
// base of the value editors, one per value type, which turn their controls
// into a rule unit's operator, sub key and values and back.
#pragma once

#include "Classes/SearchCore/KTCMPredicateUnit.h"

#include <QWidget>

class KTCMRuleViewLayouter;
class QComboBox;

class KTCMRuleView : public QWidget {
    Q_OBJECT
public:
    explicit KTCMRuleView(QWidget *parent = nullptr) : QWidget(parent) {}

    void setLayouter(KTCMRuleViewLayouter *layouter) { m_Layouter = layouter; }
    KTCMRuleViewLayouter *layouter() const { return m_Layouter; }
    void setBaseView(KTCMRuleView *row) { m_BaseView = row; }
    KTCMRuleView *baseView() const { return m_BaseView; }
    virtual void setIndex(qint64 index, qint64 viewCount);
    qint64 index() const { return m_Index; }

    // The value type of an editor type: 1 to 13 as they are, anything else 0.
    static qint64 searchKeyTypeWithViewType(qint64 viewType);

private:
    KTCMRuleViewLayouter *m_Layouter = nullptr;
    KTCMRuleView *m_BaseView = nullptr;
    qint64 m_Index = -1;
};

class KTCMRuleTypeView : public KTCMRuleView {
    Q_OBJECT
public:
    explicit KTCMRuleTypeView(QWidget *parent = nullptr);

    virtual qint64 viewType() const { return 0; }
    void setViewType(qint64 type) { m_ViewType = type; }
    QComboBox *cond() const { return m_cond; }

    virtual void validateControls(bool enabled);
    virtual void initValues();
    // Links the editor's controls into the tab chain between two controls;
    // answers the editor's last control.
    virtual QWidget *setTabOrder(QWidget *before, QWidget *after);
    int indexOfCondition() const;

    // A new unit of the editor's value type, filled by load2PredicateUnit.
    std::unique_ptr<KTCMPredicateUnit> createPredicateUnit();
    // Writes the editor's part of a unit; false when its choice maps to no operator.
    virtual bool load2PredicateUnit(KTCMPredicateUnit &unit);
    virtual bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit);

signals:
    // The editor's width changed (a value field shown or hidden).
    void orgSizeChanged();

protected:
    // Fills a pop-up with titles (localization keys) tagged in order.
    static void fillPopup(QComboBox *popup, const QStringList &titleKeys, const QList<int> &tags = {});
    QComboBox *m_cond = nullptr;
    qint64 m_ViewType = 0;
};
