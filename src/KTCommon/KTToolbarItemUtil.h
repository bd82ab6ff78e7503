// Toolbar helpers. A toolbar item is a QAction; its target is the object that
// answers the validation questions below (through these interfaces).
#pragma once

#include <QAction>
#include <QPointer>

class KTToolbarItemValidation {
public:
    virtual ~KTToolbarItemValidation() = default;
    virtual bool validateToolbarItem(QAction *item) = 0;
};

class KTUserInterfaceValidation {
public:
    virtual ~KTUserInterfaceValidation() = default;
    virtual bool validateUserInterfaceItem(QAction *item) = 0;
};

class KTToolbarItemUtil {
public:
    // The property holding an item's menu form.
    static constexpr const char *MenuFormProperty = "menuFormRepresentation";
    // Gives the item a menu form (shown when the toolbar shows text only or
    // the item overflows): a new action with the item's label that triggers it.
    static QAction *setupToolbarItemOnlyLabelMenu(QAction *toolbarItem);
    static QAction *menuFormRepresentation(const QAction *toolbarItem);
};

// An item whose enabled state comes from its target: the user-interface answer
// wins over the toolbar answer; without a target the item is enabled.
class KTValidateToolbarItem : public QAction {
    Q_OBJECT
public:
    explicit KTValidateToolbarItem(const QString &label = QString(), QObject *parent = nullptr);
    QObject *target() const { return m_target; }
    void setTarget(QObject *target) { m_target = target; }
    void validate();

private:
    QPointer<QObject> m_target;
};
