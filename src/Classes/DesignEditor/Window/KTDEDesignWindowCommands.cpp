// The design window's commands: new items by tool identifier, masks, view
// options and zoom, paper settings, record stepping and export, and the
// rules that enable them in the menus.
#include "Classes/DesignEditor/Window/KTDEDesignWindowCommands.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBoilerPlate.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowImages.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowQuickHelp.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/UI/Commands.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

// The toolbar tools, the design menu's tags and, by way of maskShapeToolForTag, the mask menu all
// share these numbers. A returned name need not be a registered kind: setSelectedTool and
// validateMenuItem ask the registry about that themselves.
QString KTDEDesignWindowCommands::itemClassFromToolbarItemID(int identifier)
{
    switch (identifier) {
    case 1: return QStringLiteral("KTDETextArea");
    case 2: return QStringLiteral("KTDEImage");
    case 3: return QStringLiteral("KTDESender");
    case 4: return QStringLiteral("KTDEQRCode");
    case 5: return QStringLiteral("KTDEDate");
    case 6: return QStringLiteral("KTDELine");
    case 7: return QStringLiteral("KTDEBezierPath");
    case 8: return QStringLiteral("KTDEPolygon");
    case 9: return QStringLiteral("KTDERectangle");
    case 10: return QStringLiteral("KTDERoundedRectangle");
    case 11: return QStringLiteral("KTDECircle");
    case 13: return QStringLiteral("KTDESubitem");
    case 14: return QStringLiteral("KTDEAutoPostalCode");
    case 15: return QStringLiteral("KTDEAutoAddress");
    case 16: return QStringLiteral("KTDEAutoName");
    case 18: return QStringLiteral("KTDEAutoSenderPostalCode");
    case 19: return QStringLiteral("KTDEAutoCustomerBarcode");
    case 20: return QStringLiteral("KTDEComment");
    case 21: return QStringLiteral("KTDEArrowPath");
    case 22: return QStringLiteral("KTDECircleBalloon");
    case 23: return QStringLiteral("KTDERoundedRectangleBalloon");
    case 24: return QStringLiteral("KTDEStar");
    default: return QString(); // 12, 17 and the rest name no kind
    }
}

int KTDEDesignWindowCommands::maskShapeToolForTag(int tag)
{
    // The menu tag is the index and slot 0 is a filler, since tags start at 1. Tag 5 gives tool
    // 21, which itemClassFromToolbarItemID turns into KTDEArrowPath; tag 11 gives 0, which names
    // no kind. A longer table needs the upper bound below raised too.
    static const int tools[] = {0, 6, 9, 10, 11, 21, 22, 23, 24, 8, 7};
    return tag >= 1 && tag <= 10 ? tools[tag] : 0;
}

// All conditions are tested before the canvas is touched, so a false result means that neither
// focus nor tool has changed.
bool KTDEDesignWindowCommands::setSelectedTool(int identifier)
{
    const QString kind = itemClassFromToolbarItemID(identifier);
    KTDEDesignView *c = m_window.canvas();
    if (kind.isEmpty() || !c || !KTDEItemRegistry::isRegisteredClass(kind))
        return false;
    c->setFocus();
    c->tools().addGraphicOfClass(kind);
    return true;
}

void KTDEDesignWindowCommands::selectDesignMenu(int tag)
{
    const QString kind = itemClassFromToolbarItemID(tag);
    if (kind.isEmpty())
        return;
    // The prototype exists only to send its kind's usage report and is not the item that reaches
    // the canvas; setSelectedTool has the canvas make that one. The report is sent even when no
    // canvas is there to take the item.
    if (KTDEObjectRef prototype = KTDEItemRegistry::createWithClassName(kind))
        prototype->calledOperationAPI();
    setSelectedTool(tag);
}

void KTDEDesignWindowCommands::maskItem(int tag)
{
    const QString shape = itemClassFromToolbarItemID(maskShapeToolForTag(tag));
    if (!shape.isEmpty() && m_window.canvas())
        m_window.canvas()->masks().addMaskGraphicOfClass(shape);
    // The inspector turns to the mask tab even when the tag named no shape or there is no canvas.
    m_window.settingsArea().selectMaskTabInInspector(true);
}

void KTDEDesignWindowCommands::showRuler()
{
    KTDEUsageReport::send(kDisplayRulerFunctionNo);
    KTDEScrollView *scroll = m_window.scrollView();
    // The ruler state lives in the scroll view alone; validateMenuItem reads it back from there
    // for the check mark.
    if (scroll)
        scroll->setRulersVisible(!scroll->rulersVisible());
}

void KTDEDesignWindowCommands::changeViewScale(int tag, const QString &title)
{
    KTDEScrollView *scroll = m_window.scrollView();
    switch (tag) {
    case 0: {
        // The menu title is the value: its spaces are removed before it is parsed, so "150 %" is
        // read as "150%". Changing the titles of the zoom entries therefore changes what they do.
        QString compact = title;
        compact.remove(QLatin1Char(' '));
        m_window.setViewScale(KTDEUtil::magnifyStringToValue(compact));
        break;
    }
    case 1:
        if (scroll)
            scroll->zoomIn();
        break;
    case 2:
        if (scroll)
            scroll->zoomOut();
        break;
    default: break;
    }
}

void KTDEDesignWindowCommands::toggleShowPrintableArea()
{
    KTDEUsageReport::send(kDesignWindowDisplayPrintAreaFunctionNo);
    // The flag is kept by the canvas display, so each design window shows or hides its printable
    // area on its own.
    if (KTDEDesignView *c = m_window.canvas())
        c->display().setIsShowPrintableArea(!c->display().isShowPrintableArea());
}

void KTDEDesignWindowCommands::customizeToolbar()
{
    // The report goes out before the toolbar controller is looked up, so it is sent even when
    // there is none to customise.
    KTDEUsageReport::send(kDisplayCustomizeToolbarFunctionNo, QString::fromLatin1(KTDEUsageReport::kClickActionID),
                          QString(), kOperationAPIActiveWindowDesign);
    if (m_window.toolbarController())
        m_window.toolbarController()->customize();
}

void KTDEDesignWindowCommands::selectAddPhotoMenu()
{
    KTDEUsageReport::send(kDesignImageFunctionNo);
    // The photo panel is not this window's command, so it goes through the shared router;
    // validateMenuItem asks the same router whether the entry is enabled.
    vp::CommandRouter::shared().perform(QStringLiteral("showPhotoPanel:"));
}

bool KTDEDesignWindowCommands::saveJpegFile()
{
    if (KTDEDesignView *c = m_window.canvas()) {
        // Text editing and the pen tool end first, then the stamp and hand-pen modes, so the
        // export starts with no edit of these kinds still open. A manual save makes a similar
        // preparation in documentWillSaveWithSaveOperation.
        c->editing().endEditing();
        c->tools().endPenTool();
    }
    m_window.modes().endStampMode();
    m_window.modes().forceEndHandPenMode();
    return m_window.images().exportJpeg();
}

bool KTDEDesignWindowCommands::isEnableMenuInHandPenMode(const QString &command)
{
    // The names must match the registered commands to the letter, colon included. A new command is
    // off while the hand pen is in use unless it is added here.
    static const QStringList allowed{QStringLiteral("changePaperSize:"),  QStringLiteral("runPageLayout:"),
                                     QStringLiteral("showQuickHelp:"),    QStringLiteral("toggleShowPrintableArea:"),
                                     QStringLiteral("showRuler:"),        QStringLiteral("changeViewScale:"),
                                     QStringLiteral("saveJpegFile:"),     QStringLiteral("changeMultiLayoutSetting:")};
    return allowed.contains(command);
}

// The window-wide refusals come first and the rules of single commands after them, so a later rule
// can rely on the earlier tests. The item may be null; check marks are then skipped and its tag
// counts as 0.
bool KTDEDesignWindowCommands::validateMenuItem(const QString &command, QAction *item)
{
    const KTDEScrollView *scroll = m_window.scrollView();
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_window.window())
        return false;
    // showQuickHelp: passes here because its own rule below tests for quick help again.
    if (m_window.isInQuickHelp() && command != QLatin1String("showQuickHelp:"))
        return false;
    if (m_window.isHandPenMode() && !isEnableMenuInHandPenMode(command))
        return false;
    const KTDEDocument *d = m_window.designDocument();
    // Exactly one of the two paper commands passes the next test: a label design refuses
    // changePaperSize:, any other refuses changeMultiLayoutSetting:. With no document the design
    // counts as not being a label.
    const bool label = d && d->labelSheet().isLabelDesign();
    if ((label && command == QLatin1String("changePaperSize:")) ||
        (!label && command == QLatin1String("changeMultiLayoutSetting:")))
        return false;
    if (m_window.isInVersionBrowse() && (command == QLatin1String("printDocument:") || command == QLatin1String("printOne:") ||
                                command == QLatin1String("showQuickHelp:")))
        return false;
    if (command == QLatin1String("showRuler:")) {
        if (item) {
            item->setCheckable(true);
            // The mark is set anew at each validation, since the rulers can also be switched
            // without this menu entry.
            item->setChecked(scroll && scroll->rulersVisible());
        }
        return true;
    }
    if (command == QLatin1String("changeViewScale:")) {
        const int tag = item ? item->data().toInt() : 0;
        if (tag == 2)
            return scroll && scroll->availableZoomIn();
        if (tag == 1)
            return scroll && scroll->availableZoomOut();
        // An entry for a fixed zoom step is not refused. It is marked when its text equals the
        // title of the current zoom, compared character by character and spaces included; fit to
        // window is compared with the title for the value 0.
        if (item && tag == 0 && scroll) {
            const bool fit = scroll->scaleFactor() == KTDEScrollView::FitToWindow;
            const QString title = fit ? KTDEUtil::magnifyValueToString(0) : scroll->scaleFactorTitle();
            item->setChecked(item->text() == title);
        }
        return true;
    }
    // Without a canvas both mask commands are refused; otherwise the canvas decides from its own
    // state.
    if (command == QLatin1String("maskItem:"))
        return m_window.canvas() && m_window.canvas()->commands().validateAction(QStringLiteral("addMask:"));
    if (command == QLatin1String("maskOffItem:"))
        return m_window.canvas() && m_window.canvas()->commands().validateAction(QStringLiteral("removeMask:"));
    if (command == QLatin1String("toggleShowPrintableArea:")) {
        if (item) {
            item->setCheckable(true);
            item->setChecked(m_window.canvas() && m_window.canvas()->display().isShowPrintableArea());
        }
        return true;
    }
    // prv_moveRecord is called with the same offsets, so these entries are enabled by the rule of
    // the step they take.
    if (command == QLatin1String("MoveUpRecord:"))
        return m_window.binding().prv_validateMoveRecordWithOffset(-1);
    if (command == QLatin1String("MoveDownRecord:"))
        return m_window.binding().prv_validateMoveRecordWithOffset(1);
    if (command == QLatin1String("saveJpegFile:"))
        return d && !d->graphics().isEmpty();
    // Stricter than the first test: that one lets a modal window pass when it is this design
    // window, this one refuses it too. The window must also be the active one.
    if (command == QLatin1String("showQuickHelp:"))
        return m_window.window() && m_window.window()->isActiveWindow() && !modal && !m_window.isInQuickHelp();
    if (command == QLatin1String("selectAddPhotoMenu:"))
        return vp::CommandRouter::shared().validate(QStringLiteral("showPhotoPanel:")) == vp::CommandResponse::Enabled;
    if (command == QLatin1String("selectDesignMenu:")) {
        // Without an item the tag is 0, which names no kind, so the entry is refused. Kinds the
        // registry does not know are refused as well, which matches setSelectedTool.
        const QString kind = itemClassFromToolbarItemID(item ? item->data().toInt() : 0);
        return !kind.isEmpty() && KTDEItemRegistry::isRegisteredClass(kind);
    }
    // A command with no rule of its own can run once the window-wide tests above have passed.
    return true;
}

// Must run after buildWindow: the canvas is looked up here once, and without it the canvas's
// commands would not be chained behind the window's own.
void KTDEDesignWindowCommands::registerCommands(vp::CommandHandlers &c)
{
    // The canvas answers its own commands (lock, sizes, groups, order,
    // alignment) also while another part of the window has the focus.
    c.setNext(m_window.canvas() ? &m_window.canvas()->commands() : nullptr);
    auto tagOf = [](QAction *a) { return a ? a->data().toInt() : 0; };
    // The validators given to the table say yes throughout. The real rules are applied by the
    // controller's validateCommand, which asks disabledReason and validateMenuItem for the
    // commands in this table.
    auto simple = [&c](const char *command, std::function<void()> perform) {
        c.add(QString::fromLatin1(command), [perform](QAction *) { perform(); }, [](QAction *) { return true; });
    };
    m_window.printCoordinator().registerCommands(c);
    simple("saveJpegFile:", [this] { saveJpegFile(); });
    simple("showQuickHelp:", [this] { m_window.quickHelp().showQuickHelp(); });
    simple("customizeToolbar:", [this] { customizeToolbar(); });
    simple("runToolbarCustomizationPalette:", [this] { customizeToolbar(); });
    simple("showRuler:", [this] { showRuler(); });
    simple("toggleShowPrintableArea:", [this] { toggleShowPrintableArea(); });
    simple("selectAddPhotoMenu:", [this] { selectAddPhotoMenu(); });
    // The scroll view stands for the button, because a command from the table brings no widget
    // with it.
    simple("templateButtonClicked:", [this] { m_window.boilerPlate().templateButtonClicked(m_window.scrollView()); });
    simple("maskOffItem:", [this] {
        if (m_window.canvas())
            m_window.canvas()->masks().removeMask();
    });
    simple("changePaperSize:", [this] { m_window.settingsArea().changePaperSize(); });
    simple("changeMultiLayoutSetting:", [this] { m_window.settingsArea().changeMultiLayoutSetting(); });
    simple("MoveUpRecord:", [this] { m_window.binding().prv_moveRecord(-1); });
    simple("MoveDownRecord:", [this] { m_window.binding().prv_moveRecord(1); });
    // The text of the action goes along with its tag, because tag 0 takes the zoom step from the
    // title. tagOf is captured by value, since the handler outlives this function.
    c.add(QStringLiteral("changeViewScale:"), [this, tagOf](QAction *a) { changeViewScale(tagOf(a), a ? a->text() : QString()); },
          [](QAction *) { return true; });
    c.add(QStringLiteral("selectDesignMenu:"), [this, tagOf](QAction *a) { selectDesignMenu(tagOf(a)); },
          [](QAction *) { return true; });
    c.add(QStringLiteral("maskItem:"), [this, tagOf](QAction *a) { maskItem(tagOf(a)); }, [](QAction *) { return true; });
}
