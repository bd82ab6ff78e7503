// Toolbar helpers.
#include "KTCommon/KTToolbarItemUtil.h"

QAction *KTToolbarItemUtil::setupToolbarItemOnlyLabelMenu(QAction *toolbarItem)
{
    if (!toolbarItem)
        return nullptr;
    // The menu action is a child of the toolbar item and dies with it, so the captured pointer
    // stays valid. Its text is copied now and does not follow later label changes.
    auto *menuItem = new QAction(toolbarItem->text(), toolbarItem);
    QObject::connect(menuItem, &QAction::triggered, toolbarItem, [toolbarItem] { toolbarItem->trigger(); });
    // The old form must be fetched before the property is overwritten, or it would linger until
    // the item goes.
    if (QAction *old = menuFormRepresentation(toolbarItem))
        old->deleteLater();
    toolbarItem->setProperty(MenuFormProperty, QVariant::fromValue(static_cast<QObject *>(menuItem)));
    return menuItem;
}

QAction *KTToolbarItemUtil::menuFormRepresentation(const QAction *toolbarItem)
{
    if (!toolbarItem)
        return nullptr;
    return qobject_cast<QAction *>(toolbarItem->property(MenuFormProperty).value<QObject *>());
}

KTValidateToolbarItem::KTValidateToolbarItem(const QString &label, QObject *parent) : QAction(label, parent) {}

void KTValidateToolbarItem::validate()
{
    bool enabled = true;
    // The QPointer reads as null once the target is destroyed, which leaves the item enabled.
    if (QObject *target = m_target.data()) {
        if (auto *toolbar = dynamic_cast<KTToolbarItemValidation *>(target))
            enabled = toolbar->validateToolbarItem(this);
        if (auto *ui = dynamic_cast<KTUserInterfaceValidation *>(target))
            enabled = ui->validateUserInterfaceItem(this);
    }
    setEnabled(enabled);
}
