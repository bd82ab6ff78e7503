// One table of a contact row's commands for both contact lists.
#include "KTCMContactRowMenu.h"

#include "KTCMContactListColumns.h"

#include "Platform/UI/Commands.h"

#include <QAction>
#include <QMenu>

void KTCMContactRowMenu::addEntries(QMenu &menu, QObject *context, const Commands &c)
{
    // A disabled entry says why when the pointer rests on it.
    auto add = [&menu, context](const QString &title, const QString &command, std::function<void()> perform,
                                bool enabled, const char *reason) {
        QAction *a = menu.addAction(title, context, std::move(perform));
        a->setObjectName(command);
        a->setEnabled(enabled);
        if (!enabled)
            a->setToolTip(QString::fromUtf8(reason));
        return a;
    };
    const char *noSelection = "連絡先が選択されていません。";
    // A new contact as the window makes it (beside the card or in the list);
    // the window's validation gives its reason.
    QAction *newContact = menu.addAction(QStringLiteral("新規連絡先"), context,
                                         [] { vp::CommandRouter::shared().perform(QStringLiteral("addAction:")); });
    newContact->setObjectName(QStringLiteral("addContactRecord:"));
    newContact->setEnabled(vp::CommandRouter::shared().validate(QStringLiteral("addAction:"), newContact) ==
                           vp::CommandResponse::Enabled);
    menu.addSeparator();
    add(QStringLiteral("カット"), QStringLiteral("cut:"), c.cut, c.hasSelection, noSelection);
    add(QStringLiteral("コピー"), QStringLiteral("copy:"), c.copy, c.hasSelection, noSelection);
    add(QStringLiteral("ペースト"), QStringLiteral("paste:"), c.paste, c.canPaste,
        "クリップボードに連絡先がありません。");
    add(QStringLiteral("削除"), QStringLiteral("delete:"), c.remove, c.hasSelection, noSelection);
    add(QStringLiteral("すべてを選択"), QStringLiteral("selectAll:"), c.selectAll, c.hasContacts,
        "このグループには連絡先がありません。");
    menu.setToolTipsVisible(true);
    menu.addSeparator();
    for (int i = 0; i < 3; ++i) {
        const qint64 status = KTCMContactListColumns::printStatusForIndex(i);
        const auto set = c.setPrintStatus;
        add(KTCMContactListColumns::printStatusTitles()[i], QStringLiteral("setPrintStatus%1").arg(status),
            [set, status] { set(status); }, c.hasSelection, noSelection);
    }
}
