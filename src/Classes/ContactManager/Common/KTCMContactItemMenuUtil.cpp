// The label menus of contact items.
#include "Classes/ContactManager/Common/KTCMContactItemMenuUtil.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

// Fills a menu or a combo box with the same label choices and tells the custom entry from the rest
// by its tag, not its title. The tag written as item data while filling is what tagOf later reads
// back from a menu action.
QString KTCMContactItemMenuUtil::notSelectedTitle()
{
    return QStringLiteral("選択なし");
}

QString KTCMContactItemMenuUtil::customLabelTitle()
{
    return QStringLiteral("カスタム...");
}

void KTCMContactItemMenuUtil::setupCustomLabelMenu(QMenu *menu, const std::function<void(QAction *)> &action,
                                                   const QStringList &menuLabels)
{
    if (!menu)
        return;
    menu->clear();
    menu->setTitle(QStringLiteral("ContactItemDeviceMenu"));
    auto add = [&](const QString &title, int tag) {
        QAction *item = menu->addAction(title);
        item->setData(tag);
        // The lambda keeps its own copy of action, so the caller's function object need not
        // outlive this call.
        if (action)
            QObject::connect(item, &QAction::triggered, menu, [action, item] { action(item); });
    };
    for (const QString &label : menuLabels)
        add(label, -1);
    menu->addSeparator();
    add(notSelectedTitle(), -1);
    menu->addSeparator();
    add(customLabelTitle(), kCustomLabelTag);
}

void KTCMContactItemMenuUtil::setupCustomLabelComboBox(QComboBox *box, const QStringList &menuLabels)
{
    if (!box)
        return;
    box->clear();
    for (const QString &label : menuLabels)
        box->addItem(label, -1);
    // Separators take up an index: with 3 labels they stand at 3 and 5, the clearing entry at 4
    // and the custom one at 6.
    box->insertSeparator(box->count());
    box->addItem(notSelectedTitle(), -1);
    box->insertSeparator(box->count());
    box->addItem(customLabelTitle(), kCustomLabelTag);
}

int KTCMContactItemMenuUtil::tagOf(const QAction *item)
{
    if (!item)
        return -1;
    bool ok = false;
    const int tag = item->data().toInt(&ok);
    // Without the ok check, an action with no number as data would give 0 instead of -1.
    return ok ? tag : -1;
}
