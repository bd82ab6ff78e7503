// The design window: builds the window, hands each concern to its helper
// and answers what the document asks of its window.
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Document/KTDEQuickLook.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Classes/Util/KTSettingUtil.h"
#include "Classes/DesignEditor/Window/KTDEDesignMenu.h"
#include "Classes/DesignEditor/Window/KTDEDesignViewImageCreator.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBoilerPlate.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowCommands.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowImages.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowQuickHelp.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "Classes/DesignEditor/Window/KTDEEnabledColorTransformer.h"
#include "Classes/DesignEditor/Window/KTDEFatalErrorAlert.h"
#include "Classes/DesignEditor/Window/KTDENetPrintCommand.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDEQuickHelpViewController.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/DesignEditor/Window/KTDEToolbar.h"
#include "Classes/DesignEditor/Window/KTDEClipArtBrowser.h"
#include "Classes/DesignEditor/Window/KTImageBrowseritemDownload.h"
#include "ContactXMLItem.h"
#include "KTNetPrint/KTNetPrintPlugin.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Application.h"

#include "Platform/UI/WindowPlacement.h"

#include <QTimer>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Size of a new window without a saved place. The height also serves as the base of the minimum
// height, from which the toolbar's height is taken off.
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 582;
// setWindowLayoutStatus writes the same 714 and 582 out as literals, so a change here has to be
// made there too.
constexpr int kMinimumWidth = 714;
constexpr int kMaximumSize = 2560;

// Which window shows a canvas: the automatic items ask for the contact to show.
QHash<const KTDEDesignViewInterface *, QPointer<KTDEDesignWindowController>> &windowsByCanvas()
{
    // One map for all design windows, made at first use. The QPointer values turn null when a
    // controller is deleted, so a lookup must test the value as well as the key.
    static QHash<const KTDEDesignViewInterface *, QPointer<KTDEDesignWindowController>> map;
    return map;
}

void installSelectedContactProvider()
{
    // The static's initialiser runs once per program, so the provider is set by the first window
    // only and serves all later ones through the map.
    static const bool installed = [] {
        KTDEAutoLayoutItem::setSelectedContactProvider([](KTDEDesignViewInterface *view) -> const ContactXMLItem * {
            const auto it = windowsByCanvas().constFind(view);
            // A canvas without an entry, or whose window has gone, has no contact to show.
            // constFind adds no entry for unknown canvases, which operator[] on the map would do.
            return it != windowsByCanvas().constEnd() && *it ? (*it)->binding().currentContact() : nullptr;
        });
        return true;
    }();
    (void)installed;
}

// Items that show the addressee: their presence makes a design a front side.
// Sender items are automatic items too, but show the sender only.
bool isAddresseeItem(const KTDEObject &item)
{
    static const QStringList kinds{QStringLiteral("KTDESubitem"), QStringLiteral("KTDEAutoPostalCode"),
                                   QStringLiteral("KTDEAutoAddress"), QStringLiteral("KTDEAutoName"),
                                   QStringLiteral("KTDEAutoCustomerBarcode")};
    // The class name is compared exactly, so a new kind that shows the addressee has to be added
    // to the list for the bottom bar to appear with it.
    if (kinds.contains(item.className()))
        return true;
    // A group is asked about its members by its own test, not by the list above.
    const auto *group = dynamic_cast<const KTDEGroup *>(&item);
    return group && group->hasKTDEAutoItem();
}
} // namespace

// The order matters: the helpers come first because buildWindow uses them, then the window and its
// canvas, then the commands, which need the canvas, and last the address book and the saved
// placement.
KTDEDesignWindowController::KTDEDesignWindowController(KTDEDocument *document, QObject *parent)
    : vp::WindowController(nullptr, parent)
{
    if (document) {
        // Only the document's token is kept, not a pointer to it, so designDocument can tell when
        // the document has gone.
        m_document = document->lifetimeToken();
        document->addWindowController(this);
    }
    m_printCoordinator = std::make_unique<KTDEPrintCoordinator>(*this);
    m_binding = std::make_unique<KTDEDesignWindowBinding>(*this);
    m_settings = std::make_unique<KTDEDesignWindowSettings>(*this);
    m_quickHelp = std::make_unique<KTDEDesignWindowQuickHelp>(*this);
    m_modes = std::make_unique<KTDETemporaryModeController>(*this);
    m_boilerPlate = std::make_unique<KTDEDesignWindowBoilerPlate>(*this);
    m_commands = std::make_unique<KTDEDesignWindowCommands>(*this);
    m_images = std::make_unique<KTDEDesignWindowImages>(*this);
    m_fatalError = std::make_unique<KTDEFatalErrorAlert>(*this);
    // These hooks belong to the whole program, not to one window, so the first design window
    // installs them and later ones skip the block.
    static const bool transformerRegistered = [] {
        KTDEEnabledColorTransformer::setValueTransformerForName(std::make_shared<KTDEEnabledColorTransformer>(),
                                                                QStringLiteral("BlackOrGrayTransformer"));
        // Clip-art items dropped on a canvas come from the clip-art catalogue.
        KTDEDesignViewClipboard::setClipArtFetcher(&KTImageBrowseritemDownload::downloadImageProc);
        KTDEClipArtBrowser::install();
        // The Quick Look images of a save draw as printing does.
        KTDEQuickLook::setItemPainter(&KTDEDesignViewImageCreator::drawQuickLookItems);
        return true;
    }();
    (void)transformerRegistered;
    installSelectedContactProvider();
    buildWindow();
    // The canvas exists only since buildWindow. It is given a question to ask, not a value, so it
    // sees each change of the hand-pen mode.
    canvas()->commands().setHandPenModeProvider([this] { return isHandPenMode(); });
    m_commands->registerCommands(commands());
    // The order prints command: the address selection, then the order window.
    commands().add(QStringLiteral("netPrintDocument:"), [this] { netPrintDocument(1); },
                   [this] { return validateNetPrintDocument(); });
    window()->installEventFilter(this);
    // The bottom bar was made in buildWindow, so the binding has a bar to fill when it takes the
    // book in front.
    m_binding->startFollowingBooks();
    if (document) {
        KTDEWindowLayoutStatus status;
        // Applied last, so that a saved place replaces the default size set in buildWindow. If no
        // status can be loaded, the default stays.
        if (document->store().loadDesignWindowStatus(&status))
            setWindowLayoutStatus(status);
    }
}

void KTDEDesignWindowController::saveWindowStatus(vp::ManagedObject &row)
{
    // The place is the frame's, title bar included, as the window is put back.
    const QRect frame(window()->pos(), window()->size());
    row.setValueForKey(double(frame.x()), QStringLiteral("posX"));
    row.setValueForKey(double(frame.y()), QStringLiteral("posY"));
    row.setValueForKey(double(frame.width()), QStringLiteral("width"));
    row.setValueForKey(double(frame.height()), QStringLiteral("height"));
    // Stored as whole percent, with 0 for fit to window; setWindowLayoutStatus hands the number
    // back to setViewScale.
    row.setValueForKey(viewScale(), QStringLiteral("viewMagnify"));
}

// Puts a saved placement back in steps: work out the frame with the toolbar's height, pull its
// corner onto the primary screen, then size, move and zoom the window.
void KTDEDesignWindowController::setWindowLayoutStatus(const KTDEWindowLayoutStatus &status)
{
    QMainWindow *w = window();
    QRect frame(w->pos(), w->size());
    const KTDEToolbar *bar = w->findChild<KTDEToolbar *>();
    // isVisibleTo asks whether the bar would show if the window did. The window is not on screen
    // yet when the constructor calls this, so isVisible would be false.
    const bool toolbarShown = bar && bar->isVisibleTo(w);
    const int t = bar ? bar->sizeHint().height() : 0;
    const KTDEDocument *d = designDocument();
    // The size is restored in any case, the position only if the document does not discard it and
    // the status has one.
    const bool keepPosition = d && !d->flags().shouldDiscardWindowPosition() && status.hasPosition;
    if (toolbarShown) {
        // Never smaller than the window's minimum: with a toolbar 60 high, a saved 600 by 400
        // becomes 714 by 522.
        frame.setSize(QSize(int(std::max(status.width, 714.0)), int(std::max(status.height, 582.0 - t))));
        if (keepPosition)
            frame.moveTopLeft(QPoint(int(status.x), int(status.y)));
    } else {
        // Without a toolbar its height is added and the top moves up by as much, so the lower edge
        // stays: with a height of 60, a saved top of 100 and height of 500 become 40 and 560.
        frame.setSize(QSize(int(status.width), int(status.height + t)));
        if (keepPosition)
            frame.moveTopLeft(QPoint(int(status.x), int(status.y - t)));
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Only the top left corner is tested, and against the primary screen. With a screen of
        // 1920 by 1080 at the origin, a corner at (2000, 50) is moved to (8, 20).
        if (!s.contains(frame.topLeft()))
            frame.moveTopLeft(s.topLeft() + QPoint(8, 20));
    }
    // The frame goes where the place says (a window placed by its inside
    // would have its title bar above the screen at the top), then onto the
    // screen.
    w->resize(frame.size());
    w->move(frame.topLeft());
    vp::placeOnScreen(w);
    // Set after the resize, so that a zoom that depends on the window's size meets the final one.
    setViewScale(status.zoom);
}

qint64 KTDEDesignWindowController::viewScale() const
{
    const double f = m_scrollView->scaleFactor();
    // A factor above 998.99 stands for fit to window and is reported as 0 percent; 1.5 is reported
    // as 150. The fraction of a percent is cut off.
    return f > 998.99 ? 0 : qint64(f * 100);
}

void KTDEDesignWindowController::setViewScale(qint64 percent)
{
    // The reverse of viewScale: 150 becomes the factor 1.5, and 0 is passed on as 0.0.
    m_scrollView->setScaleFactor(double(percent) / 100.0, true);
}

void KTDEDesignWindowController::netPrintDocument(qint64 transitionPrintButton)
{
    // The command object is made at the first order and kept for later ones. When the plug-in
    // cannot be loaded nothing is kept, so the next order tries again.
    if (!m_netPrint) {
        KTNetPrintPlugin *order = loadKTNetPrintPlugin(window());
        if (!order)
            return;
        m_netPrint = order->createNetPrintCommand(*this);
    }
    m_netPrint->netPrintDocument(transitionPrintButton);
}

KTDEDesignWindowController::~KTDEDesignWindowController()
{
    // The order command hears of the closing while the window's helpers still exist; they are
    // destroyed only after this body.
    if (m_netPrint)
        m_netPrint->netPrintWindowDidClose();
    // Has to happen before the helpers go: the QPointer in the map is still set during this
    // destructor, and a contact lookup would otherwise reach a binding that has been destroyed.
    windowsByCanvas().remove(m_canvasKey);
    // The document may have been deleted first, in which case there is nothing to sign off from.
    if (KTDEDocument *d = designDocument())
        d->removeWindowController(this);
}

KTDEDocument *KTDEDesignWindowController::designDocument() const
{
    // The token holds the document's pointer for as long as the document lives. Callers must
    // expect null, both for a window made without a document and after the document has gone.
    const auto d = m_document.lock();
    return d ? *d : nullptr;
}

KTDEToolBarController *KTDEDesignWindowController::toolbarController() const { return m_toolbarController; }
KTDEBottomBar *KTDEDesignWindowController::bottomBar() const { return m_binding->bottomBar(); }

KTDEScrollView *KTDEDesignWindowController::scrollView() const { return m_scrollView; }
// Null until buildWindow has made the scroll view, which is why the document hooks test it.
KTDEDesignView *KTDEDesignWindowController::canvas() const { return m_scrollView ? m_scrollView->designView() : nullptr; }
KTDEDesignViewInterface *KTDEDesignWindowController::designView() const
{
    // The canvas's item host is what automatic items know as their view, so its address is the key
    // in windowsByCanvas.
    KTDEDesignView *c = canvas();
    return c ? &c->itemHost() : nullptr;
}

QMainWindow *KTDEDesignWindowController::makeWindow()
{
    // Named before the menu bar is made, so that the shared menu bar factory
    // and the program can tell a design window.
    auto *w = new QMainWindow;
    // The name also lets code that sees only a QMainWindow recognise a design window.
    w->setObjectName(QStringLiteral("KTDEDesignWindow"));
    return w;
}

// Needs the helpers in place, since several of them build parts of the window. The scroll view
// comes first among the contents, because the columns, the toolbar and the connections below rely
// on the canvas.
void KTDEDesignWindowController::buildWindow()
{
    QMainWindow *w = window();
    auto *central = new QWidget(w);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *row = new QWidget(central);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    m_scrollView = new KTDEScrollView(row);
    if (KTDEDocument *d = designDocument()) {
        // The canvas gets its document before it is scaled to fit, so the fit can go by the
        // design's paper.
        m_scrollView->designView()->setDrawDocument(d);
        m_scrollView->designView()->display().setHasLayout(true);
    }
    // The key is remembered in a member, so the destructor can remove the entry without asking the
    // canvas for it.
    m_canvasKey = designView();
    windowsByCanvas().insert(m_canvasKey, this);
    m_scrollView->setRulersVisible(true);
    m_scrollView->setScaleFactor(KTDEScrollView::FitToWindow);
    // The stretch of 1 gives spare width to the canvas, not to the settings column added after it.
    rowLayout->addWidget(m_scrollView, 1);
    m_settings->buildSettingsColumn(row);
    layout->addWidget(m_settings->buildFormatBar(central));
    layout->addWidget(row, 1);
    layout->addWidget(m_binding->buildBottomBar(central));
    // Two pages: editing, and the quick-help overlay.
    m_quickHelp->buildPages(w, central);
    m_printCoordinator->installAccessory(w);
    m_toolbarController = KTDEToolBarController::install(this, w);
    KTDEDesignMenu::fill(w->menuBar());
    KTDEDesignView *c = m_scrollView->designView();
    m_isEditMode = KTSettingUtil::isEditTestMode();
    c->designItemController()->setIsEditMode(m_isEditMode);
    // Connected in the helpers' names, so that nothing reaches a helper
    // that has gone while the window is taken down.
    connect(c, &KTDEDesignView::selectionDidChange, m_settings.get(), [this] { prv_selectedItemDidChanged(); });
    connect(c, &KTDEDesignView::contactWindowFrontRequested, m_binding.get(),
            [this] { m_binding->bringContactWindowFront(); });
    connect(m_scrollView, &KTDEScrollView::pageSwiped, m_binding.get(),
            [this](double amount) { m_binding->pageSwiped(amount); });
    m_fatalError->observe();
    prv_setWindowSizeToDefault();
    // Comes after the toolbar's installation, because the minimum height is worked out from the
    // toolbar found in the window.
    prv_setMinimumWindowSize();
    m_settings->updateEnablePrintSegmentedControl();
    m_settings->updateQuickBtnEnableForVersionBrowser();
}

bool KTDEDesignWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Becoming main: follow the address book in front, if it changed.
    if (watched == window() && event->type() == QEvent::WindowActivate)
        m_binding->windowDidBecomeMain();
    // The event is only watched: the base class still gets it and decides whether it is consumed.
    return vp::WindowController::eventFilter(watched, event);
}

bool KTDEDesignWindowController::windowShouldClose()
{
    // A document of another type, or none at all, closes without a question.
    auto *doc = qobject_cast<KTDEDesignDocument *>(document());
    // Another window of the design stays, or a quit already asked.
    if (!doc || doc->windowControllers().size() > 1)
        return true;
    // A quit does not go through the question of each window again.
    if (vp::Application *app = vp::Application::instance(); app && app->isTerminating())
        return true;
    // The text being typed is part of what the question is about.
    if (KTDEDesignView *c = canvas())
        c->editing().endEditing();
    // The answer is the document's: false keeps the window open.
    return doc->shouldCloseFromWindow();
}

// ---------------------------------------------------------------- document hooks

void KTDEDesignWindowController::invalidateGraphic(KTDEObject *item)
{
    // The constructor signs this controller on with the document before the canvas exists, so a
    // call may come too early to have anything to redraw.
    if (KTDEDesignView *c = canvas())
        c->invalidateGraphic(item);
}

void KTDEDesignWindowController::resizeLayoutViewWithScrollObject(KTDEObject *)
{
    // The item itself is not looked at; the canvas is resized without a rectangle to scroll to.
    if (KTDEDesignView *c = canvas())
        c->resizeDesignViewWithScrollRect({});
    // An item came or went: the bottom bar shows only for designs with addressee items.
    m_binding->prv_updateBottomBarIfNeed();
}

void KTDEDesignWindowController::checkPrintableArea() { m_printCoordinator->checkPrintableArea(); }

void KTDEDesignWindowController::documentWillSaveWithSaveOperation(KTDEDocument &document, KTDESaveOperation operation)
{
    // Autosaves come while the user works, so they must not end typing, the stamp or the pen, nor
    // touch the selection.
    if (operation == KTDESaveOperation::Autosave || operation == KTDESaveOperation::AutosaveInPlace)
        return;
    if (KTDEDesignView *c = canvas())
        c->editing().endEditing();
    // Modes end after the text edit, and both before the undo group is closed, so that the steps
    // they leave behind belong to what is saved.
    m_modes->endStampMode();
    m_modes->forceEndHandPenMode();
    // The steps made so far are saved: their event's group closes now, so
    // that its end does not mark the saved design edited again.
    if (document.undoManager() && document.undoManager()->groupingLevel() == 1)
        document.undoManager()->processEndOfEvent();
    // The save writes the design without a selection, outside the undo
    // history; the user's selection comes back once it is written.
    KTDEDesignView *c = canvas();
    const QList<KTDEObject *> selected = c ? c->designItemController()->setSelectionAside() : QList<KTDEObject *>();
    // With nothing set aside there is nothing to put back, so no timer is started.
    if (selected.isEmpty())
        return;
    // A zero timer fires when the event loop runs again, which is after a save made within this
    // call chain. With this window as context it is dropped if the window goes first, and doc is
    // only compared, so the selection is not put into another document's canvas.
    QTimer::singleShot(0, this, [this, selected, doc = &document] {
        if (KTDEDesignView *view = canvas(); view && designDocument() == doc)
            view->designItemController()->putSelectionBack(selected);
    });
}

// Undo goes to whatever is being worked on: quick help first, then the pen while it has a history
// of its own, else the document. Without a document the result is null.
vp::UndoManager *KTDEDesignWindowController::windowWillReturnUndoManager()
{
    if (isInQuickHelp())
        return m_quickHelp->quickHelpViewController()->undoManager();
    if (vp::UndoManager *pen = m_modes->handwritingPenUndoManager())
        return pen;
    KTDEDocument *d = designDocument();
    return d ? d->undoManager() : nullptr;
}

// ---------------------------------------------------------------- state the helpers ask about

bool KTDEDesignWindowController::hasKTDEItemOnDesign() const
{
    KTDEDocument *d = designDocument();
    if (!d)
        return false;
    // Stops at the first addressee item; null entries are skipped. A design with sender items only
    // answers false and so gets no bottom bar.
    for (const KTDEObjectRef &g : d->graphics())
        if (g && isAddresseeItem(*g))
            return true;
    return false;
}

// Both are asked by the toolbar, which the window's deletion takes down
// after the helpers have gone.
bool KTDEDesignWindowController::isHandPenMode() const { return m_modes && m_modes->isHandPenMode(); }
bool KTDEDesignWindowController::isInQuickHelp() const { return m_quickHelp && m_quickHelp->isInQuickHelp(); }

bool KTDEDesignWindowController::isWindowFullScreen() const
{
    // A window that is not loaded yet is not made for the question.
    if (!isWindowLoaded())
        return false;
    // The cast is needed because window() is not const; the test above makes sure that the call
    // does not build a window.
    QMainWindow *shown = const_cast<KTDEDesignWindowController *>(this)->window();
    return shown && shown->isFullScreen();
}

// Only the hand pen counts here. Printing is also refused during version browsing, but by
// validateMenuItem.
bool KTDEDesignWindowController::validatePrintDocument() const { return !isHandPenMode(); }

bool KTDEDesignWindowController::validateNetPrintDocument() const
{
    const KTDEDocument *d = designDocument();
    // Without a document there is nothing to order. The layout test is the label sheet's own, and
    // unlike plain printing this rule names version browsing itself.
    return d && !d->labelSheet().isNotPostCardOrLabelLayout(d) && !isHandPenMode() && !isInVersionBrowse();
}

vp::CommandResponse KTDEDesignWindowController::validateCommand(const QString &command, QAction *action)
{
    // The base class answers first. Its refusal stands, and commands that are not in this window's
    // table keep its answer unchanged.
    const vp::CommandResponse r = vp::WindowController::validateCommand(command, action);
    if (r != vp::CommandResponse::Enabled || !commands().contains(command))
        return r;
    const QString reason = m_commands->disabledReason(command, action);
    // The shared actions serve every window: an enabled one shows its title again.
    if (action) {
        // Without a reason the plain title replaces the tooltip, otherwise an explanation left by
        // another window would stay on the shared action.
        action->setToolTip(reason.isEmpty() ? action->text() : reason);
        action->setStatusTip(reason);
    }
    // Both tests are needed: maskItem: without a canvas is refused yet has an empty reason, and
    // would pass on the reason alone.
    return reason.isEmpty() && m_commands->validateMenuItem(command, action) ? vp::CommandResponse::Enabled
                                                                            : vp::CommandResponse::Disabled;
}

void KTDEDesignWindowController::prv_selectedItemDidChanged()
{
    KTDEDesignView *c = canvas();
    if (!c)
        return;
    const QList<KTDEObject *> selection = c->designItemController()->selectedGraphics();
    // Picking an item ends stamping. An empty selection does not, so the mode survives when items
    // are merely deselected.
    if (!selection.isEmpty() && m_modes->isStampMode())
        m_modes->endStampMode();
    // Called for an empty selection too, so the settings do not go on showing items that are no
    // longer selected.
    m_settings->prv_changeSettingViewWithItems(selection);
}

// ---------------------------------------------------------------- the settings area's hosting

QScrollArea *KTDEDesignWindowController::settingScrollView() const { return m_settings->settingScrollView(); }
QWidget *KTDEDesignWindowController::settingViewController() const { return m_settings->settingViewController(); }

void KTDEDesignWindowController::prv_changeSettingViewWithDocument(KTDEDocument *document)
{
    m_settings->prv_changeSettingViewWithDocument(document);
}

void KTDEDesignWindowController::prv_changeSettingViewWithItems(const QList<KTDEObject *> &items)
{
    m_settings->prv_changeSettingViewWithItems(items);
}

// ---------------------------------------------------------------- window size

int KTDEDesignWindowController::prv_toolbarHeightForWindow() const
{
    const auto *w = const_cast<KTDEDesignWindowController *>(this)->window();
    const KTDEToolbar *bar = w ? w->findChild<KTDEToolbar *>() : nullptr;
    // A toolbar in a window not shown yet can be invisible without being hidden, so isHidden is
    // asked and the bar counts while the window is being built.
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void KTDEDesignWindowController::prv_setWindowSizeToDefault()
{
    window()->resize(kDefaultWidth, kDefaultHeight);
}

void KTDEDesignWindowController::prv_setMinimumWindowSize()
{
    // With a toolbar 60 high the minimum is 714 by 522, the same floor that setWindowLayoutStatus
    // applies to a saved size while the toolbar shows.
    window()->setMinimumSize(kMinimumWidth, kDefaultHeight - prv_toolbarHeightForWindow());
    window()->setMaximumSize(kMaximumSize, kMaximumSize);
}

