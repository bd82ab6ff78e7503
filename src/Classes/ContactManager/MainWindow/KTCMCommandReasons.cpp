// The reasons by command: a table of texts for commands this window cannot
// run at all and for those disabled by the current state, applied to an
// action's tool tip whenever it is validated.

#include "KTCMCommandReasons.h"

#include "Classes/Util/KTSharing.h"
#include "Platform/UI/Commands.h"

#include <QAction>
#include <QHash>
#include <QMenu>

namespace {

// One text shared by a list of commands. The list must end in nullptr, because lookUp finds its
// end by that and not by a length.
struct Reason {
    const char *const *commands;
    const char *text;
};

const char *const kPrinting[] = {"print:", "printDocument:", "runPageLayout:", "showPrintView:", "printContactList:",
                                 nullptr};
const char *const kSync[] = {"syncContacts:", "synchronizeAddressBook:", "Synchro:", nullptr};
const char *const kRename[] = {"renameDocument:", nullptr};
const char *const kShare[] = {"shareByAirDrop:", "shareByMessage:", "shareByNotes:", nullptr};

// Commands listed here get their text whatever the window's state, since disabledReason asks this
// table before kDisabled.
const Reason kUnavailable[] = {
    {kPrinting, "連絡先リストの印刷とそのプレビューは、この版ではまだ使えません。"},
    {kSync, "連絡先との同期は、この版ではまだ使えません。"},
    {kRename, "住所録の名前は「別名で保存…」で変えます。"},
    {kShare, "このデスクトップにはこの共有方法がありません。"},
};

const char *const kSelection[] = {"deleteAction:", "changeDefaultHome:", "changeDefaultOffice:", "changeDefaultEtc:",
                                  "changeDefaultHomeMenu:", "changeDefaultOfficeMenu:", "changeDefaultEtcMenu:",
                                  "changeCheckMarkOn:", "changeCheckMarkOff:", "changePrintStatusPrint:",
                                  "changePrintStatusNotPrint:", "changePrintStatusPrinted:",
                                  "changePrintStatusPrintMenu:", "changePrintStatusNotPrintMenu:",
                                  "changePrintStatusPrintedMenu:", "excangeHomeAddress:",
                                  "excangeOfficeAddress:", "excangeEtcAddress:", "newGroupFromSelection:",
                                  "newFolderFromSelection:", "shareByMail:", "chooseFromSharingServicePicker:",
                                  nullptr};
const char *const kRecord[] = {"MoveUpRecord:", "MoveDownRecord:", nullptr};
const char *const kGroup[] = {"editGroupName:", "deleteGroup:", nullptr};
const char *const kMove[] = {"upItem:", "downItem:", nullptr};
const char *const kSearch[] = {"saveAsSmartGroup:", nullptr};
const char *const kRuleGroup[] = {"editSearchCondition:", nullptr};
const char *const kPrinted[] = {"clearAllPrintStatusPrinted:", nullptr};
const char *const kNoContacts[] = {"updateOldAddress:", "replaceInDocument:", nullptr};
const char *const kCardHidden[] = {"displayOptionActionForCardPanel:", nullptr};
const char *const kDisplayItems[] = {"atesakiListViewOption:", nullptr};
const char *const kMode[] = {"showQuickHelp:", nullptr};
const char *const kNoQuickHelp[] = {"hideQuickHelp:", nullptr};
const char *const kDesignPrint[] = {"printFromToolBar:", nullptr};
const char *const kEventRecord[] = {"addEventRecord:", nullptr};
const char *const kFull[] = {"addAction:", nullptr};
const char *const kNoPassword[] = {"changePassword:", nullptr};
const char *const kHasPassword[] = {"setPassword:", nullptr};
const char *const kUnchanged[] = {"revertDocumentToSaved:", nullptr};
const char *const kUnsaved[] = {"duplicateDocument:", "browseDocumentVersions:", nullptr};
const char *const kBusy[] = {"SelectDesign_Varno:", "newDesignDocument:", nullptr};

// Reasons that depend on the current state. The rows don't test that state: the caller has already
// decided that the command is disabled, and the text is chosen by the command's name alone. If a
// command were put in two rows, the earlier row would win.
const Reason kDisabled[] = {
    {kSelection, "連絡先が選択されていません。"},
    {kRecord, "連絡先を 1 件だけ選ぶと、前後の連絡先に移れます。"},
    {kGroup, "選択しているグループには使えません。"},
    {kMove, "グループの一覧で、その方向へ動かせるグループを選んでいるときに使えます。"},
    {kSearch, "検索中ではありません。"},
    {kRuleGroup, "スマートグループか検索結果を選ぶと、その条件を変えられます。"},
    {kPrinted, "「印刷済み」の連絡先がありません。"},
    {kNoContacts, "住所録に連絡先がありません。"},
    {kCardHidden, "カードが表示されていません。"},
    {kDisplayItems, "カードを表示すると、カードの表示方法を選べます。リストの表示項目の設定は、連絡先リストの印刷とともに使えるようになります。"},
    {kMode, "クイックヘルプを表示しています。"},
    {kNoQuickHelp, "クイックヘルプは表示されていません。"},
    {kEventRecord, "履歴の表示で連絡先を選ぶと、履歴を追加できます。"},
    {kFull, "住所録に入れられる連絡先の数の上限に達しています。"},
    {kNoPassword, "この住所録にはパスワードが設定されていません。"},
    {kHasPassword, "この住所録にはパスワードが設定されています。変えるときは「パスワードを変更…」を使います。"},
    {kUnchanged, "保存した後に変更していないか、まだ保存していない住所録です。"},
    {kUnsaved, "まだ保存していない住所録です。"},
    {kBusy, "ほかの窓での操作が終わるまで使えません。"},
    {kDesignPrint, "この版にはデザインを選んで印刷する一覧がありません。デザインはデザインの窓から印刷します。"},
};

// Scans the rows from the top and returns the text of the first one that lists the command. Names
// must match exactly, including case and the trailing colon: "upItem:" finds the kMove text,
// "upItem" finds nothing and gives an empty string. N is deduced from the array, so a table can
// grow without a count to maintain.
template <std::size_t N>
QString lookUp(const Reason (&table)[N], const QString &command)
{
    for (const Reason &r : table)
        for (const char *const *c = r.commands; *c; ++c)
            if (command == QLatin1String(*c))
                return QString::fromUtf8(r.text);
    return {};
}

} // namespace

QString KTCMCommandReasons::unavailableReason(const QString &command)
{
    return lookUp(kUnavailable, command);
}

// Picks one reason in a fixed order: the missing mail program, then kUnavailable, then kDisabled.
// "shareByMail:" also stands in kSelection, so with a mail service present it falls through to the
// text about the missing selection. An empty result means that no table knows the command.
QString KTCMCommandReasons::disabledReason(const QString &command)
{
    // A mail needs the desktop's mail program before it needs a selection.
    if (command == QLatin1String("shareByMail:") &&
        !KTSharing::designSharingServiceNames().contains(QStringLiteral("mail")))
        return QStringLiteral("このデスクトップにはメールを送るプログラムがありません。");
    const QString never = unavailableReason(command);
    return never.isEmpty() ? lookUp(kDisabled, command) : never;
}

// Sets or clears the reason according to enabled. An enabled command reaches the setters with an
// empty string, which removes a reason left from an earlier disabled state; a disabled one without
// a text returns before them, so its present tips survive.
void KTCMCommandReasons::applyReason(QAction *action, const QString &command, bool enabled)
{
    if (!action)
        return;
    const QString reason = enabled ? QString() : disabledReason(command);
    // A command passed on to the application keeps the reason given there.
    if (!enabled && reason.isEmpty())
        return;
    // An empty tool tip shows the action's text, as for any enabled command.
    action->setToolTip(reason);
    action->setStatusTip(reason);
}

// Fills in reasons after validation, since it relies on each action's enabled state being up to
// date. A tip that was set before, for instance by applyReason, is kept.
void KTCMCommandReasons::explainDisabledEntries(QMenu *menu)
{
    if (!menu)
        return;
    const vp::CommandRouter &router = vp::CommandRouter::shared();
    for (QAction *a : menu->actions()) {
        // An entry that opens a submenu is not given a reason itself; its submenu is searched
        // instead, to any depth and even when the entry is disabled.
        if (a->menu()) {
            explainDisabledEntries(a->menu());
            continue;
        }
        // An action without a tip of its own answers its title.
        if (a->isSeparator() || a->isEnabled() || a->toolTip() != QAction(a->text()).toolTip())
            continue;
        // Only a disabled entry whose tip is still the one Qt derives from its text gets here. The
        // temporary QAction with the same text supplies that default for the comparison: an entry
        // "&Print..." with the tip "Print" counts as having no tip of its own.
        const QString reason = disabledReason(router.commandOf(a));
        if (!reason.isEmpty()) {
            a->setToolTip(reason);
            a->setStatusTip(reason);
        }
    }
}
