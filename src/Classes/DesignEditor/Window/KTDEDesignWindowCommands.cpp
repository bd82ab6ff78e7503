// The design window's commands: new items by tool identifier, masks, view
// options and zoom, paper settings, record stepping and export, and the
// rules that enable them in the menus.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/UI/Commands.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

QString KTDEDesignWindowController::itemClassFromToolbarItemID(int identifier)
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

int KTDEDesignWindowController::maskShapeToolForTag(int tag)
{
    static const int tools[] = {0, 6, 9, 10, 11, 21, 22, 23, 24, 8, 7};
    return tag >= 1 && tag <= 10 ? tools[tag] : 0;
}

bool KTDEDesignWindowController::setSelectedTool(int identifier)
{
    const QString kind = itemClassFromToolbarItemID(identifier);
    KTDEDesignView *c = canvas();
    if (kind.isEmpty() || !c || !KTDEObject::isRegisteredClass(kind))
        return false;
    c->setFocus();
    c->addGraphicOfClass(kind);
    return true;
}

void KTDEDesignWindowController::selectDesignMenu(int tag)
{
    const QString kind = itemClassFromToolbarItemID(tag);
    if (kind.isEmpty())
        return;
    if (KTDEObjectRef prototype = KTDEObject::createWithClassName(kind))
        prototype->calledOperationAPI();
    setSelectedTool(tag);
}

void KTDEDesignWindowController::maskItem(int tag)
{
    const QString shape = itemClassFromToolbarItemID(maskShapeToolForTag(tag));
    if (!shape.isEmpty() && canvas())
        canvas()->masks().addMaskGraphicOfClass(shape);
}

void KTDEDesignWindowController::showRuler()
{
    KTDEUsageReport::send(kDisplayRulerFunctionNo);
    m_scrollView->setRulersVisible(!m_scrollView->rulersVisible());
}

void KTDEDesignWindowController::changeViewScale(int tag, const QString &title)
{
    switch (tag) {
    case 0: {
        QString compact = title;
        compact.remove(QLatin1Char(' '));
        setViewScale(KTDEUtil::magnifyStringToValue(compact));
        break;
    }
    case 1: m_scrollView->zoomIn(); break;
    case 2: m_scrollView->zoomOut(); break;
    default: break;
    }
}

void KTDEDesignWindowController::toggleShowPrintableArea()
{
    KTDEUsageReport::send(kDesignWindowDisplayPrintAreaFunctionNo);
    if (KTDEDesignView *c = canvas())
        c->setIsShowPrintableArea(!c->isShowPrintableArea());
}

void KTDEDesignWindowController::customizeToolbar()
{
    KTDEUsageReport::send(kDisplayCustomizeToolbarFunctionNo, QString::fromLatin1(KTDEUsageReport::kClickActionID),
                          QString(), kOperationAPIActiveWindowDesign);
    if (m_toolbarController)
        m_toolbarController->customize();
}

void KTDEDesignWindowController::selectAddPhotoMenu()
{
    KTDEUsageReport::send(kDesignImageFunctionNo);
    vp::CommandRouter::shared().perform(QStringLiteral("showPhotoPanel:"));
}

void KTDEDesignWindowController::changePaperSize()
{
    endStampMode();
    forceEndHandPenMode();
    prv_changeSettingViewWithDocument(designDocument());
}

void KTDEDesignWindowController::changeMultiLayoutSetting() { changePaperSize(); }

bool KTDEDesignWindowController::saveJpegFile()
{
    if (KTDEDesignView *c = canvas()) {
        c->endEditing();
        c->endPenTool();
    }
    endStampMode();
    forceEndHandPenMode();
    return exportJpeg();
}

void KTDEDesignWindowController::prv_moveRecord(int offset)
{
    if (m_accessor.selectedObjects().size() != 1)
        return;
    if (offset < 1)
        m_accessor.moveToPreviousRecord();
    else
        m_accessor.moveToNextRecord();
}

bool KTDEDesignWindowController::prv_validateMoveRecordWithOffset(int offset) const
{
    if (m_accessor.selectedObjects().size() != 1)
        return false;
    return offset < 1 ? m_accessor.validateMovingToPreviousRecord() : m_accessor.validateMovingToNextRecord();
}

bool KTDEDesignWindowController::isEnableMenuInHandPenMode(const QString &command)
{
    static const QStringList allowed{QStringLiteral("changePaperSize:"),  QStringLiteral("runPageLayout:"),
                                     QStringLiteral("showQuickHelp:"),    QStringLiteral("toggleShowPrintableArea:"),
                                     QStringLiteral("showRuler:"),        QStringLiteral("changeViewScale:"),
                                     QStringLiteral("saveJpegFile:"),     QStringLiteral("changeMultiLayoutSetting:")};
    return allowed.contains(command);
}

bool KTDEDesignWindowController::validateMenuItem(const QString &command, QAction *item)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window())
        return false;
    if (isInQuickHelp() && command != QLatin1String("showQuickHelp:"))
        return false;
    if (isHandPenMode() && !isEnableMenuInHandPenMode(command))
        return false;
    const KTDEDocument *d = designDocument();
    const bool label = d && d->isLabelDesign();
    if ((label && command == QLatin1String("changePaperSize:")) ||
        (!label && command == QLatin1String("changeMultiLayoutSetting:")))
        return false;
    if (isInVersionBrowse() && (command == QLatin1String("printDocument:") || command == QLatin1String("printOne:") ||
                                command == QLatin1String("showQuickHelp:")))
        return false;
    if (command == QLatin1String("showRuler:")) {
        if (item) {
            item->setCheckable(true);
            item->setChecked(m_scrollView && m_scrollView->rulersVisible());
        }
        return true;
    }
    if (command == QLatin1String("changeViewScale:")) {
        const int tag = item ? item->data().toInt() : 0;
        if (tag == 2)
            return m_scrollView && m_scrollView->availableZoomIn();
        if (tag == 1)
            return m_scrollView && m_scrollView->availableZoomOut();
        if (item && tag == 0 && m_scrollView) {
            const bool fit = m_scrollView->scaleFactor() == KTDEScrollView::FitToWindow;
            const QString title = fit ? KTDEUtil::magnifyValueToString(0) : m_scrollView->scaleFactorTitle();
            item->setChecked(item->text() == title);
        }
        return true;
    }
    if (command == QLatin1String("maskItem:"))
        return canvas() && canvas()->validateAction(QStringLiteral("addMask:"));
    if (command == QLatin1String("maskOffItem:"))
        return canvas() && canvas()->validateAction(QStringLiteral("removeMask:"));
    if (command == QLatin1String("toggleShowPrintableArea:")) {
        if (item) {
            item->setCheckable(true);
            item->setChecked(canvas() && canvas()->isShowPrintableArea());
        }
        return true;
    }
    if (command == QLatin1String("MoveUpRecord:"))
        return prv_validateMoveRecordWithOffset(-1);
    if (command == QLatin1String("MoveDownRecord:"))
        return prv_validateMoveRecordWithOffset(1);
    if (command == QLatin1String("saveJpegFile:"))
        return d && !d->graphics().isEmpty();
    if (command == QLatin1String("showQuickHelp:"))
        return window() && window()->isActiveWindow() && !modal && !isInQuickHelp();
    if (command == QLatin1String("selectAddPhotoMenu:"))
        return vp::CommandRouter::shared().validate(QStringLiteral("showPhotoPanel:")) == vp::CommandResponse::Enabled;
    if (command == QLatin1String("selectDesignMenu:")) {
        const QString kind = itemClassFromToolbarItemID(item ? item->data().toInt() : 0);
        return !kind.isEmpty() && KTDEObject::isRegisteredClass(kind);
    }
    return true;
}

vp::CommandResponse KTDEDesignWindowController::validateCommand(const QString &command, QAction *action)
{
    const vp::CommandResponse r = vp::WindowController::validateCommand(command, action);
    if (r != vp::CommandResponse::Enabled || !commands().contains(command))
        return r;
    return validateMenuItem(command, action) ? vp::CommandResponse::Enabled : vp::CommandResponse::Disabled;
}

void KTDEDesignWindowController::registerCommands()
{
    vp::CommandHandlers &c = commands();
    // The canvas answers its own commands (lock, sizes, groups, order,
    // alignment) also while another part of the window has the focus.
    c.setNext(canvas() ? &canvas()->commands() : nullptr);
    auto tagOf = [](QAction *a) { return a ? a->data().toInt() : 0; };
    auto simple = [&c](const char *command, std::function<void()> perform) {
        c.add(QString::fromLatin1(command), [perform](QAction *) { perform(); }, [](QAction *) { return true; });
    };
    registerPrintCommands();
    simple("saveJpegFile:", [this] { saveJpegFile(); });
    simple("showQuickHelp:", [this] { showQuickHelp(); });
    simple("customizeToolbar:", [this] { customizeToolbar(); });
    simple("runToolbarCustomizationPalette:", [this] { customizeToolbar(); });
    simple("showRuler:", [this] { showRuler(); });
    simple("toggleShowPrintableArea:", [this] { toggleShowPrintableArea(); });
    simple("selectAddPhotoMenu:", [this] { selectAddPhotoMenu(); });
    simple("templateButtonClicked:", [this] { templateButtonClicked(m_scrollView); });
    simple("maskOffItem:", [this] {
        if (canvas())
            canvas()->masks().removeMask();
    });
    simple("changePaperSize:", [this] { changePaperSize(); });
    simple("changeMultiLayoutSetting:", [this] { changeMultiLayoutSetting(); });
    simple("MoveUpRecord:", [this] { prv_moveRecord(-1); });
    simple("MoveDownRecord:", [this] { prv_moveRecord(1); });
    c.add(QStringLiteral("changeViewScale:"), [this, tagOf](QAction *a) { changeViewScale(tagOf(a), a ? a->text() : QString()); },
          [](QAction *) { return true; });
    c.add(QStringLiteral("selectDesignMenu:"), [this, tagOf](QAction *a) { selectDesignMenu(tagOf(a)); },
          [](QAction *) { return true; });
    c.add(QStringLiteral("maskItem:"), [this, tagOf](QAction *a) { maskItem(tagOf(a)); }, [](QAction *) { return true; });
}
