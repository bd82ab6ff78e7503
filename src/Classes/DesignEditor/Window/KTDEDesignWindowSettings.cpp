// The design window's right column, its settings area and format strip.
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Inspector/KTDEAbstractInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEAbstractSettingViewController.h"
#include "Classes/DesignEditor/Inspector/KTDEFormatViewController.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewControllerFactory.h"
#include "Classes/DesignEditor/Window/KTDEBoilerPlateViewController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowCommands.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowQuickHelp.h"
#include "Classes/DesignEditor/Window/KTDELabelSheetChooser.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "Classes/DesignEditor/Window/KTDESegmentedControl.h"
#include "KTCMContactXMLItemList.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Platform/Foundation/Bundle.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The settings column's width: at least this, and it grows with its pane up
// to the maximum, which leaves the canvas room at the window's minimum width.
constexpr int kMinimumSettingColumnWidth = 240;
constexpr int kMaximumSettingColumnWidth = 400;
} // namespace

// Nothing is built here. The widgets and the pane factory come with buildSettingsColumn() and
// buildFormatBar(), which is why the methods below test their members for null before using them.
KTDEDesignWindowSettings::KTDEDesignWindowSettings(KTDEDesignWindowController &window) : m_window(window) {}

KTDEDesignWindowSettings::~KTDEDesignWindowSettings() = default;

// Builds a control from a row of push buttons, one per title, and fixes its size to fit them.
// Neighbouring segments are counted as overlapping by one pixel: each adds its width less 1, and a
// final 1 is added back. Segments 60, 80 and 70 wide give 59 + 79 + 69 + 1 = 208, two less than
// their sum. The height is that of the tallest segment.
KTDESegmentedControl *KTDEDesignWindowSettings::newSegmentedControl(QWidget *parent, const QStringList &titles,
                                                                      const char *name)
{
    auto *control = new KTDESegmentedControl(parent);
    control->setObjectName(QString::fromLatin1(name));
    // A temporary holder on the stack. Qt deletes any button that is still its child when this
    // method returns, so only buttons the control has taken over may be used afterwards.
    QWidget buttons;
    int x = 0;
    for (const QString &title : titles) {
        auto *b = new QPushButton(title, &buttons);
        // The buttons stand edge to edge in title order, each at its preferred size: with widths
        // 60 and 80 they start at x = 0 and x = 60. The segment numbers tested in the click
        // handlers rely on this order.
        b->setGeometry(x, 0, b->sizeHint().width(), b->sizeHint().height());
        x += b->width();
    }
    control->setSubview(&buttons);
    control->awakeFromNib(); // momentary: the tag is not 1
    int width = 0, height = 0;
    for (int i = 0; i < control->segmentCount(); ++i) {
        width += int(control->widthForSegment(i)) - 1;
        height = std::max(height, control->segment(i)->height());
    }
    control->setFixedSize(width + 1, height);
    return control;
}

// Builds the column from top to bottom: the segmented controls, the scrolling pane area and the
// help button. The canvas and the design document are read while building, so both should be in
// place before the call; without a canvas the pen tool and mask connections are not made.
void KTDEDesignWindowSettings::buildSettingsColumn(QWidget *parent)
{
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("settingsColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 4, 4, 4);
    m_controllView = new QWidget(column);
    m_controllView->setObjectName(QStringLiteral("controllView"));
    auto *controls = new QVBoxLayout(m_controllView);
    controls->setContentsMargins(0, 0, 0, 0);
    // Both print controls share these titles, so segment 2 is the print order in either of them.
    // The click handler below and updateEnablePrintSegmentedControl() depend on that position.
    const QStringList printTitles{QStringLiteral("一枚印刷"), QStringLiteral("印刷"), QStringLiteral("印刷注文")};
    m_paperSelectSegmentedControll = newSegmentedControl(
        m_controllView, {QStringLiteral("用紙設定"), QStringLiteral("ページ設定")}, "paperSelectSegmentedControll");
    m_paperPrintSelectSegmentedControll = newSegmentedControl(m_controllView, printTitles, "paperPrintSelectSegmentedControll");
    m_labelSelectSegmentedControll = newSegmentedControl(
        m_controllView, {QStringLiteral("ラベル設定"), QStringLiteral("ページ設定")}, "labelSelectSegmentedControll");
    m_labelPrintSelectSegmentedControll = newSegmentedControl(m_controllView, printTitles, "labelPrintSelectSegmentedControll");
    for (KTDESegmentedControl *c : {m_paperSelectSegmentedControll.data(), m_labelSelectSegmentedControll.data()}) {
        controls->addWidget(c, 0, Qt::AlignHCenter);
        connect(c, &KTDESegmentedControl::activated, this, [this](KTDESegmentedControl *s) { controllViewButtonClicked(s); });
    }
    for (KTDESegmentedControl *c : {m_paperPrintSelectSegmentedControll.data(), m_labelPrintSelectSegmentedControll.data()}) {
        controls->addWidget(c, 0, Qt::AlignHCenter);
        connect(c, &KTDESegmentedControl::activated, this,
                [this](KTDESegmentedControl *s) {
                    // The order segment goes to the window; segments 0 and 1 go to the print
                    // coordinator, which receives the segment's number as it stands.
                    if (s->selectedSegment() == 2)
                        m_window.netPrintDocument(2);
                    else
                        m_window.printCoordinator().controllViewButtonPrintClicked(s->selectedSegment());
                });
    }
    // A card design shows the paper variant, a label-sheet design the label variant.
    const KTDEDocument *d = m_window.designDocument();
    // Without a document this is false, so the card variant shows and the column starts empty.
    const bool label = d && d->labelSheet().isLabelDesign();
    m_paperSelectSegmentedControll->setVisible(!label);
    m_paperPrintSelectSegmentedControll->setVisible(!label);
    m_labelSelectSegmentedControll->setVisible(label);
    m_labelPrintSelectSegmentedControll->setVisible(label);
    layout->addWidget(m_controllView);

    m_settingScrollView = new QScrollArea(column);
    m_settingScrollView->setObjectName(QStringLiteral("settingScrollView"));
    // The pane is stretched to fill the area but never squeezed below its minimum width.
    // prv_fitSettingColumnToView() relies on this: the minimum it sets on the pane is what makes a
    // wide pane scroll.
    m_settingScrollView->setWidgetResizable(true);
    // A pane wider than the column scrolls sideways rather than being cut.
    m_settingScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A starting value only; each pane that is put in replaces it through
    // prv_fitSettingColumnToView(). Emptying the column leaves the last width in place.
    m_settingScrollView->setMinimumWidth(kMinimumSettingColumnWidth);
    // A click on a pane's control that takes no focus leaves the keyboard
    // where it was (the text being edited); Tab still reaches the column.
    m_settingScrollView->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(m_settingScrollView, 1);

    auto *help = new QToolButton(column);
    help->setObjectName(QStringLiteral("quickHelpButton"));
    help->setText(QStringLiteral("?"));
    help->setToolTip(QStringLiteral("クイックヘルプ"));
    connect(help, &QToolButton::clicked, this, [this] { m_window.quickHelp().showQuickHelp(); });
    m_quickHelpButton = help;
    layout->addWidget(help, 0, Qt::AlignRight);

    // Only a horizontal box layout takes the column in. With another layout, or none, the cast
    // gives null and the column stays a child of the parent with no place in its layout.
    if (auto *row = qobject_cast<QHBoxLayout *>(parent->layout()))
        row->addWidget(column);
    // Must exist before the first pane is chosen at the end of this method, since
    // prv_changeSettingViewWithDocument() does nothing without a factory.
    m_settingViewControllerFactory = std::make_unique<KTDESettingViewControllerFactory>(this);
    if (KTDEDesignView *c = m_window.canvas()) {
        // A new path the pen tool is about to draw shows the shape inspector,
        // without items yet; a path being extended keeps its pane.
        connect(c, &KTDEDesignView::penToolModeDidStart, this, [this, c] {
            if (m_settingViewControllerFactory && c->tools().isNewItemWillCreateWithPenTool())
                prv_setSettingView(m_settingViewControllerFactory->viewControllerForPenTool(m_window.designDocument()));
        });
        connect(c, &KTDEDesignView::masksDidRemove, this, [this] { selectMaskTabInInspector(false); });
    }
    // A label design opens with its layout pane. A card design opens with no pane, and gets one
    // when items are selected or the paper segment is clicked.
    if (label)
        prv_changeSettingViewWithDocument(m_window.designDocument());
    else
        prv_changeSettingViewWithDocument(nullptr);
}

// Creates the format strip and ties it to its sources: the document, the contact list, and the
// canvas's item host. In the other direction, a value typed in the strip makes the window resize
// its layout view.
QWidget *KTDEDesignWindowSettings::buildFormatBar(QWidget *parent)
{
    auto *bar = new KTDEFormatViewController(parent);
    m_formatViewController = bar;
    bar->initViews();
    bar->setDocument(m_window.designDocument());
    // The provider tells two cases apart: no value means there is no contact list, while an empty
    // list means there is one with nothing selected in it.
    bar->setContactProvider([this]() -> std::optional<QList<ContactXMLItem *>> {
        if (!m_window.binding().contactListAccessor().hasContactList())
            return std::nullopt;
        return m_window.binding().contactListAccessor().selectedObjects();
    });
    if (KTDEDesignView *c = m_window.canvas()) {
        // The canvas posts its notices as its item host.
        KTDEDesignViewItemHost *host = &c->itemHost();
        bar->addObservedDesignView(host, host);
        // QObject emits destroyed from its own destructor, when the canvas's derived part is
        // already gone, so the host pointer is captured beforehand rather than asked for then.
        // With the bar as context, the connection also ends if the bar goes first.
        connect(c, &QObject::destroyed, bar, [bar, host] { bar->removeObservedDesignView(host); });
    }
    // A size or position typed in the bar may move items past the sheet.
    m_formatValueObserver = vp::ScopedObserver(QString::fromLatin1(KTDEFormatViewController::ValueDidChangeNotification), bar,
                                               [this](const vp::Notification &) { m_window.resizeLayoutViewWithScrollObject(nullptr); });
    return bar->view();
}

KTDEFormatViewController *KTDEDesignWindowSettings::formatViewController() const { return m_formatViewController; }

void KTDEDesignWindowSettings::updateFormatBar()
{
    // The bound contacts changed: the sender box and the shown inspector follow.
    if (m_formatViewController)
        m_formatViewController->update();
    // With no pane, or one that is not an inspector, the cast gives null and only the strip is
    // updated.
    if (auto *inspector = qobject_cast<KTDEAbstractInspectorController *>(m_settingViewController.data()))
        inspector->updateView();
}

QScrollArea *KTDEDesignWindowSettings::settingScrollView() const { return m_settingScrollView; }
QAbstractButton *KTDEDesignWindowSettings::quickHelpButton() const { return m_quickHelpButton; }

KTDESegmentedControl *KTDEDesignWindowSettings::paperControl() const
{
    const KTDEDocument *d = m_window.designDocument();
    // The condition groups as (d && label design), so a window without a document gets the paper
    // control. printControl() chooses in the same way.
    return d && d->labelSheet().isLabelDesign() ? m_labelSelectSegmentedControll : m_paperSelectSegmentedControll;
}

KTDESegmentedControl *KTDEDesignWindowSettings::printControl() const
{
    const KTDEDocument *d = m_window.designDocument();
    return d && d->labelSheet().isLabelDesign() ? m_labelPrintSelectSegmentedControll : m_paperPrintSelectSegmentedControll;
}

// Empties the column while keeping the pane alive for later use. The items are released first,
// while m_settingViewController still names the pane; it is cleared last, so that later updates do
// not reach a detached pane.
void KTDEDesignWindowSettings::removeSettingViewIfNeed()
{
    if (!m_settingScrollView)
        return;
    // A detached inspector lets go of its items and stops observing them.
    if (auto *inspector = qobject_cast<KTDEAbstractInspectorController *>(m_settingViewController.data()))
        inspector->setItems(std::nullopt);
    // The factory keeps its views: take the view out without deleting it.
    if (QWidget *view = m_settingScrollView->takeWidget()) {
        view->hide();
        view->setParent(nullptr);
    }
    m_settingViewController = nullptr;
}

// Puts one pane in the column, or empties the column when view is null. The old pane has to be
// taken out before setWidget(), because QScrollArea deletes a widget that is still in place when
// it gets another, and the factory would lose its view.
void KTDEDesignWindowSettings::prv_setSettingView(QWidget *view)
{
    if (!m_settingScrollView || (view && view == m_settingScrollView->widget()))
        return; // shown already (and refreshed by the factory)
    removeSettingViewIfNeed();
    m_settingScrollView->setVerticalScrollBarPolicy(view ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (view) {
        m_settingScrollView->setWidget(view);
        // removeSettingViewIfNeed() hides a pane when taking it out, so one that comes back needs
        // an explicit show().
        view->show();
        prv_fitSettingColumnToView(view);
        m_settingViewController = view;
        KTDELabelSheetChooser::attach(qobject_cast<KTDEAbstractSettingViewController *>(view));
    }
}

// Sets the pane's minimum width and the column's. Take a minimum hint of 220, a rightmost control
// ending at pixel 259, a size hint of 250, a 16 pixel scroll bar and a 1 pixel frame: needed is
// 260, chrome is 18, and the column gets 278. A pane needing 450 asks for 468, is held to 400, and
// scrolls sideways.
void KTDEDesignWindowSettings::prv_fitSettingColumnToView(QWidget *view)
{
    // What the pane needs: its layout's minimum, or for a pane whose controls
    // stand at fixed places, the right edge of the rightmost one.
    const int needed = std::max(view->minimumSizeHint().width(), view->childrenRect().right() + 1);
    // Without this minimum, the resizable scroll area would shrink a pane of fixed-place controls
    // to the column and cut off its right side, with no scroll bar appearing.
    view->setMinimumWidth(needed);
    // The column widens to show the pane whole, up to a width that leaves the
    // canvas room at the window's minimum size; beyond it the pane scrolls.
    const int chrome = m_settingScrollView->verticalScrollBar()->sizeHint().width() + 2 * m_settingScrollView->frameWidth();
    // Room for the vertical scroll bar is counted even while it is hidden, so its appearance does
    // not cover part of the pane.
    const int wanted = std::max(needed, view->sizeHint().width()) + chrome;
    m_settingScrollView->setMinimumWidth(std::clamp(wanted, kMinimumSettingColumnWidth, kMaximumSettingColumnWidth));
}

void KTDEDesignWindowSettings::prv_changeSettingViewWithDocument(KTDEDocument *document)
{
    if (m_settingViewControllerFactory)
        prv_setSettingView(document ? m_settingViewControllerFactory->viewControllerForLayout(document) : nullptr);
}

// Shows the pane for the selected items, or empties the column when there are none.
void KTDEDesignWindowSettings::prv_changeSettingViewWithItems(const QList<KTDEObject *> &items)
{
    if (!m_settingViewControllerFactory)
        return;
    // This has to come before the factory call. If the factory hands back the inspector already
    // shown, releasing its items afterwards would strip any it had just been given. The removal
    // inside prv_setSettingView() then finds the column empty.
    removeSettingViewIfNeed();
    prv_setSettingView(items.isEmpty() ? nullptr
                                       : m_settingViewControllerFactory->viewControllerForItems(items, m_window.designDocument()));
}

void KTDEDesignWindowSettings::setDoScroll(bool on)
{
    if (KTDEDesignView *c = m_window.canvas())
        c->setDoScroll(on);
}

// Without a canvas the answer is false, which matches performDesignCommand() doing nothing in that
// case.
bool KTDEDesignWindowSettings::validateDesignCommand(const QString &command, int tag)
{
    KTDEDesignView *c = m_window.canvas();
    return c && c->commands().validateAction(command, tag);
}

void KTDEDesignWindowSettings::performDesignCommand(const QString &command, int tag)
{
    if (KTDEDesignView *c = m_window.canvas())
        c->commands().performAction(command, tag);
}

std::shared_ptr<KTCMContactXMLItemList> KTDEDesignWindowSettings::selectedContactList()
{
    QPointer<KTDEDesignWindowController> guard(&m_window);
    // The list gets a function that reads the selection, not a copy of the selection. As the list
    // is shared, it may outlive the window; the guard is then null and the function returns an
    // empty list.
    return KTCMContactXMLItemList::contactXMLItemList([guard] {
        return guard ? guard->binding().contactListAccessor().selectedObjects() : QList<ContactXMLItem *>();
    });
}

bool KTDEDesignWindowSettings::isOpenContactList()
{
    return m_window.binding().contactListAccessor().hasContactList();
}

void KTDEDesignWindowSettings::changeIndividualSender()
{
    if (m_formatViewController)
        m_formatViewController->changeIndividualSender();
}

void KTDEDesignWindowSettings::createMask(int toolbarItemIdentifier)
{
    // An identifier that stands for no shape gives an empty string, and no mask is added.
    const QString shape = KTDEDesignWindowCommands::itemClassFromToolbarItemID(toolbarItemIdentifier);
    if (!shape.isEmpty() && m_window.canvas())
        m_window.canvas()->masks().addMaskGraphicOfClass(shape);
}

// The inspector is not touched here; it follows the canvas's masksDidRemove signal, connected in
// buildSettingsColumn().
void KTDEDesignWindowSettings::removeMask()
{
    if (m_window.canvas())
        m_window.canvas()->masks().removeMask();
}

// Works in two steps: it puts in the image inspector for the mask tab if that can edit the
// selection, then selects the mask tab in whichever image inspector is shown. The second step
// therefore also works when the first one kept the current pane.
void KTDEDesignWindowSettings::selectMaskTabInInspector(bool maskWasSet)
{
    KTDEDesignView *c = m_window.canvas();
    if (!m_settingViewControllerFactory || !c || !c->designItemController())
        return;
    const QList<KTDEObject *> selection = c->designItemController()->selectedGraphics();
    auto *pane = qobject_cast<KTDEImageInspectorController *>(
        m_settingViewControllerFactory->viewControllerForSetMaskTab(maskWasSet, selection));
    // The pane for the mask tab edits the selection; one that cannot (a mask
    // group beside a shape) leaves the selection's own pane where it is.
    if (pane && !selection.isEmpty() && pane->canSetItems(selection)) {
        // The pane is filled before it is shown. If it is already in the column,
        // prv_setSettingView() returns at once and the items stay; otherwise the removal there
        // releases only the items of the pane being replaced.
        pane->setDocument(m_window.designDocument());
        pane->setItems(selection);
        prv_setSettingView(pane);
    }
    // Read again from the member, because the pane above may have been turned down. Any other kind
    // of pane casts to null and is left alone.
    if (auto *shown = qobject_cast<KTDEImageInspectorController *>(m_settingViewController.data()))
        shown->selectMaskTab();
}

void KTDEDesignWindowSettings::resizeImageForReplaceMask(KTDEImage &picture, const QRectF &oldImageRect)
{
    KTDEDesignViewMasks::resizeImageForReplaceMask(picture, oldImageRect);
}

void KTDEDesignWindowSettings::showBoilerPlatePicker(QWidget *view, KTDEBoilerPlateDelegate *delegate,
                                                     QPointer<QWidget> &popover)
{
    KTDEBoilerPlateViewController::showTemplatePopover(view, delegate, popover);
}

// Serves both the paper and the label control, so their segments must keep the same order: the
// sheet's settings first, page setup second. Any other value, such as no selection, does nothing.
void KTDEDesignWindowSettings::controllViewButtonClicked(KTDESegmentedControl *control)
{
    switch (control->selectedSegment()) {
    case 0: changePaperSize(); break;
    case 1: m_window.printCoordinator().runPageLayout(); break;
    default: break;
    }
}

// Updates both variants, the hidden one included. For a design that cannot be ordered, outside
// version browsing and hand pen mode, segments 0 and 1 are enabled and segment 2 is disabled with
// a tooltip giving the reason.
void KTDEDesignWindowSettings::updateEnablePrintSegmentedControl()
{
    for (KTDESegmentedControl *c : {m_paperPrintSelectSegmentedControll.data(), m_labelPrintSelectSegmentedControll.data()}) {
        if (!c)
            continue;
        c->setEnabled(!m_window.isInVersionBrowse() && !m_window.isHandPenMode());
        // Orders are taken for postcard designs only.
        const bool order = m_window.validateNetPrintDocument();
        c->setEnabled(order && !m_window.isInVersionBrowse() && !m_window.isHandPenMode(), 2);
        // The tooltip depends on the order check alone, so it stays empty when version browsing or
        // hand pen mode is what disables the segment.
        if (QAbstractButton *button = c->segment(2))
            button->setToolTip(order ? QString() : vp::localizedString(QStringLiteral("KTDEToolbarNoNetPrint")));
    }
}

void KTDEDesignWindowSettings::updateQuickBtnEnableForVersionBrowser()
{
    if (m_quickHelpButton)
        m_quickHelpButton->setEnabled(!m_window.isInVersionBrowse());
}

// Changes no size itself: it leaves the stamp and hand pen modes, then shows the document's layout
// pane, where the settings are made. Without a document the column is emptied.
void KTDEDesignWindowSettings::changePaperSize()
{
    m_window.modes().endStampMode();
    m_window.modes().forceEndHandPenMode();
    prv_changeSettingViewWithDocument(m_window.designDocument());
}

void KTDEDesignWindowSettings::changeMultiLayoutSetting() { changePaperSize(); }

void KTDEDesignWindowSettings::setPaperType(const QString &paperType)
{
    m_window.printCoordinator().setPaperType(paperType);
}
