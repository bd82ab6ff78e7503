// Toolbar items, their pull-down menus and what each choice does.
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBoilerPlate.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowCommands.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowImages.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeTools.h"
#include "Classes/DesignEditor/Window/KTDEToolbar.h"
#include "Classes/Util/KTSharing.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Commands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

// These strings are the items' object names and the keys of the tables below. The constructor
// spells most of them again as literals, so a changed value has to be changed there too, or
// lookups miss the item.
const QString kViewOp = QStringLiteral("1E97D55B-048D-4327-9F98-60BE9A4B51EE");
const QString kText = QStringLiteral("F1CAC93D-7031-49B6-94C4-EAA98DB12A81");
const QString kShape = QStringLiteral("3725A4FE-E5F5-4854-89E5-02DC92DC4413");
const QString kMask = QStringLiteral("91488DFF-6B46-41FE-B4E9-CCA77D915C52");
const QString kMaskOff = QStringLiteral("88B9C1C1-C89C-4CFC-844D-4479F3D0D613");
const QString kFlipV = QStringLiteral("FB4B4699-DBB9-4D8C-8577-069F72465E3D");
const QString kFlipH = QStringLiteral("E69D3217-6957-4424-AED1-3DACFFAB9672");
const QString kAlign = QStringLiteral("806CAD5B-7EE4-4DA8-BEF2-82FD66433B20");
const QString kAlignPage = QStringLiteral("0ECF6ABA-5F97-4A28-8D69-BA8FCF4BF973");
const QString kBring = QStringLiteral("BringItemToolbarItemIdentifier");
const QString kAddDesign = QStringLiteral("AddDesignToolbarItemIdentifier");
const QString kScale = QStringLiteral("ScaletoolbarItemIdentifier");
const QString kTextMoji = QStringLiteral("TextMojiToolbarItemIdentifier");
const QString kAddPicture = QStringLiteral("AddPictureToolbarItemIdentifier");
const QString kDecoration = QStringLiteral("DecorationToolbarItemIdentifier");
const QString kQRCode = QStringLiteral("QRCodeToolbarItemIdentifier");
const QString kSharing = QStringLiteral("ChooseSharingSerciceToolbarItemIdentifier");
const QString kStamp = QStringLiteral("StampToolbarItemIdentifier");
const QString kPrint = QStringLiteral("PrintToolbarItemIdentifier");
const QString kCreateGroup = QStringLiteral("CreateGroupToolbarItemIdentifier");
const QString kRemoveGroup = QStringLiteral("RemoveGroupToolbarItemIdentifier");

// An empty number sends nothing. The menu methods rely on this: their tables give an empty string
// for a tag they do not list.
void report(const QString &function)
{
    if (!function.isEmpty())
        KTDEUsageReport::send(function);
}

// Any answer of the router other than Enabled counts as not handled, so a command that is known
// but disabled at the moment also makes its item unavailable.
bool appHandles(const char *command)
{
    return vp::CommandRouter::shared().validate(QString::fromLatin1(command)) == vp::CommandResponse::Enabled;
}
} // namespace

KTDEToolBarController *KTDEToolBarController::install(KTDEDesignWindowController *window, QMainWindow *mainWindow)
{
    auto *bar = new KTDEToolbar(QStringLiteral("KTDEToolbar"), mainWindow);
    bar->setWindowTitle(text("DesignToolbar"));
    mainWindow->addToolBar(bar);
    // The constructor adds all items to the bar, so it has to run before the visible set is chosen
    // below. The controller is a child of the bar and is deleted with it.
    auto *controller = new KTDEToolBarController(window, bar);
    // Sized from the parameter list, showing the default set, then as the
    // user customised it.
    bar->setSizeMode(KTDEToolbar::SizeModeRegular);
    bar->setVisibleItemIdentifiers(defaultItemIdentifiers());
    bar->restoreConfiguration();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, controller, [controller, bar](const QPoint &at) {
        QMenu menu;
        QAction *customize = menu.addAction(text("KTDEToolbarCustomize"));
        // Off while setDisabled(true) is in force, since that call also withdraws the bar's
        // permission to be customised.
        customize->setEnabled(bar->allowsUserCustomization());
        if (menu.exec(bar->mapToGlobal(at)) == customize)
            controller->customize();
    });
    return controller;
}

// Adds every item the bar can offer, in one fixed order; install picks the visible ones
// afterwards. The number in each menu entry is a tag handed to the matching select method, not a
// position: the mask menu starts at 2, and the align menu jumps from 3 to 7. Since entries, icons,
// tools and reports are all looked up by tag, a renumbered entry has to be renumbered in each of
// those tables.
KTDEToolBarController::KTDEToolBarController(KTDEDesignWindowController *window, QToolBar *toolbar)
    : QObject(toolbar), m_window(window), m_toolbar(toolbar)
{
    addButton("AddDesignToolbarItemIdentifier", "ToolbarAddDesign", [this] { selectAddDesignButton(); });
    addZoomPopUp();
    addPullDown("1E97D55B-048D-4327-9F98-60BE9A4B51EE", "ToolbarViewOp",
                {{1, text("ToolbarRulers")}, {2, text("ToolbarPrintableArea")}},
                [this](int tag) { selectViewOpMenu(tag); });
    m_toolbar->addSeparator();
    addPullDown("F1CAC93D-7031-49B6-94C4-EAA98DB12A81", "ToolbarText",
                {{1, text("ToolbarTextFree")}, {2, text("ToolbarTextField")}, {3, text("ToolbarTextDate")},
                 {4, text("ToolbarSectionReceiver")}, {5, text("ToolbarReceiverZip")},
                 {6, text("ToolbarReceiverAddress")}, {7, text("ToolbarReceiverName")},
                 {8, text("ToolbarReceiverCode")}, {9, text("ToolbarSectionSender")}, {10, text("ToolbarSenderZip")},
                 {11, text("ToolbarSenderAddress")}},
                [this](int tag) { selectTextMenu(tag); });
    // Made with an empty action because the real handler needs the QAction itself, to find the
    // button's widget, and that exists only once addButton has returned.
    QAction *boilerPlate = addButton("TextMojiToolbarItemIdentifier", "ToolbarTextMoji", [] {});
    connect(boilerPlate, &QAction::triggered, this,
            [this, boilerPlate] { m_window->boilerPlate().templateButtonClicked(m_toolbar->widgetForAction(boilerPlate)); });
    addPullDown("AddPictureToolbarItemIdentifier", "ToolbarAddPicture",
                {{1, text("ToolbarAddPhoto")}, {2, text("ToolbarCollage")}},
                [this](int tag) { selectAddPictureMenu(tag); }, true);
    addPullDown("DecorationToolbarItemIdentifier", "ToolbarDecoration",
                {{1, text("ToolbarKorokoro")}, {2, text("ToolbarHandPen")}},
                [this](int tag) { selectDecorationMenu(tag); }, true);
    addButton("StampToolbarItemIdentifier", "ToolbarStamp", [this] { selectStampMenu(); });
    addPullDown("3725A4FE-E5F5-4854-89E5-02DC92DC4413", "ToolbarShape",
                {{1, text("ToolbarShapeLine")}, {2, text("ToolbarShapeRect")}, {3, text("ToolbarShapeRoundRect")},
                 {4, text("ToolbarShapeOval")}, {5, text("ToolbarShapeArrow")}, {6, text("ToolbarShapeCalloutOval")},
                 {7, text("ToolbarShapeCalloutRect")}, {8, text("ToolbarShapeStar")},
                 {9, text("ToolbarShapePolygon")}, {10, text("ToolbarShapeBezier")}},
                [this](int tag) { selectShapeMenu(tag); });
    addButton("QRCodeToolbarItemIdentifier", "ToolbarQRCode", [this] { m_window->windowCommands().setSelectedTool(4); });
    // Uses the shape menu's numbers, so imageNameForEntry can borrow the shape icons. Line (1) and
    // Bezier (10) are not offered as masks.
    addPullDown("91488DFF-6B46-41FE-B4E9-CCA77D915C52", "ToolbarMask",
                {{2, text("ToolbarShapeRect")}, {3, text("ToolbarShapeRoundRect")}, {4, text("ToolbarShapeOval")},
                 {5, text("ToolbarShapeArrow")}, {6, text("ToolbarShapeCalloutOval")},
                 {7, text("ToolbarShapeCalloutRect")}, {8, text("ToolbarShapeStar")},
                 {9, text("ToolbarShapePolygon")}},
                [this](int tag) { selectMaskMenu(tag); });
    addButton("88B9C1C1-C89C-4CFC-844D-4479F3D0D613", "ToolbarMaskOff", [this] { m_window->canvas()->masks().removeMask(); });
    m_toolbar->addSeparator();
    addButton("FB4B4699-DBB9-4D8C-8577-069F72465E3D", "ToolbarFlipVertical",
              [this] { performOnCanvas(QStringLiteral("ClickFlipVertical:")); });
    addButton("E69D3217-6957-4424-AED1-3DACFFAB9672", "ToolbarFlipHorizontal",
              [this] { performOnCanvas(QStringLiteral("ClickFlipHrizonal:")); });
    addPullDown("BringItemToolbarItemIdentifier", "ToolbarBringItem",
                {{1, text("ToolbarBringFullFront")}, {2, text("ToolbarBringFront")}, {3, text("ToolbarSendBack")},
                 {4, text("ToolbarSendFullBack")}},
                [this](int tag) { selectBringItemMenu(tag); });
    addPullDown("806CAD5B-7EE4-4DA8-BEF2-82FD66433B20", "ToolbarAlign",
                {{0, text("ToolbarAlignRowTop")}, {1, text("ToolbarAlignRowCenter")},
                 {2, text("ToolbarAlignRowBottom")}, {3, text("ToolbarAlignRowDistribute")},
                 {7, text("ToolbarAlignColLeft")}, {8, text("ToolbarAlignColCenter")},
                 {9, text("ToolbarAlignColRight")}, {10, text("ToolbarAlignColDistribute")}},
                [this](int tag) { selectAlignMenu(tag); });
    // Numbered differently from the align menu: here 1 is bottom and 2 is centre, 8 is right and 9
    // is centre, while there 1 and 8 are centre. The tag goes to the canvas command unchanged, so
    // the two lists cannot share one table.
    addPullDown("0ECF6ABA-5F97-4A28-8D69-BA8FCF4BF973", "ToolbarAlignPage",
                {{0, text("ToolbarAlignPageRowTop")}, {1, text("ToolbarAlignPageRowBottom")},
                 {2, text("ToolbarAlignPageRowCenter")}, {7, text("ToolbarAlignPageColLeft")},
                 {8, text("ToolbarAlignPageColRight")}, {9, text("ToolbarAlignPageColCenter")}},
                [this](int tag) { selectAlignPageMenu(tag); });
    addButton("CreateGroupToolbarItemIdentifier", "ToolbarCreateGroup",
              [this] { performOnCanvas(QStringLiteral("createGroupItem:")); });
    addButton("RemoveGroupToolbarItemIdentifier", "ToolbarRemoveGroup",
              [this] { performOnCanvas(QStringLiteral("removeGroupItem:")); });
    m_toolbar->addSeparator();
    addPullDown("PrintToolbarItemIdentifier", "ToolbarPrint",
                {{1, text("ToolbarPrintOne")}, {2, text("ToolbarPrint")}, {3, text("ToolbarNetPrint")},
                 {10, text("ToolbarPreview")}, {11, text("ToolbarPageSetup")}},
                [this](int tag) { selectPrintToolbarMenu(tag); }, true);
    addButton("ExportJpegToolbarItemIdentifier", "ToolbarExportJpeg", [this] { m_window->windowCommands().saveJpegFile(); });
    // The sharing services of this desktop, listed anew each time the menu
    // opens. The menu is told apart by its object name: a menu's title would
    // become the item's label.
    QMenu *sharing = addPullDown("ChooseSharingSerciceToolbarItemIdentifier", "ToolbarShare", {}, [](int) {});
    // The name is the same as that of the item holding this menu; it is set on the QMenu, whose
    // title stays empty.
    sharing->setObjectName(kSharing);
    // addPullDown has already connected validateToolbarItems to the same signal. Qt calls slots in
    // the order of connection, so the validation runs first and the list is rebuilt after it.
    connect(sharing, &QMenu::aboutToShow, this, [this, sharing] { setupSharingMenu(sharing); });
    setupSharingMenu(sharing);
    // What can be masked, flipped, aligned or grouped depends on the selection, so each change of
    // it validates the whole bar again.
    if (KTDEDesignView *canvas = m_window->canvas())
        connect(canvas, &KTDEDesignView::selectionDidChange, this, [this] { validateToolbarItems(); });
    validateToolbarItems();
}

QStringList KTDEToolBarController::defaultItemIdentifiers()
{
    // What fits the window's default width without an overflow menu: making
    // items, print and share. Arranging (flip, order, align, group), mask
    // removal, the example sentences, QR codes and JPEG export are in the
    // design and file menus, and the customisation palette adds them here.
    return {kAddDesign, kScale, kViewOp, kText, kAddPicture, kDecoration, kStamp, kShape, kMask, kPrint, kSharing};
}

// Goes through the tool number: tag 2 gives tool 13, and the commands class turns 13 into a class
// name. validateMenuItem uses the result to see whether the item can be made.
QString KTDEToolBarController::textItemClassForTag(int tag)
{
    return KTDEDesignWindowCommands::itemClassFromToolbarItemID(textToolForTag(tag));
}

QString KTDEToolBarController::shapeClassForTag(int tag)
{
    return KTDEDesignWindowCommands::itemClassFromToolbarItemID(shapeToolForTag(tag));
}

int KTDEToolBarController::textToolForTag(int tag)
{
    // 4 and 9 are the section headings.
    static const int tools[] = {0, 1, 13, 5, 0, 14, 15, 16, 19, 0, 18, 3};
    // The tag is the index: 2 gives 13 and 7 gives 16. Index 0 is a filler, and 0 as a result
    // means no tool, which is what the headings and any tag outside 1 to 11 yield. The range test
    // has to stay in step with the length of the table.
    return tag >= 1 && tag <= 11 ? tools[tag] : 0;
}

// Works as textToolForTag does, for tags 1 to 10. The numbers do not follow the menu order: tag 5
// gives 21, but tag 9 gives 8 and tag 10 gives 7.
int KTDEToolBarController::shapeToolForTag(int tag)
{
    static const int tools[] = {0, 6, 9, 10, 11, 21, 22, 23, 24, 8, 7};
    return tag >= 1 && tag <= 10 ? tools[tag] : 0;
}

// Finds the asset name of a menu entry by item and tag. Tag 999 stands for the face of the
// pull-down itself, so no entry may use that number.
QString KTDEToolBarController::imageNameForEntry(const QString &identifier, int tag)
{
    using Table = QHash<int, const char *>;
    static const Table shapes{{999, "deTB_Item_Shape"},         {1, "deTB_Item_Shape_Line"},
                              {2, "deTB_Item_Shape_Rect"},      {3, "deTB_Item_Shape_RoundRect"},
                              {4, "deTB_Item_Shape_Oval"},      {5, "deTB_Item_Shape_Arrow"},
                              {6, "deTB_Item_Shape_CalloutOval"}, {7, "deTB_Item_Shape_CalloutRect"},
                              {8, "deTB_Item_Shape_Star"},      {9, "deTB_Item_Shape_Polygon"},
                              {10, "deTB_Item_Shape_Bezier"}};
    // Items without a row here, such as print or decoration, get an empty name for each tag.
    // Within a row, a missing tag does the same: the text headings 4 and 9 have no icon.
    static const QHash<QString, Table> tables{
        {kViewOp, {{999, "deTB_Tool_ViewOp"}, {1, "deTB_Tool_ViewOp_Ruler"}, {2, "deTB_Tool_ViewOp_Printable"}}},
        {kText,
         {{999, "deTB_Item_Text"}, {1, "deTB_Item_Text_Moji"}, {2, "deTB_Item_Field"}, {3, "deTB_Item_Date"},
          {5, "deTB_Item_Receiver_ZIP"}, {6, "deTB_Item_Receiver_Address"}, {7, "deTB_Item_Receiver_Name"},
          {8, "deTB_Item_Receiver_Code"}, {10, "deTB_Item_Sender_ZIP"}, {11, "deTB_Item_Sender_Address"}}},
        {kShape, shapes},
        {kMask,
         {{999, "deTB_Tool_Mask"}, {2, shapes.value(2)}, {3, shapes.value(3)}, {4, shapes.value(4)},
          {5, shapes.value(5)}, {6, shapes.value(6)}, {7, shapes.value(7)}, {8, shapes.value(8)},
          {9, shapes.value(9)}}},
        {kAlign,
         {{999, "deTB_Tool_Align"}, {0, "deTB_Tool_Align_RowTop"}, {1, "deTB_Tool_Align_RowCenter"},
          {2, "deTB_Tool_Align_RowBottom"}, {3, "deTB_Tool_Align_RowDistribute"}, {7, "deTB_Tool_Align_ColLeft"},
          {8, "deTB_Tool_Align_ColCenter"}, {9, "deTB_Tool_Align_ColRight"}, {10, "deTB_Tool_Align_ColDistribute"}}},
        {kAlignPage,
         {{999, "deTB_Tool_AlignPage"}, {0, "deTB_Tool_AlignPage_RowTop"}, {1, "deTB_Tool_AlignPage_RowBottom"},
          {2, "deTB_Tool_AlignPage_RowCenter"}, {7, "deTB_Tool_AlignPage_ColLeft"},
          {8, "deTB_Tool_AlignPage_ColRight"}, {9, "deTB_Tool_AlignPage_ColCenter"}}},
        {kBring,
         {{999, "deTB_Tool_MoveFront"}, {2, "deTB_Tool_MoveFront"}, {1, "deTB_Tool_MoveFrontMost"},
          {3, "deTB_Tool_MoveBack"}, {4, "deTB_Tool_MoveBackMost"}}},
    };
    const auto table = tables.constFind(identifier);
    if (table == tables.constEnd())
        return QString();
    const char *name = table->value(tag, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

// An identifier missing from the table, such as ExportJpegToolbarItemIdentifier, gets an empty
// tip. QAction then falls back to the item's own text.
QString KTDEToolBarController::toolTipForIdentifier(const QString &identifier)
{
    static const QHash<QString, const char *> keys{
        {kAddDesign, "KTDEToolbarAddDesignToolTip"},   {kScale, "KTDEToobarScaleToolTip"},
        {kViewOp, "KTDEToolbarViewOpToolTip"},         {kText, "KTDEToolbarTextToolTip"},
        {kTextMoji, "KTDEToolbarTextMojiToolTip"},     {kAddPicture, "KTDEToolbarAddPictureToolTip"},
        {kDecoration, "KTDEToolbarDecorationToolTip"}, {kQRCode, "KTDEToolbarQRCodeToolTip"},
        {kSharing, "KTDEToolbarChooseSharingServiceToolTip"}, {kStamp, "KTDEToolbarStampToolTip"},
        {kShape, "KTDEToolbarShapeToolTip"},           {kMask, "KTDEToolbarMaskToolTip"},
        {kMaskOff, "KTDEToolbarMaskOffToolTip"},       {kFlipV, "KTDEToolbarFlipVerticalToolTip"},
        {kFlipH, "KTDEToolbarFlipHorizontalToolTip"},  {kBring, "KTDEToolbarBringItemToolTip"},
        {kAlign, "KTDEToolbarAlignToolTip"},           {kAlignPage, "KTDEToolbarAlignPageToolTip"},
        {kPrint, "KTDEToolbarPrintToolTip"},           {kCreateGroup, "KTDEToolbarCreateGroupToolTip"},
        {kRemoveGroup, "KTDEToolbarRemoveGroupToolTip"}};
    const char *key = keys.value(identifier, nullptr);
    return key ? text(key) : QString();
}

// Compares object names, so it also finds the zoom item, whose action is named in addZoomPopUp.
// The answer is null when no action on the bar has that name.
QAction *KTDEToolBarController::actionForIdentifier(const QString &identifier) const
{
    for (QAction *a : m_toolbar->actions())
        if (a->objectName() == identifier)
            return a;
    return nullptr;
}

void KTDEToolBarController::setDisabled(bool disabled)
{
    // Has to be set before the validation, which reads it for every item and every menu entry.
    m_disabled = disabled;
    validateToolbarItems();
    if (auto *bar = qobject_cast<KTDEToolbar *>(m_toolbar))
        bar->setAllowsUserCustomization(!disabled);
}

bool KTDEToolBarController::isEnableToolbarItemInHandPenMode(const QString &identifier)
{
    return identifier == kAddDesign || identifier == kViewOp || identifier == kScale;
}

// Tells why a part that an item depends on is not there; an empty string means nothing is lacking.
// Tag 0 asks about the item as a whole, other tags about one entry. With no collage runner, the
// picture item asked with 0 gives no reason and stays usable, while its entry 2 does give one and
// is greyed.
QString KTDEToolBarController::unavailableReason(const QString &identifier, int tag) const
{
    if (identifier == kAddDesign && !appHandles("openStartPanel:"))
        return text("KTDEToolbarNoStartPanel");
    if (identifier == kStamp && !appHandles("toggleImageBrowser:"))
        return text("KTDEToolbarNoImageBrowser");
    if (identifier == kAddPicture && tag == 1 && !appHandles("showPhotoPanel:"))
        return text("KTDEToolbarNoPhotoPanel");
    if (identifier == kAddPicture && tag == 2 && !KTDECollageEditor::runner())
        return text("KTDEToolbarNoCollage");
    if (identifier == kDecoration && tag == 1 && !KTDEStampTool::factory())
        return text("KTDEToolbarNoKorokoro");
    if (identifier == kDecoration && tag == 2 && !KTDEHandPenTool::factory())
        return text("KTDEToolbarNoHandPen");
    if (identifier == kPrint && tag == 3 && !m_window->validateNetPrintDocument())
        return text("KTDEToolbarNoNetPrint");
    if (identifier == kQRCode && !KTDEItemRegistry::isRegisteredClass(QStringLiteral("KTDEQRCode")))
        return text("KTDEToolbarNoQRCode");
    return QString();
}

namespace {

// The canvas command that an item acting on the selection runs; empty for other items.
QString selectionCommandOf(const QString &identifier)
{
    static const QHash<QString, QString> commands{
        {kMask, QStringLiteral("addMask:")},           {kMaskOff, QStringLiteral("removeMask:")},
        {kFlipV, QStringLiteral("ClickFlipVertical:")}, {kFlipH, QStringLiteral("ClickFlipHrizonal:")},
        {kBring, QStringLiteral("bringToFront:")},     {kAlign, QStringLiteral("alignItemTo:")},
        {kAlignPage, QStringLiteral("moveItemTo:")},   {kCreateGroup, QStringLiteral("createGroupItem:")},
        {kRemoveGroup, QStringLiteral("removeGroupItem:")}};
    return commands.value(identifier);
}

} // namespace

// The const cast picks the const overload below; without it this method would call itself without
// end.
bool KTDEToolBarController::validateToolbarItem(QAction *item) { return std::as_const(*this).validateToolbarItem(item); }

// The first rule that fits decides, from the state of the whole window down to the single item.
// Moving a rule changes the result: hand pen mode, for one, answers for every item and so hides
// all the tests after it.
bool KTDEToolBarController::validateToolbarItem(const QAction *item) const
{
    const QString id = item->objectName();
    if (m_disabled || m_window->isInQuickHelp())
        return false;
    // While a modal window is open the bar is off, unless that window is the one the bar belongs
    // to.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_toolbar->window())
        return false;
    if (m_window->isInVersionBrowse() && (id == kAddDesign || id == kPrint))
        return false;
    if (m_window->isHandPenMode())
        return isEnableToolbarItemInHandPenMode(id);
    // Answered before the tests of parts and selection, as sharing needs neither; the states above
    // still turn it off.
    if (id == kSharing)
        return true;
    // With tag 0 only the start panel, the image browser and the QR code class can give a reason.
    // Parts that belong to one entry are left to validateMenuItem.
    if (!unavailableReason(id, 0).isEmpty())
        return false;
    const QString command = selectionCommandOf(id);
    // Items that act on the selection leave the decision to the canvas, and are off when there is
    // none. Items without a command here, such as text or shape, stay on.
    if (!command.isEmpty()) {
        const KTDEDesignView *canvas = m_window->canvas();
        return canvas && canvas->commands().validateAction(command);
    }
    return true;
}

// Picks the text shown as the tip of a disabled item or entry. It does not test whether the item
// is disabled, so callers ask only after validation has said no. A missing part is named first,
// since waiting or selecting something else would not help there. An empty result means that no
// reason is known.
QString KTDEToolBarController::disabledReason(const QString &identifier, int tag) const
{
    const QString missing = unavailableReason(identifier, tag);
    if (!missing.isEmpty())
        return missing;
    // This text tells the user that the item cannot be used until sharing has finished.
    if (m_disabled)
        return QStringLiteral("共有が終わるまで使えません。");
    if (identifier == kText && (tag == 4 || tag == 9))
        return QStringLiteral("見出しです。下の項目から選びます。");
    const QString state = m_window->windowCommands().windowStateReason();
    if (!state.isEmpty())
        return state;
    // Last comes the canvas's own explanation, for items that act on the selection, such as mask
    // or align.
    const QString command = selectionCommandOf(identifier);
    const KTDEDesignView *canvas = m_window->canvas();
    return canvas && !command.isEmpty() ? canvas->commands().disabledReason(command) : QString();
}

// Repeats the window-wide rules for one menu entry, then tests what belongs to that entry, and at
// last falls back on the rule for the whole item. A mask entry, for example, is enabled exactly
// when the mask item is.
bool KTDEToolBarController::validateMenuItem(const QString &identifier, const QAction *entry) const
{
    const int tag = entry->data().toInt();
    if (m_disabled || m_window->isInQuickHelp())
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_toolbar->window())
        return false;
    if (m_window->isInVersionBrowse() && (identifier == kAddDesign || identifier == kPrint))
        return false;
    // A shorter list than isEnableToolbarItemInHandPenMode, since the zoom item is a combo box and
    // has no menu entries.
    if (m_window->isHandPenMode())
        return identifier == kViewOp || identifier == kAddDesign;
    // Sharing entries carry a service name as data instead of a number, so they have to be
    // answered before the tag is used.
    if (identifier == kSharing)
        return true;
    if (identifier == kText && (tag == 4 || tag == 9))
        return false;
    if (!unavailableReason(identifier, tag).isEmpty())
        return false;
    // Each text entry depends on whether its own class is registered, so entries of one menu can
    // differ: tag 2 asks for the class of tool 13, tag 5 for that of tool 14.
    if (identifier == kText)
        return KTDEItemRegistry::isRegisteredClass(textItemClassForTag(tag));
    // An entry whose item is not on the bar is disabled.
    const QAction *item = actionForIdentifier(identifier);
    return item && validateToolbarItem(item);
}

// Brings the enabled state and the tip of each item and menu entry up to date. It runs after a
// selection change, when a pull-down opens, and when setDisabled or a temporary mode changes the
// state. Nothing is remembered between runs, so a new rule belongs in the validate methods, with
// its text in disabledReason.
void KTDEToolBarController::validateToolbarItems()
{
    for (QAction *a : m_toolbar->actions()) {
        if (a->isSeparator())
            continue;
        const bool enabled = validateToolbarItem(a);
        // The reason is asked only for a disabled item, because disabledReason would give a text
        // for some enabled ones too.
        const QString reason = enabled ? QString() : disabledReason(a->objectName(), 0);
        const QString tip = toolTipForIdentifier(a->objectName());
        // The reason takes the place of the usual tip; when none is known, the usual tip stays.
        a->setToolTip(reason.isEmpty() ? tip : reason);
        a->setEnabled(enabled);
        // The combo box is a widget of its own inside the item, so it is given the item's state
        // here.
        if (a->objectName() == kScale && m_zoom)
            m_zoom->setEnabled(a->isEnabled());
        if (QMenu *menu = a->menu())
            for (QAction *entry : menu->actions()) {
                const bool on = validateMenuItem(a->objectName(), entry);
                // An enabled entry has its old reason wiped, or the tip would still explain why it
                // was off.
                entry->setToolTip(on ? QString() : disabledReason(a->objectName(), entry->data().toInt()));
                entry->setEnabled(on);
            }
    }
}

bool KTDEToolBarController::customize()
{
    auto *bar = qobject_cast<KTDEToolbar *>(m_toolbar);
    return bar && bar->runCustomizationPalette();
}

// Makes a plain item and ties its trigger to the given action. The title is looked up by key,
// while the identifier becomes the object name under which validation and tips find the item.
QAction *KTDEToolBarController::addButton(const char *identifier, const char *titleKey, std::function<void()> action)
{
    auto *item = new KTButtonToolbarItem(text(titleKey), m_toolbar);
    item->setObjectName(QString::fromLatin1(identifier));
    item->setTarget(this);
    // Needs the object name set above, since the tip is looked up by it.
    item->setToolTip(toolTipForIdentifier(item->objectName()));
    m_toolbar->addAction(item);
    KTToolbarItemUtil::setupToolbarItemOnlyLabelMenu(item);
    connect(item, &QAction::triggered, this, std::move(action));
    return item;
}

// Makes an item with a menu whose entries call choose with their tag. popUpItem only selects the
// kind of action that carries the menu; names, tips, icons and validation are the same for both.
// The menu is returned for callers that fill it themselves, as the sharing item does with an empty
// entry list.
QMenu *KTDEToolBarController::addPullDown(const char *identifier, const char *titleKey,
                                          const QList<QPair<int, QString>> &entries, std::function<void(int)> choose,
                                          bool popUpItem)
{
    const QString id = QString::fromLatin1(identifier);
    auto *menu = new QMenu(m_toolbar);
    // QMenu does not show tips of its entries by default; without this the reasons set by
    // validateToolbarItems would never be seen.
    menu->setToolTipsVisible(true);
    for (const QPair<int, QString> &e : entries) {
        // A plain copy: clang cannot capture a structured binding.
        const int tag = e.first;
        QAction *entry = menu->addAction(e.second);
        // validateMenuItem reads the tag back from here, so it has to be the same number that
        // choose receives.
        entry->setData(tag);
        const QIcon image = KTDEAssetImage(imageNameForEntry(id, tag));
        if (!image.isNull())
            entry->setIcon(image);
        connect(entry, &QAction::triggered, this, [choose, tag] { choose(tag); });
    }
    // Factories, registered classes and the router's commands can change without any signal to
    // this class, so the state is worked out afresh when the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { validateToolbarItems(); });
    QAction *a = nullptr;
    if (popUpItem) {
        auto *item = new KTToolbarPopupItem(m_toolbar);
        item->setText(text(titleKey));
        item->setMenu(menu);
        item->setTarget(this);
        a = item;
    } else {
        a = new QAction(text(titleKey), m_toolbar);
        a->setMenu(menu);
    }
    a->setObjectName(id);
    a->setToolTip(toolTipForIdentifier(id));
    // 999 asks for the face of the pull-down. Without such an image the item keeps its text alone.
    const QIcon face = KTDEAssetImage(imageNameForEntry(id, 999));
    if (!face.isNull())
        a->setIcon(face);
    m_toolbar->addAction(a);
    return menu;
}

namespace {
// Data of the free-factor item a pinch leaves: it names no step, so
// choosing it does nothing.
constexpr qint64 kFreeFactor = -1;
// Has to equal the length of the list in addZoomPopUp: 50 to 400 are eight steps, and 0 for fit is
// the ninth. The fit item therefore sits at index 8, and anything from index 9 on is a free factor
// that may be removed.
constexpr int kStepCount = 9; // eight steps and fit to window

// The zoom pop-up reads the factor in use while closed; its list, while
// open, offers the steps with their own titles only.
class KTDEScalePopUpButton : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> willPopUp, didClose;

    void showPopup() override
    {
        // Runs before the list appears, so the user sees it already reset to the plain steps.
        if (willPopUp)
            willPopUp();
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        // The list is hidden first, because updateZoomPopUp, run by didClose, returns without
        // doing anything while the list is visible.
        QComboBox::hidePopup();
        if (didClose)
            didClose();
    }
};
}

// Adds the zoom combo box to the bar and links it with the scroll view in both directions: a
// chosen step goes to changeViewScale, and scale changes or resizes come back through
// updateZoomPopUp.
void KTDEToolBarController::addZoomPopUp()
{
    auto *zoom = new KTDEScalePopUpButton(m_toolbar);
    m_zoom = zoom;
    m_zoom->setObjectName(QStringLiteral("zoomPopUp"));
    m_zoom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each item carries its percentage as data, with 0 for fit to window. The qint64 type is the
    // same as in the findData search of resetZoomPopUpItems.
    for (qint64 percent : {50, 75, 100, 125, 150, 200, 300, 400, 0})
        m_zoom->addItem(KTDEUtil::magnifyValueToString(percent), percent);
    QAction *item = m_toolbar->addWidget(m_zoom);
    // Names the action that wraps the combo box, so that validation and the visible set find it as
    // they find the other items.
    item->setObjectName(kScale);
    item->setText(text("ToolbarScale"));
    connect(m_zoom, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        const qint64 percent = m_zoom->itemData(index).toLongLong();
        // The free factor is already in use, so there is no step to apply. The update after this
        // runs in either case and sets the face right even if the scale did not change.
        if (percent != kFreeFactor)
            m_window->windowCommands().changeViewScale(0, KTDEUtil::magnifyValueToString(percent));
        updateZoomPopUp();
    });
    zoom->willPopUp = [this] { resetZoomPopUpItems(); };
    zoom->didClose = [this] { updateZoomPopUp(); };
    if (KTDEScrollView *scroll = m_window->scrollView()) {
        connect(scroll, &KTDEScrollView::scaleFactorChanged, this, [this] { updateZoomPopUp(); });
        // A resized window refits the sheet in fit mode: the percentage
        // shown follows once the scroll view has refitted.
        scroll->installEventFilter(this);
        m_zoomScroll = scroll;
    }
    updateZoomPopUp();
}

bool KTDEToolBarController::eventFilter(QObject *watched, QEvent *event)
{
    // An event filter sees the resize before the scroll view does, so reading the factor now would
    // give the old one. The queued call waits for the event loop, and Qt drops it if this
    // controller is deleted first.
    if (event->type() == QEvent::Resize && watched == m_zoomScroll)
        QMetaObject::invokeMethod(this, [this] { updateZoomPopUp(); }, Qt::QueuedConnection);
    // The base class answers false, so the scroll view still gets the event.
    return QObject::eventFilter(watched, event);
}

// Puts the list back to its nine items and selects the one in use. Free-factor items sit behind
// the steps, so cutting from index 9 on removes them and leaves the steps alone.
void KTDEToolBarController::resetZoomPopUpItems()
{
    // The list shows the steps only: no free factor, fit under its own title.
    while (m_zoom->count() > kStepCount)
        m_zoom->removeItem(kStepCount);
    // updateZoomPopUp may have replaced this title with a percentage such as 83 %.
    m_zoom->setItemText(kStepCount - 1, KTDEUtil::magnifyValueToString(0));
    const KTDEScrollView *scroll = zoomedScrollView();
    // A factor of 1.25 is looked up as 125 and selects index 3; rounding absorbs the small errors
    // of floating point. A factor of 1.37 finds no step, so the index becomes -1, which
    // updateZoomPopUp takes as the sign of a free factor.
    if (scroll && scroll->scaleFactor() == KTDEScrollView::FitToWindow)
        m_zoom->setCurrentIndex(kStepCount - 1);
    else if (scroll)
        m_zoom->setCurrentIndex(m_zoom->findData(qint64(std::lround(scroll->scaleFactor() * 100))));
}

// The cast gives null for a null pointer, and also once the scroll view's own destructor has run
// and only its QObject base is left. Callers therefore have to test the result.
const KTDEScrollView *KTDEToolBarController::zoomedScrollView() const
{
    // The scroll view itself, not asked of the window: its signals and
    // resizes can still arrive while the window's controller is going.
    return qobject_cast<const KTDEScrollView *>(m_zoomScroll.data());
}

void KTDEToolBarController::updateZoomPopUp()
{
    // Nothing is changed while the list is open: its items keep their step titles, and the update
    // is made up for when it closes.
    const KTDEScrollView *scroll = zoomedScrollView();
    if (!m_zoom || !scroll || m_zoom->view()->isVisible())
        return;
    // Every update starts from the plain steps, so an earlier free factor or percentage title
    // cannot linger.
    resetZoomPopUpItems();
    // The factor itself is only a marker in this mode, so the percentage comes from
    // adjustedScaleFactor: 0.83 is shown as 83 %.
    if (scroll->scaleFactor() == KTDEScrollView::FitToWindow) {
        // Closed in fit mode, the fit item reads the percentage in use.
        m_zoom->setItemText(kStepCount - 1, QStringLiteral("%1 %").arg(std::lround(scroll->adjustedScaleFactor() * 100)));
        return;
    }
    // The reset found a step that matches the factor, and its title is right as it stands.
    if (m_zoom->currentIndex() >= 0)
        return;
    // A free factor after a pinch: an item of its own until the list opens.
    m_zoom->addItem(scroll->scaleFactorTitle(), kFreeFactor);
    // The new item is the last one, at index 9. Selecting it from code emits no activated signal,
    // so no scale change is asked for.
    m_zoom->setCurrentIndex(m_zoom->count() - 1);
}

void KTDEToolBarController::setupSharingMenu(QMenu *menu)
{
    // Deletes the old entries together with their connections, so opening the menu again does not
    // pile up duplicates.
    menu->clear();
    for (const QString &service : KTSharing::designSharingServiceNames()) {
        QAction *entry = menu->addAction(vp::localizedString(QStringLiteral("KTSharingService_") + service));
        entry->setData(service);
        // The service name is captured by value, since the loop variable is gone by the time the
        // entry is chosen.
        connect(entry, &QAction::triggered, this, [this, service] { m_window->images().executeSharingService(service); });
    }
}

// Asks the canvas again at the moment of the click, so an action that is no longer valid is
// dropped silently, whatever state the button was last given.
void KTDEToolBarController::performOnCanvas(const QString &action, int tag)
{
    KTDEDesignView *canvas = m_window->canvas();
    if (canvas && canvas->commands().validateAction(action, tag))
        canvas->commands().performAction(action, tag);
}

// Reports the use, then leaves the work to whichever part of the application handles
// openStartPanel:. The same command is tested in unavailableReason, so the two names have to stay
// equal.
void KTDEToolBarController::selectAddDesignButton()
{
    report(kDesignWindowNewCreateFunctionNo);
    vp::CommandRouter::shared().perform(QStringLiteral("openStartPanel:"));
}

void KTDEToolBarController::selectStampMenu() { vp::CommandRouter::shared().perform(QStringLiteral("toggleImageBrowser:")); }

// Picks the tool that will create the text item; nothing is added to the sheet by this method
// itself. Tag 2, for example, selects tool 13 and sends the report for segment text.
void KTDEToolBarController::selectTextMenu(int tag)
{
    static const QHash<int, QString> reports{{1, kDesignWindowTextCharItemFunctionNo},
                                             {2, kDesignWindowTextSegmentItemFunctionNo},
                                             {3, kDesignWindowTextDateItemFunctionNo},
                                             {5, kDesignWindowTextVarnoZIPFunctionNo},
                                             {6, kDesignWindowTextVarnoAddressFunctionNo},
                                             {7, kDesignWindowTextVarnoOfficeNameFunctionNo},
                                             {8, kDesignWindowTextVarnoCustomerBarcodeFunctionNo},
                                             {10, kDesignWindowTextFromZIPFunctionNo},
                                             {11, kDesignWindowTextFromAddressNameFunctionNo}};
    const int tool = textToolForTag(tag);
    // Headings and unknown tags stop here, before the current tool is changed or anything is
    // reported.
    if (tool == 0)
        return;
    m_window->windowCommands().setSelectedTool(tool);
    report(reports.value(tag));
}

// The counterpart of selectTextMenu for shapes: tag 5 selects tool 21 and reports an arrow. The
// tags in this table have to match both the menu entries and shapeToolForTag.
void KTDEToolBarController::selectShapeMenu(int tag)
{
    static const QHash<int, QString> reports{{1, kDesignWindowShapeLineFunctionNo},
                                             {2, kDesignWindowShapeRectangleFunctionNo},
                                             {3, kDesignWindowShapeRoundedRectangleFunctionNo},
                                             {4, kDesignWindowShapeCircleFunctionNo},
                                             {5, kDesignWindowShapeArrowFunctionNo},
                                             {6, kDesignWindowShapeCircleBalloonFunctionNo},
                                             {7, kDesignWindowShapeRoundedRectangleBalloonFunctionNo},
                                             {8, kDesignWindowShapeStarFunctionNo},
                                             {9, kDesignWindowShapePolygonFunctionNo},
                                             {10, kDesignWindowShapeBezierFunctionNo}};
    const int tool = shapeToolForTag(tag);
    if (tool == 0)
        return;
    m_window->windowCommands().setSelectedTool(tool);
    report(reports.value(tag));
}

// The tag is passed on as it is, in the shape menu's numbering from 2 to 9.
void KTDEToolBarController::selectMaskMenu(int tag) { m_window->windowCommands().maskItem(tag); }

void KTDEToolBarController::selectAlignMenu(int tag)
{
    static const QHash<int, QString> reports{{0, kDesignWindowAlignTopFunctionNo},
                                             {1, kDesignWindowAlignVerticalCenterFunctionNo},
                                             {2, kDesignWindowAlignBottomFunctionNo},
                                             {3, kDesignWindowAlignVerticalJustifyFunctionNo},
                                             {7, kDesignWindowAlignLeftFunctionNo},
                                             {8, kDesignWindowAlignHorizontalCenterFunctionNo},
                                             {9, kDesignWindowAlignRightFunctionNo},
                                             {10, kDesignWindowAlignHorizontalJustifyFunctionNo}};
    // Sent before the canvas is asked, so a choice is reported even when performOnCanvas then
    // drops it.
    report(reports.value(tag));
    performOnCanvas(QStringLiteral("alignItemTo:"), tag);
}

void KTDEToolBarController::selectAlignPageMenu(int tag) { performOnCanvas(QStringLiteral("moveItemTo:"), tag); }

// Turns tags 1 to 4 into four separate commands without a tag: 1 runs bringToFullFront: and 4 runs
// sendToFullBack:. Both arrays follow the order of the menu.
void KTDEToolBarController::selectBringItemMenu(int tag)
{
    static const char *actions[] = {"bringToFullFront:", "bringToFront:", "sendToBack:", "sendToFullBack:"};
    static const QString reports[] = {kDesignWindowMoveFullFrontFunctionNo, kDesignWindowMoveFrontFunctionNo,
                                      kDesignWindowMoveBackFunctionNo, kDesignWindowMoveFullBackFunctionNo};
    // Guards the array access below, where tag - 1 is the index.
    if (tag < 1 || tag > 4)
        return;
    report(reports[tag - 1]);
    performOnCanvas(QString::fromLatin1(actions[tag - 1]));
}

// Both entries are switches: choosing one again turns the rulers or the printable area back.
void KTDEToolBarController::selectViewOpMenu(int tag)
{
    if (tag == 1) {
        report(kDesignWindowDisplayRulerFunctionNo);
        m_window->scrollView()->setRulersVisible(!m_window->scrollView()->rulersVisible());
    } else if (tag == 2) {
        m_window->windowCommands().toggleShowPrintableArea();
    }
}

// Photos are handed to the application through the router, while a collage is made by this
// window's own modes object. Both are reported before they start, so a cancelled collage counts as
// well.
void KTDEToolBarController::selectAddPictureMenu(int tag)
{
    if (tag == 1) {
        report(kDesignWindowAddPhotoFunctionNo);
        vp::CommandRouter::shared().perform(QStringLiteral("showPhotoPanel:"));
    } else if (tag == 2) {
        report(kDesignWindowCollageFunctionNo);
        m_window->modes().showCollageWindow();
    }
}

// Entry 1 starts the stamp and entry 2 the hand pen. Each start method closes the other mode
// itself, so nothing has to be ended here.
void KTDEToolBarController::selectDecorationMenu(int tag)
{
    if (tag == 1) {
        report(kDesignWindowKorokoroFunctionNo);
        m_window->modes().startKorokoroStampMode();
    } else if (tag == 2) {
        report(kDesignWindowHandwritingPenFunctionNo);
        m_window->modes().startHandPenMode();
    }
}

// Maps the print menu's tags to the print coordinator. Only the two printing entries, 1 and 2,
// send a report and set a transition mode, and they set it before the printing call; preview and
// page setup go straight to their methods.
void KTDEToolBarController::selectPrintToolbarMenu(int tag)
{
    switch (tag) {
    case 1:
        report(kDesignWindowPrintOneFunctionNo);
        m_window->printCoordinator().setTransitionPrintMode(1);
        m_window->printCoordinator().printOne();
        break;
    case 2:
        report(kDesignWindowPrintAllFunctionNo);
        m_window->printCoordinator().setTransitionPrintMode(2);
        m_window->printCoordinator().showPrintSelectDialogAtWindowSheet();
        break;
    case 10: m_window->printCoordinator().showPrintPreview(); break;
    case 11: m_window->printCoordinator().runPageLayout(); break;
    case 3: m_window->netPrintDocument(1); break; // no report: the order window sends its own
    default: break;
    }
}
