// Toolbar items and their pull-down menus.
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDEToolbar.h"
#include "Classes/Util/KTSharing.h"
#include "Platform/Foundation/Bundle.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }
}

KTDEToolBarController::KTDEToolBarController(KTDEDesignWindowController *window, QToolBar *toolbar)
    : QObject(toolbar), m_window(window), m_toolbar(toolbar)
{
    addPullDown("1E97D55B-048D-4327-9F98-60BE9A4B51EE", "KTDEToolbarViewOpToolTip", "ToolbarViewOp",
                {{1, text("ToolbarRulers")}, {2, text("ToolbarPrintableArea")}},
                [this](int tag) { selectViewOpMenu(tag); });
    addButton("ZoomInToolbarItemIdentifier", "ToolbarZoomIn", "ToolbarZoomIn",
              [this] { m_window->scrollView()->zoomIn(); });
    addButton("ZoomOutToolbarItemIdentifier", "ToolbarZoomOut", "ToolbarZoomOut",
              [this] { m_window->scrollView()->zoomOut(); });
    m_toolbar->addSeparator();
    addPullDown("F1CAC93D-7031-49B6-94C4-EAA98DB12A81", "KTDEToolbarTextToolTip", "ToolbarText",
                {{1, text("ToolbarTextFree")}, {2, text("ToolbarTextField")}, {3, text("ToolbarTextDate")},
                 {4, text("ToolbarSectionReceiver")}, {5, text("ToolbarReceiverZip")},
                 {6, text("ToolbarReceiverAddress")}, {7, text("ToolbarReceiverName")},
                 {8, text("ToolbarReceiverCode")}, {9, text("ToolbarSectionSender")}, {10, text("ToolbarSenderZip")},
                 {11, text("ToolbarSenderAddress")}},
                [this](int tag) { selectTextMenu(tag); });
    // The section headings (tags 4 and 9) are not choices.
    if (QMenu *m = actionForIdentifier(QStringLiteral("F1CAC93D-7031-49B6-94C4-EAA98DB12A81"))->menu())
        for (QAction *entry : m->actions())
            if (entry->data().toInt() == 4 || entry->data().toInt() == 9)
                entry->setEnabled(false);
    QAction *boilerPlate = addButton("TextMojiToolbarItemIdentifier", "KTDEToolbarTextMojiToolTip", "ToolbarTextMoji",
                                     [] {});
    connect(boilerPlate, &QAction::triggered, this,
            [this, boilerPlate] { m_window->templateButtonClicked(m_toolbar->widgetForAction(boilerPlate)); });
    addPullDown("3725A4FE-E5F5-4854-89E5-02DC92DC4413", "KTDEToolbarShapeToolTip", "ToolbarShape",
                {{1, text("ToolbarShapeLine")}, {2, text("ToolbarShapeRect")}, {3, text("ToolbarShapeRoundRect")},
                 {4, text("ToolbarShapeOval")}, {5, text("ToolbarShapeArrow")}, {6, text("ToolbarShapeCalloutOval")},
                 {7, text("ToolbarShapeCalloutRect")}, {8, text("ToolbarShapeStar")},
                 {9, text("ToolbarShapePolygon")}, {10, text("ToolbarShapeBezier")}},
                [this](int tag) { selectShapeMenu(tag); });
    addButton("QRCodeToolbarItemIdentifier", "KTDEToolbarQRCodeToolTip", "ToolbarQRCode",
              [this] { m_window->canvas()->addGraphicOfClass(QStringLiteral("KTDEQRCode")); });
    addPullDown("91488DFF-6B46-41FE-B4E9-CCA77D915C52", "KTDEToolbarMaskToolTip", "ToolbarMask",
                {{2, text("ToolbarShapeRect")}, {3, text("ToolbarShapeRoundRect")}, {4, text("ToolbarShapeOval")},
                 {5, text("ToolbarShapeArrow")}, {6, text("ToolbarShapeCalloutOval")},
                 {7, text("ToolbarShapeCalloutRect")}, {8, text("ToolbarShapeStar")},
                 {9, text("ToolbarShapePolygon")}},
                [this](int tag) { selectMaskMenu(tag); });
    addButton("88B9C1C1-C89C-4CFC-844D-4479F3D0D613", "KTDEToolbarMaskOffToolTip", "ToolbarMaskOff",
              [this] { m_window->canvas()->removeMask(); });
    m_toolbar->addSeparator();
    addButton("FB4B4699-DBB9-4D8C-8577-069F72465E3D", "KTDEToolbarFlipVerticalToolTip", "ToolbarFlipVertical",
              [this] { performOnCanvas(QStringLiteral("flipVertical:")); });
    addButton("E69D3217-6957-4424-AED1-3DACFFAB9672", "KTDEToolbarFlipHorizontalToolTip", "ToolbarFlipHorizontal",
              [this] { performOnCanvas(QStringLiteral("flipHrizonal:")); });
    addPullDown("BringItemToolbarItemIdentifier", "KTDEToolbarBringItemToolTip", "ToolbarBringItem",
                {{1, text("ToolbarBringFullFront")}, {2, text("ToolbarBringFront")}, {3, text("ToolbarSendBack")},
                 {4, text("ToolbarSendFullBack")}},
                [this](int tag) { selectBringItemMenu(tag); });
    addPullDown("806CAD5B-7EE4-4DA8-BEF2-82FD66433B20", "KTDEToolbarAlignToolTip", "ToolbarAlign",
                {{0, text("ToolbarAlignRowTop")}, {1, text("ToolbarAlignRowCenter")},
                 {2, text("ToolbarAlignRowBottom")}, {3, text("ToolbarAlignRowDistribute")},
                 {7, text("ToolbarAlignColLeft")}, {8, text("ToolbarAlignColCenter")},
                 {9, text("ToolbarAlignColRight")}, {10, text("ToolbarAlignColDistribute")}},
                [this](int tag) { selectAlignMenu(tag); });
    addPullDown("0ECF6ABA-5F97-4A28-8D69-BA8FCF4BF973", "KTDEToolbarAlignPageToolTip", "ToolbarAlignPage",
                {{0, text("ToolbarAlignPageRowTop")}, {1, text("ToolbarAlignPageRowBottom")},
                 {2, text("ToolbarAlignPageRowCenter")}, {7, text("ToolbarAlignPageColLeft")},
                 {8, text("ToolbarAlignPageColRight")}, {9, text("ToolbarAlignPageColCenter")}},
                [this](int tag) { selectAlignPageMenu(tag); });
    addButton("CreateGroupToolbarItemIdentifier", "KTDEToolbarCreateGroupToolTip", "ToolbarCreateGroup",
              [this] { performOnCanvas(QStringLiteral("createGroupItem:")); });
    addButton("RemoveGroupToolbarItemIdentifier", "KTDEToolbarRemoveGroupToolTip", "ToolbarRemoveGroup",
              [this] { performOnCanvas(QStringLiteral("removeGroupItem:")); });
    m_toolbar->addSeparator();
    addPullDown("PrintToolbarItemIdentifier", "KTDEToolbarPrintToolTip", "ToolbarPrint",
                {{1, text("ToolbarPrintOne")}, {2, text("ToolbarPrint")}, {10, text("ToolbarPreview")},
                 {11, text("ToolbarPageSetup")}},
                [this](int tag) { selectPrintToolbarMenu(tag); });
    addButton("ExportJpegToolbarItemIdentifier", "ToolbarExportJpeg", "ToolbarExportJpeg",
              [this] { m_window->exportJpeg(); });
    // The sharing services of this desktop, listed anew each time the menu opens.
    QMenu *sharing = addPullDown("ChooseSharingSerciceToolbarItemIdentifier", "KTDEToolbarChooseSharingServiceToolTip",
                                 "ToolbarShare", {}, [](int) {});
    sharing->setTitle(QStringLiteral("ChooseSharingSerciceToolbarItemIdentifier"));
    connect(sharing, &QMenu::aboutToShow, this, [this, sharing] { setupSharingMenu(sharing); });
    setupSharingMenu(sharing);
    if (KTDEDesignView *canvas = m_window->canvas())
        connect(canvas, &KTDEDesignView::selectionDidChange, this, [this] { validateToolbarItems(); });
    validateToolbarItems();
}

QString KTDEToolBarController::textItemClassForTag(int tag)
{
    switch (tag) {
    case 1: return QStringLiteral("KTDETextArea");
    case 2: return QStringLiteral("KTDESubitem");
    case 3: return QStringLiteral("KTDEDate");
    case 5: return QStringLiteral("KTDEAutoPostalCode");
    case 6: return QStringLiteral("KTDEAutoAddress");
    case 7: return QStringLiteral("KTDEAutoName");
    case 8: return QStringLiteral("KTDEAutoCustomerBarcode");
    case 10: return QStringLiteral("KTDEAutoSenderPostalCode");
    case 11: return QStringLiteral("KTDESender");
    default: return QString(); // 4 and 9 are section headings
    }
}

QString KTDEToolBarController::shapeClassForTag(int tag)
{
    static const char *classes[] = {nullptr,       "KTDELine",          "KTDERectangle",
                                    "KTDERoundedRectangle", "KTDECircle", "KTDEArrowPath",
                                    "KTDECircleBalloon",    "KTDERoundedRectangleBalloon", "KTDEStar",
                                    "KTDEPolygon",          "KTDEBezierPath"};
    return tag >= 1 && tag <= 10 ? QString::fromLatin1(classes[tag]) : QString();
}

QAction *KTDEToolBarController::actionForIdentifier(const QString &identifier) const
{
    for (QAction *a : m_toolbar->actions())
        if (a->objectName() == identifier)
            return a;
    return nullptr;
}

void KTDEToolBarController::setDisabled(bool disabled)
{
    m_disabled = disabled;
    validateToolbarItems();
    if (auto *bar = qobject_cast<KTDEToolbar *>(m_toolbar))
        bar->setAllowsUserCustomization(!disabled);
}

bool KTDEToolBarController::validateToolbarItem(const QAction *item) const
{
    if (m_disabled || m_window->isInQuickHelp())
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_toolbar->window())
        return false;
    const QString id = item->objectName();
    static const QStringList viewItems{QStringLiteral("1E97D55B-048D-4327-9F98-60BE9A4B51EE"),
                                       QStringLiteral("ZoomInToolbarItemIdentifier"),
                                       QStringLiteral("ZoomOutToolbarItemIdentifier")};
    if (m_window->isHandPenMode())
        return viewItems.contains(id);
    if (id == QLatin1String("QRCodeToolbarItemIdentifier"))
        return KTDEObject::isRegisteredClass(QStringLiteral("KTDEQRCode"));
    // Items that act on the selection, by the canvas command each one runs.
    static const QHash<QString, QString> selectionCommands{
        {QStringLiteral("91488DFF-6B46-41FE-B4E9-CCA77D915C52"), QStringLiteral("addMask:")},
        {QStringLiteral("88B9C1C1-C89C-4CFC-844D-4479F3D0D613"), QStringLiteral("removeMask:")},
        {QStringLiteral("FB4B4699-DBB9-4D8C-8577-069F72465E3D"), QStringLiteral("flipVertical:")},
        {QStringLiteral("E69D3217-6957-4424-AED1-3DACFFAB9672"), QStringLiteral("flipHrizonal:")},
        {QStringLiteral("BringItemToolbarItemIdentifier"), QStringLiteral("bringToFront:")},
        {QStringLiteral("806CAD5B-7EE4-4DA8-BEF2-82FD66433B20"), QStringLiteral("alignItemTo:")},
        {QStringLiteral("0ECF6ABA-5F97-4A28-8D69-BA8FCF4BF973"), QStringLiteral("moveItemTo:")},
        {QStringLiteral("CreateGroupToolbarItemIdentifier"), QStringLiteral("createGroupItem:")},
        {QStringLiteral("RemoveGroupToolbarItemIdentifier"), QStringLiteral("removeGroupItem:")}};
    const auto command = selectionCommands.constFind(id);
    if (command != selectionCommands.constEnd()) {
        const KTDEDesignView *canvas = m_window->canvas();
        return canvas && canvas->validateAction(*command);
    }
    return true;
}

void KTDEToolBarController::validateToolbarItems()
{
    for (QAction *a : m_toolbar->actions())
        if (!a->isSeparator())
            a->setEnabled(validateToolbarItem(a));
}

bool KTDEToolBarController::customize()
{
    auto *bar = qobject_cast<KTDEToolbar *>(m_toolbar);
    return bar && bar->runCustomizationPalette();
}

QAction *KTDEToolBarController::addButton(const char *identifier, const char *tooltipKey, const char *titleKey,
                                          std::function<void()> action)
{
    QAction *a = m_toolbar->addAction(text(titleKey));
    a->setObjectName(QString::fromLatin1(identifier));
    a->setToolTip(text(tooltipKey));
    connect(a, &QAction::triggered, this, std::move(action));
    return a;
}

QMenu *KTDEToolBarController::addPullDown(const char *identifier, const char *tooltipKey, const char *titleKey,
                                          const QList<QPair<int, QString>> &entries, std::function<void(int)> choose)
{
    auto *menu = new QMenu(m_toolbar);
    for (const QPair<int, QString> &e : entries) {
        // A plain copy: clang cannot capture a structured binding.
        const int tag = e.first;
        QAction *entry = menu->addAction(e.second);
        entry->setData(tag);
        connect(entry, &QAction::triggered, this, [choose, tag] { choose(tag); });
    }
    QAction *a = m_toolbar->addAction(text(titleKey));
    a->setObjectName(QString::fromLatin1(identifier));
    a->setToolTip(text(tooltipKey));
    a->setMenu(menu);
    if (auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(a)))
        button->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

void KTDEToolBarController::setupSharingMenu(QMenu *menu)
{
    menu->clear();
    for (const QString &service : KTSharing::designSharingServiceNames()) {
        QAction *entry = menu->addAction(vp::localizedString(QStringLiteral("KTSharingService_") + service));
        entry->setData(service);
        connect(entry, &QAction::triggered, this, [this, service] { m_window->shareDesign(service); });
    }
}

void KTDEToolBarController::performOnCanvas(const QString &action, int tag)
{
    KTDEDesignView *canvas = m_window->canvas();
    if (canvas && canvas->validateAction(action, tag))
        canvas->performAction(action, tag);
}

void KTDEToolBarController::selectTextMenu(int tag)
{
    const QString kind = textItemClassForTag(tag);
    if (!kind.isEmpty() && KTDEObject::isRegisteredClass(kind))
        m_window->canvas()->addGraphicOfClass(kind);
}

void KTDEToolBarController::selectShapeMenu(int tag)
{
    const QString kind = shapeClassForTag(tag);
    if (!kind.isEmpty())
        m_window->canvas()->addGraphicOfClass(kind);
}

void KTDEToolBarController::selectMaskMenu(int tag)
{
    if (tag >= 2 && tag <= 9)
        m_window->canvas()->addMaskGraphicOfClass(shapeClassForTag(tag));
}

void KTDEToolBarController::selectAlignMenu(int tag) { performOnCanvas(QStringLiteral("alignItemTo:"), tag); }
void KTDEToolBarController::selectAlignPageMenu(int tag) { performOnCanvas(QStringLiteral("moveItemTo:"), tag); }

void KTDEToolBarController::selectBringItemMenu(int tag)
{
    static const char *actions[] = {"bringToFullFront:", "bringToFront:", "sendToBack:", "sendToFullBack:"};
    if (tag >= 1 && tag <= 4)
        performOnCanvas(QString::fromLatin1(actions[tag - 1]));
}

void KTDEToolBarController::selectViewOpMenu(int tag)
{
    if (tag == 1)
        m_window->scrollView()->setRulersVisible(!m_window->scrollView()->rulersVisible());
    else if (tag == 2)
        m_window->canvas()->setIsShowPrintableArea(!m_window->canvas()->isShowPrintableArea());
}

void KTDEToolBarController::selectPrintToolbarMenu(int tag)
{
    switch (tag) {
    case 1:
        m_window->setTransitionPrintMode(1);
        m_window->printOne();
        break;
    case 2:
        m_window->setTransitionPrintMode(2);
        m_window->showPrintSelectDialogAtWindowSheet();
        break;
    // Ordering prints online (tag 3) needs the print-order window, which this build does not have.
    case 10: m_window->showPrintPreview(); break;
    case 11: m_window->runPageLayout(); break;
    default: break;
    }
}
