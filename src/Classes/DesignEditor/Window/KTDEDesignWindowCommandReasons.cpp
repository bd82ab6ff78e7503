// Why a command of the design window's menus cannot run now: the window's
// state first, then the rule of the command itself, for the tooltip of its
// disabled menu entry.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowCommands.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Platform/Foundation/Bundle.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

// The tests run from the modal window down to version browsing and the first that holds gives the
// text, so quick help over an older version reports quick help. A modal window that is the design
// window itself does not count.
QString KTDEDesignWindowCommands::windowStateReason() const
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_window.window())
        return QStringLiteral("ほかの窓での操作が終わるまで使えません。");
    if (m_window.isInQuickHelp())
        return QStringLiteral("クイックヘルプを表示しています。");
    if (m_window.isHandPenMode())
        return QStringLiteral("手書きペンを使っている間は使えません。");
    if (m_window.isInVersionBrowse())
        return QStringLiteral("以前の版を表示している間は使えません。");
    return QString();
}

QString KTDEDesignWindowCommands::disabledReason(const QString &command, QAction *item)
{
    // Asking the rule itself first keeps text and state in step: a command that can run has no
    // reason. The call also sets the item's check mark.
    if (validateMenuItem(command, item))
        return QString();
    const QString state = windowStateReason();
    if (!state.isEmpty())
        return state;
    const KTDEDesignView *canvas = m_window.canvas();
    // Masks are the canvas's business, so its own reason is used, under the canvas's command
    // names: maskItem: asks for addMask: and maskOffItem: for removeMask:. validateMenuItem uses
    // the same pairs.
    if (command == QLatin1String("maskItem:") || command == QLatin1String("maskOffItem:"))
        return canvas ? canvas->commands().disabledReason(command == QLatin1String("maskItem:")
                                                              ? QStringLiteral("addMask:")
                                                              : QStringLiteral("removeMask:"))
                      : QString();
    if (command == QLatin1String("changePaperSize:"))
        return QStringLiteral("ラベルのデザインでは「ラベル用紙の設定」で用紙を選びます。");
    if (command == QLatin1String("changeMultiLayoutSetting:"))
        return QStringLiteral("ラベルのデザインではありません。用紙は「用紙の設定」で選びます。");
    if (command == QLatin1String("changeViewScale:"))
        return item && item->data().toInt() == 1 ? QStringLiteral("これ以上拡大できません。")
                                                 : QStringLiteral("これ以上縮小できません。");
    // The two stepping texts put into words what the binding's prv_validateMoveRecordWithOffset
    // decides for -1 and 1.
    if (command == QLatin1String("MoveUpRecord:"))
        return QStringLiteral("宛先を 1 件だけ選んでいて、その前に宛先があるときに使えます。");
    if (command == QLatin1String("MoveDownRecord:"))
        return QStringLiteral("宛先を 1 件だけ選んでいて、その後に宛先があるときに使えます。");
    if (command == QLatin1String("saveJpegFile:"))
        return QStringLiteral("デザインに項目がありません。");
    if (command == QLatin1String("selectAddPhotoMenu:"))
        return vp::localizedString(QStringLiteral("KTDEToolbarNoPhotoPanel"));
    if (command == QLatin1String("selectDesignMenu:"))
        return QStringLiteral("この版ではこの項目を作れません。");
    if (command == QLatin1String("showQuickHelp:"))
        return QStringLiteral("デザインの窓が前面にあるときに使えます。");
    // A refused command may still end here without a text, so an empty result alone does not prove
    // that it can run; validateCommand therefore asks validateMenuItem as well.
    return QString();
}
