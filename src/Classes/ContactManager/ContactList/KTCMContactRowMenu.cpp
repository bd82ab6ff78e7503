// One table of a contact row's commands for both contact lists.
#include "KTCMContactRowMenu.h"

#include "KTCMContactListColumns.h"

#include "Platform/UI/Commands.h"

#include <QAction>
#include <QMenu>

void KTCMContactRowMenu::addEntries(QMenu &menu, QObject *context, const Commands &c)
{
    auto add = [&menu, context](const QString &title, const QString &command, std::function<void()> perform,
                                bool enabled) {
        QAction *a = menu.addAction(title, context, std::move(perform));
        a->setObjectName(command);
        a->setEnabled(enabled);
        return a;
    };
    // A new contact as the window makes it (beside the card or in the list).
    QAction *newContact = add(QStringLiteral("新規連絡先"), QStringLiteral("addContactRecord:"),
                              [] { vp::CommandRouter::shared().perform(QStringLiteral("addAction:")); }, true);
    newContact->setEnabled(vp::CommandRouter::shared().validate(QStringLiteral("addAction:"), newContact) ==
                           vp::CommandResponse::Enabled);
    menu.addSeparator();
    add(QStringLiteral("カット"), QStringLiteral("cut:"), c.cut, c.hasSelection);
    add(QStringLiteral("コピー"), QStringLiteral("copy:"), c.copy, c.hasSelection);
    add(QStringLiteral("ペースト"), QStringLiteral("paste:"), c.paste, c.canPaste);
    add(QStringLiteral("削除"), QStringLiteral("delete:"), c.remove, c.hasSelection);
    add(QStringLiteral("すべてを選択"), QStringLiteral("selectAll:"), c.selectAll, c.hasContacts);
    menu.setToolTipsVisible(true);
    menu.addSeparator();
    for (int i = 0; i < 3; ++i) {
        const qint64 status = KTCMContactListColumns::printStatusForIndex(i);
        const auto set = c.setPrintStatus;
        add(KTCMContactListColumns::printStatusTitles()[i], QStringLiteral("setPrintStatus%1").arg(status),
            [set, status] { set(status); }, c.hasSelection);
    }
}
