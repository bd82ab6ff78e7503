// A design window's images for an online print order, and the order window
// it opens and serves.
#include "Classes/DesignEditor/Window/KTDENetPrintOutput.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEJpegCreatorForNetPrint.h"
#include "Classes/DesignEditor/Window/KTDENetPrintRenderingView.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "Classes/Util/KTSettingUtil.h"
#include "KTLog/KTLog.h"
#include "KTNetPrint/KTNPSheet.h"
#include "KTNetPrint/KTNPWindowController.h"
#include "KTNetPrint/KTNetPrintErrorAlert.h"
#include "KTNetPrintDescriptionWindow/KTNPDescriptionViewController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/DocumentController.h"
#include "Platform/UI/WindowController.h"
#include "Platform/WebView/WebView.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

namespace {
KTDENetPrintOutput::DescriptionPageFactory &descriptionPageFactory()
{
    // Empty until setDescriptionPageFactory fills it. Both the engine check and the making of the
    // description page read it, so the two agree on which page will be used.
    static KTDENetPrintOutput::DescriptionPageFactory factory;
    return factory;
}

KTDEDesignWindowController *designWindowOf(vp::Document *document)
{
    // Answers null for a null document as well as for one without a design window, so callers need
    // a single test.
    if (!document)
        return nullptr;
    for (vp::WindowController *c : document->windowControllers())
        if (auto *w = dynamic_cast<KTDEDesignWindowController *>(c))
            return w;
    return nullptr;
}

// A design the order can print on the picture side: postcard size, no
// label layout and no addressee items (those make an address side).
bool isBackDesignCandidate(KTDEDesignWindowController &w)
{
    KTDEDocument *d = w.designDocument();
    return d && !d->labelSheet().isLabelDesign() && KTDEDocumentLabelSheet::isPostCardSizeWithDoc(d) &&
           !w.hasKTDEItemOnDesign();
}
} // namespace

// Serves the order window for the design window.
class KTDENetPrintOutput::OrderDelegate : public KTNPWindowControllerDelegate {
public:
    // The owner holds this delegate in m_delegate, so the plain reference lasts as long as the
    // delegate. Work posted to a later turn captures the owner in a QPointer instead.
    explicit OrderDelegate(KTDENetPrintOutput &owner) : m_owner(owner) {}

    QList<KTNetPrintDesignSelectPopupData> openDesigns() override
    {
        QList<KTNetPrintDesignSelectPopupData> entries;
        QList<QWidget *> order;
        if (vp::Application *app = vp::Application::instance())
            order = app->orderedWindows();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *w = dynamic_cast<KTDEDesignWindowController *>(vp::WindowController::forWindow(top));
            // Skips top-level widgets that are not a design window's own window, the ordering
            // window itself, and designs that cannot serve as the picture side.
            if (!w || w->window() != top || w == &m_owner.m_window || !isBackDesignCandidate(*w))
                continue;
            const QString path = w->document() ? w->document()->filePath() : QString();
            const QString name = path.isEmpty() ? top->windowTitle() : QFileInfo(path).fileName();
            // The last field is the place in the application's window order. A window missing from
            // that order is put behind it: with 3 ordered windows and 1 entry already collected it
            // gets 3 + 1 = 4.
            const qsizetype index = order.indexOf(top);
            entries.append({name, path, w, index < 0 ? int(order.size() + entries.size()) : int(index)});
        }
        return entries;
    }
    QList<KTNetPrintDesignSelectPopupData> recentDesigns() override
    {
        // Judged by path alone, without opening the files: the suffix test is case-sensitive, and
        // this window's own design is left out. Size, label layout and addressee items are only
        // checked once the design is opened, in takeDesignOpenedForOrder. The null controller
        // marks an entry with no window behind it.
        QList<KTNetPrintDesignSelectPopupData> entries;
        const QString own = m_owner.m_window.document() ? m_owner.m_window.document()->filePath() : QString();
        for (const QString &path : vp::DocumentController::shared().recentDocumentPaths())
            if (path != own && QFileInfo(path).suffix().contains(QLatin1String("vrd29")))
                entries.append({QFileInfo(path).fileName(), path, nullptr});
        return entries;
    }
    QImage designQuickLook(QObject *designWindowController) override
    {
        auto *w = qobject_cast<KTDEDesignWindowController *>(designWindowController);
        if (!w || !w->designDocument())
            return QImage();
        KTDEDocument &d = *w->designDocument();
        // The picture is drawn without an addressee, its 399 pixel side along the design's longer
        // side. A square design counts as portrait.
        const bool landscape = d.layoutSize().width() > d.layoutSize().height();
        return KTDEJpegCreatorForNetPrint::renderPage(d, nullptr, landscape ? QSize(399, 270) : QSize(270, 399), false);
    }
    void selectOtherDesign() override
    {
        QWidget *parent = m_owner.ktnpWindowController();
        const QString path = KTDENetPrintCommand::openPanelRunner()
                                 ? KTDENetPrintCommand::openPanelRunner()(parent)
                                 : QFileDialog::getOpenFileName(parent, QString(), QString(),
                                                                QStringLiteral("VarnoPellik (*.vrd29)"));
        // A cancelled dialog is still answered, with no design, so that the design step hears the
        // end of its request.
        if (path.isEmpty()) {
            if (m_owner.ktnpWindowController() && m_owner.ktnpWindowController()->ktnpDesignSelectViewController())
                m_owner.ktnpWindowController()->ktnpDesignSelectViewController()->openDesignFileProc(std::nullopt);
            return;
        }
        m_owner.openDesignDocumentWhenRunModal(path);
    }
    void selectRecentDesign(const QString &path) override { m_owner.openDesignDocumentWhenRunModal(path); }
    void outputDesignPreviewImage(qint64 paperType) override
    {
        // Posted so that the order window's call returns before the drawing starts. The result
        // comes back separately through didEndOutputPreviewImage.
        QPointer<KTDENetPrintOutput> owner(&m_owner);
        QTimer::singleShot(0, &m_owner, [owner, paperType] {
            if (owner)
                owner->outputDesignPreviewImage(int(paperType));
        });
    }
    bool hasObjectInUnprintableArea() override
    {
        KTDEDocument *d = m_owner.m_window.designDocument();
        if (!d)
            return false;
        // Tests this window's design as an address side on new-year paper, with an empty print
        // list. The flag passed on is true only when the frame is taller than wide.
        const std::unique_ptr<KTDENetPrintRenderingView> view = KTDEJpegCreatorForNetPrint::netPrintView(
            *d, {}, false, KTDEJpegCreatorForNetPrint::NewYearsCard);
        const QRectF frame = view->bounds();
        return view->hasObjectInUnprintableArea(frame.height() > frame.width());
    }
    void selectPrintByPrinter() override
    {
        // The order window is application-modal, so it is closed first and the print window comes
        // up on a later turn of the event loop.
        m_owner.closeOrderWindow();
        QPointer<KTDENetPrintOutput> owner(&m_owner);
        QTimer::singleShot(0, &m_owner, [owner] {
            if (owner)
                owner->m_window.printCoordinator().showPrintDocumentWindow();
        });
    }
    void clickBackButtonOfDescriptionView() override
    {
        // Both values are read before closeOrderWindow, because the window may be gone afterwards.
        // Without a window the way falls back to 1, the menu or toolbar.
        const bool designOnly = m_owner.ktnpWindowController() && m_owner.ktnpWindowController()->isPrintDesign();
        const qint64 way = m_owner.ktnpWindowController() ? m_owner.ktnpWindowController()->isTransitionPrintButton() : 1;
        m_owner.closeOrderWindow();
        if (designOnly)
            return;
        // Back to the address selection; Next there orders again.
        QPointer<KTDENetPrintOutput> owner(&m_owner);
        QTimer::singleShot(0, &m_owner, [owner, way] {
            // The target test is repeated after the selection, since it depends on the
            // coordinator's current state. If this is no longer an online order, the ordinary
            // print window opens instead.
            if (owner && owner->m_window.printCoordinator().addressSelection().run() == 1) {
                if (owner->isTargetNetPrint())
                    owner->showNetPrintDescriptionView(false, way);
                else
                    owner->m_window.printCoordinator().showPrintDocumentWindow();
            }
        });
    }
    void willCloseNetPrintWindow() override
    {
        // Called from the window's own closing, so the window is detached now but deleted later.
        // Clearing m_ktnpObject at once makes ktnpWindowController answer null without waiting for
        // the deletion, so a new order can start. The images go last, or after the current drawing
        // if one is running.
        if (KTNPWindowController *w = m_owner.ktnpWindowController()) {
            w->setDelegate(nullptr);
            w->deleteLater();
        }
        m_owner.m_ktnpObject = nullptr;
        m_owner.netPrintWindowDidClose();
    }
    qint64 outputDesignCount(bool withBackDesign, qint64 paperType, QObject *back) override
    {
        return m_owner.outputDesignCount(withBackDesign, int(paperType), qobject_cast<KTDEDesignWindowController *>(back));
    }
    void startOutputDesign(QObject *back, qint64 paperType) override
    {
        QPointer<KTDENetPrintOutput> owner(&m_owner);
        QPointer<KTDEDesignWindowController> side(qobject_cast<KTDEDesignWindowController *>(back));
        // Remembers whether a design side was asked for, because side becomes null if that window
        // closes before the posted call runs. The output then fails instead of quietly producing
        // the address side alone.
        const bool withSide = back != nullptr;
        // Rendered after the order window's call returns, a page per turn.
        QTimer::singleShot(0, &m_owner, [owner, side, withSide, paperType] {
            if (!owner)
                return;
            const bool ok = (!withSide || side) && owner->startOutputDesign(side, int(paperType));
            // Looked up again because events get through between pages, and the order window may
            // have closed during the drawing.
            if (owner && owner->ktnpWindowController())
                owner->ktnpWindowController()->didEndOutputDesign(ok);
        });
    }
    void interruptionOutputDesign() override { m_owner.interruptionOutputDesign(); }
    void summaryDesignImageByOrder(bool withBackDesign) override { m_owner.summaryDesignImageByOrder(withBackDesign); }
    QList<QStringList> outputDesignImagePaths(bool withBackDesign) override
    {
        return m_owner.outputDesignImagePaths(withBackDesign);
    }
    QList<QStringList> outputDesignImagePaths() override
    {
        // A design-only order is one list of paths. Without images the answer is an empty list,
        // not a list holding one empty entry, which would look like an order.
        const QStringList paths = m_owner.outputDesignOnlyImagePaths();
        return paths.isEmpty() ? QList<QStringList>() : QList<QStringList>{paths};
    }
    QString appVersion() override { return QString::number(KTSettingUtil::majorVersion()); }
    void didEndCreateEstimate(bool isPrintDesign) override
    {
        m_owner.closeOrderWindow();
        if (isPrintDesign)
            return;
        // The list is copied before the call is posted, so the marks go to the addressees of this
        // order even if the coordinator's list is replaced meanwhile. A design-only order has
        // returned above, having no addressees to mark.
        const QList<ContactXMLItem *> printed = m_owner.m_window.printCoordinator().printContactXMLItemList();
        QPointer<KTDENetPrintOutput> owner(&m_owner);
        QTimer::singleShot(0, &m_owner, [owner, printed] {
            if (owner && !printed.isEmpty())
                owner->m_window.printCoordinator().runPrintMarksWriteBack(printed);
        });
    }

private:
    KTDENetPrintOutput &m_owner;
};

KTDENetPrintOutput::KTDENetPrintOutput(KTDEDesignWindowController &window)
    : m_window(window), m_delegate(std::make_unique<OrderDelegate>(*this))
{
}

KTDENetPrintOutput::~KTDENetPrintOutput()
{
    // The delegate is taken off first so that the window's destruction cannot call back into an
    // owner being torn down. The window is deleted directly, since there is no later turn this
    // object could wait for.
    if (KTNPWindowController *w = ktnpWindowController()) {
        w->setDelegate(nullptr);
        delete w;
    }
    netPrintWindowDidClose();
}

KTNPWindowController *KTDENetPrintOutput::ktnpWindowController() const
{
    // showNetPrintDescriptionView stores a KTNPWindowController here, which is why a static cast
    // is enough. Null means that no order window is up.
    return static_cast<KTNPWindowController *>(m_ktnpObject.data());
}

void KTDENetPrintOutput::setDescriptionPageFactory(DescriptionPageFactory factory)
{
    // Takes effect with the next order window; an empty factory brings back the default page and
    // its engine check.
    descriptionPageFactory() = std::move(factory);
}

bool KTDENetPrintOutput::isTargetNetPrint() const
{
    // Worked out afresh on each call. It needs the coordinator's online flag, which
    // netPrintDocument sets before asking and outputDesignPreviewImage clears for a
    // convenience-store print, so the answer can change during one order.
    KTDEDocument *d = m_window.designDocument();
    return m_window.printCoordinator().isNetPrint() && d && !d->labelSheet().isLabelDesign() &&
           KTDEDocumentLabelSheet::isPostCardSizeWithDoc(d);
}

// ---------------------------------------------------------------- the command and the window

namespace {

// Where the page engine cannot run, the order window is refused with the
// reason; the program and its designs stay as they are. A description page
// made by an installed factory runs no engine.
bool pageEngineRefused(QWidget *parent)
{
    if (descriptionPageFactory())
        return false;
    const QString reason = Platform::WebView::unavailableReason();
    if (reason.isEmpty())
        return false;
    QMessageBox::warning(parent, QStringLiteral("印刷注文"), reason);
    return true;
}

} // namespace

void KTDENetPrintOutput::netPrintDocument(qint64 transitionPrintButton)
{
    // One order window at a time: a second command does nothing while the first window is up, as
    // does a command given in hand-pen mode.
    if (m_window.isHandPenMode() || ktnpWindowController())
        return;
    if (pageEngineRefused(m_window.window()))
        return;
    m_window.modes().endStampMode();
    KTDEPrintCoordinator &print = m_window.printCoordinator();
    // Must come before isTargetNetPrint below, which answers false without this flag.
    print.setIsNetPrint(true);
    print.setTransitionPrintMode(2);
    // Drops the addressees of an earlier print or order, so that a design-only order starts with
    // none.
    print.setPrintContactXMLItemList({});
    // Addressee items make this design an address side, which needs addressees chosen first; any
    // result but 1 ends the command. A design without such items is ordered alone. In both cases a
    // design that is not a target opens no window.
    if (m_window.hasKTDEItemOnDesign()) {
        if (print.addressSelection().run() != 1)
            return;
        if (isTargetNetPrint())
            showNetPrintDescriptionView(false, transitionPrintButton);
        return;
    }
    if (isTargetNetPrint())
        showNetPrintDescriptionView(true, transitionPrintButton);
}

void KTDENetPrintOutput::showNetPrintDescriptionView(bool isPrintDesign, qint64 transitionPrintButton)
{
    // Both guards are repeated because the Back button's path comes here without passing through
    // netPrintDocument.
    if (ktnpWindowController())
        return;
    if (pageEngineRefused(m_window.window()))
        return;
    // The page loads when it is first shown, so an order with addresses,
    // which never shows it, loads nothing.
    QWidget *description = descriptionPageFactory()
                               ? descriptionPageFactory()()
                               : new KTNPDescriptionViewController(KTNPDescriptionViewController::defaultPageURL());
    auto *order = new KTNPWindowController(description);
    // The window is recorded and given its delegate and flags before anything is shown in it, so
    // that whatever it asks through the delegate finds the owner ready.
    m_ktnpObject = order;
    order->setDelegate(m_delegate.get());
    order->setIsPrintDesign(isPrintDesign);
    order->setIsTransitionPrintButton(transitionPrintButton);
    // Centred on the design window.
    if (QMainWindow *design = m_window.window()) {
        // With the design window at left 100 and 1000 wide, an order window 600 wide goes to 100 +
        // 400 / 2 = 300. A wider order window gets a negative offset and overhangs equally on both
        // sides.
        const QRect d = design->frameGeometry();
        order->move(d.left() + (d.width() - order->width()) / 2, d.top() + (d.height() - order->height()) / 2);
    }
    if (!isPrintDesign)
        order->showBackSideDesignSelect();
    // Application-modal: the program's other windows wait while it is up.
    order->setWindowModality(Qt::ApplicationModal);
    order->show();
    order->raise();
    order->activateWindow();
}

void KTDENetPrintOutput::closeOrderWindow()
{
    // Goes through the window's own closing instead of deleting it here; without a window nothing
    // happens.
    if (KTNPWindowController *w = ktnpWindowController())
        w->closeWindow();
}

namespace {

// The order window's design step takes the design opened for it, or hears
// why it cannot.
void takeDesignOpenedForOrder(const QPointer<KTNPWindowController> &order,
                              const std::function<KTNetPrintDesignSelectViewController *()> &step, bool wasOpen,
                              vp::Document *doc, const vp::Error &error)
{
    // The failure is logged and the design step is told that no design came. The step is asked for
    // anew at each use, as it is null once the order window has gone.
    if (!doc) {
        KTLogError(QStringLiteral("openDesignDocumentWhenRunModal: %1").arg(error.localizedDescription()));
        if (step())
            step()->openDesignFileProc(std::nullopt);
        return;
    }
    // The order window closed while the design opened: the design stays open as asked.
    if (!order)
        return;
    order->raise();
    order->activateWindow();
    KTDEDesignWindowController *w = designWindowOf(doc);
    KTDEDocument *d = w ? w->designDocument() : nullptr;
    std::unique_ptr<QMessageBox> refusal;
    // The same conditions as isBackDesignCandidate, tested one by one so that each has its own
    // alert. A document without a design window is refused as not being postcard size. Past this
    // test d, and with it w, is not null.
    if (!d || !KTDEDocumentLabelSheet::isPostCardSizeWithDoc(d))
        refusal = KTNetPrintErrorAlert::createOpenPostCardSizeDesignAlert();
    else if (d->labelSheet().isLabelDesign())
        refusal = KTNetPrintErrorAlert::createSelectLabelDesignAlert();
    else if (w->hasKTDEItemOnDesign())
        refusal = KTNetPrintErrorAlert::createSelectFrontDesignAlert();
    if (refusal) {
        // The alert is answered later, when the document may already be closed, hence the
        // QPointer. Only a design opened for this request is closed again; one that was open
        // before stays.
        QPointer<vp::Document> opened(doc);
        KTNPBeginAlertSheet(std::move(refusal), order, [opened, wasOpen, step](int) {
            if (opened && !wasOpen)
                opened->close();
            if (step())
                step()->errorOpenDesign();
        });
        return;
    }
    // A design not yet saved has no path, so its window title serves as the name.
    const QString name = doc->filePath().isEmpty() ? w->window()->windowTitle() : QFileInfo(doc->filePath()).fileName();
    if (step())
        step()->openDesignFileProc(KTNetPrintDesignSelectPopupData(name, doc->filePath(), w, 0));
}

} // namespace

void KTDENetPrintOutput::openDesignDocumentWhenRunModal(const QString &path)
{
    QPointer<KTNPWindowController> order = ktnpWindowController();
    // placeholder
    auto step = [order]() -> KTNetPrintDesignSelectViewController * {
        return order ? order->ktnpDesignSelectViewController() : nullptr;
    };
    vp::DocumentController &controller = vp::DocumentController::shared();
    // Must be read before openDocument, after which the path would count as open and a refused
    // design would never be closed again.
    const bool wasOpen = controller.documentForPath(path) != nullptr;
    // The open may wait for the program's fonts: this returns meanwhile, and
    // the order window, should it still be up, takes the design when it comes.
    controller.setProperty("isOpenDesignFromNetPrintView", true);
    controller.openDocument(path, true, [order, step, wasOpen](vp::Document *doc, bool, const vp::Error &error) {
        takeDesignOpenedForOrder(order, step, wasOpen, doc, error);
    });
    // The mark covers only the call itself; it is already off when a delayed open completes.
    controller.setProperty("isOpenDesignFromNetPrintView", false);
}

// ---------------------------------------------------------------- the images

void KTDENetPrintOutput::newJpegCreator()
{
    // Each output starts with a fresh creator and folder; the previous images are removed first.
    // The callbacks look the order window up each time they run, because it can close between two
    // pages.
    if (m_jpegCreator)
        m_jpegCreator->deleteTempFolderForNetPrint();
    m_jpegCreator = std::make_unique<KTDEJpegCreatorForNetPrint>();
    m_jpegCreator->didEndOutputOneDesign = [this] {
        if (ktnpWindowController())
            ktnpWindowController()->didOutputOneDesign();
    };
    m_jpegCreator->failureExportJpeg = [this](const vp::Error &e) {
        if (ktnpWindowController())
            ktnpWindowController()->failureOutputDesign(e);
    };
}

bool KTDENetPrintOutput::renderSide(KTDEDocument &document, bool isDesign, int paperType)
{
    // The image maker stays while it draws, even when the order window
    // closes between two pages; it goes once the drawing has stopped.
    m_rendering = true;
    // While m_rendering is set, netPrintWindowDidClose only cancels and leaves a note in
    // m_cleanUpAfterRendering.
    const bool ok = renderSideNow(document, isDesign, paperType);
    m_rendering = false;
    if (m_cleanUpAfterRendering) {
        m_cleanUpAfterRendering = false;
        // With m_rendering now off, this call really deletes the creator. False is returned even
        // if the drawing finished, so that startOutputDesign does not go on to the address side
        // with no creator.
        netPrintWindowDidClose();
        return false;
    }
    return ok;
}

bool KTDENetPrintOutput::renderSideNow(KTDEDocument &document, bool isDesign, int paperType)
{
    // The ordered paper comes first, and a failure or cancel there skips the second pass. For the
    // new-year papers 1 - paperType swaps the two: 0 gives 1 and 1 gives 0. Papers 2 and 4 are
    // rendered once.
    const QList<ContactXMLItem *> &list = m_window.printCoordinator().printContactXMLItemList();
    if (!m_jpegCreator->exportJpegForNetPrint(document, list, isDesign, paperType))
        return false;
    // The new-year papers are rendered for the other new-year paper too.
    if (paperType == KTDEJpegCreatorForNetPrint::PhotoNewYearsCard || paperType == KTDEJpegCreatorForNetPrint::NewYearsCard)
        return m_jpegCreator->exportJpegForNetPrint(document, list, isDesign, 1 - paperType);
    return true;
}

bool KTDENetPrintOutput::startOutputDesign(KTDEDesignWindowController *designSide, int paperType)
{
    KTDEDocument *d = m_window.designDocument();
    if (!d)
        return false;
    // One creator takes both sides, so it is made once, before the first of them.
    newJpegCreator();
    if (designSide && designSide->designDocument()) {
        // The other window is given this window's addressees, so both coordinators hold the same
        // print list. If its side fails or is cancelled, the address side is not drawn.
        designSide->printCoordinator().setPrintContactXMLItemList(m_window.printCoordinator().printContactXMLItemList());
        if (!renderSide(*designSide->designDocument(), true, paperType))
            return false;
    }
    return renderSide(*d, false, paperType);
}

bool KTDENetPrintOutput::outputDesignPreviewImage(int paperType)
{
    KTDEDocument *d = m_window.designDocument();
    if (!d)
        return false;
    newJpegCreator();
    // A convenience-store print is made of block copies only.
    if (paperType == KTDEJpegCreatorForNetPrint::ConveniencePrint)
        m_window.printCoordinator().setIsNetPrint(false);
    const QList<ContactXMLItem *> selected = m_window.binding().contactListAccessor().selectedObjects();
    // At most one addressee is used for the preview: of three selected contacts the first, and
    // with none selected the list is empty.
    m_window.printCoordinator().setPrintContactXMLItemList(selected.mid(0, 1));
    const bool ok = renderSide(*d, true, paperType);
    // The creator is tested again because renderSide drops it when the order window closed during
    // the drawing.
    if (!ok || !m_jpegCreator || !m_jpegCreator->designPathAry() || m_jpegCreator->designPathAry()->isEmpty())
        return false;
    const KTDEJpegCreatorForNetPrint::OneSide &side = m_jpegCreator->designPathAry()->first();
    // An empty path means that the image was not written, as for papers that take only a block
    // copy; the block copy is then shown as the preview.
    const QString preview = side.previewPath.isEmpty() ? side.blockCopyPath : side.previewPath;
    if (ktnpWindowController())
        ktnpWindowController()->didEndOutputPreviewImage(preview);
    return true;
}

qint64 KTDENetPrintOutput::outputDesignCount(bool withDesign, int paperType, KTDEDesignWindowController *designSide)
{
    const QList<ContactXMLItem *> &list = m_window.printCoordinator().printContactXMLItemList();
    // Without addressees a side is still drawn once, so the count starts from 1.
    const qint64 n = std::max<qint64>(1, list.size());
    const bool back = withDesign && designSide && designSide->designDocument();
    const bool single = back && KTDEJpegCreatorForNetPrint::isSingleDesignSide(*designSide->designDocument(), list);
    const bool newYear = paperType == KTDEJpegCreatorForNetPrint::PhotoNewYearsCard ||
                         paperType == KTDEJpegCreatorForNetPrint::NewYearsCard;
    // Counts pages, and must match what renderSideNow draws, including its second pass for
    // new-year papers. With 3 addressees, a new-year order has 6 address pages; a design side
    // common to all adds 2, making 8, and one that varies adds 6, making 12. Other papers give 3,
    // 4 and 6.
    if (newYear)
        return back ? (single ? 2 * n + 2 : 4 * n) : 2 * n;
    return back ? (single ? n + 1 : 2 * n) : n;
}

void KTDENetPrintOutput::summaryDesignImageByOrder(bool withDesign)
{
    // Only orders with a design side are grouped, since the grouping goes by that side's bytes.
    if (withDesign && m_jpegCreator)
        m_jpegCreator->uniteOrder();
    QPointer<KTNPWindowController> order = ktnpWindowController();
    // Queued so that the order window hears of the end after its own call has returned, whether or
    // not anything was grouped. If it closes before then, the message is dropped.
    QMetaObject::invokeMethod(this, [order] {
        if (order)
            order->didEndUnitOrder();
    }, Qt::QueuedConnection);
}

QList<QStringList> KTDENetPrintOutput::outputDesignImagePaths(bool withDesign)
{
    // Empty once the creator has gone. The target test is made at the time of the call, so it
    // reflects a flag cleared by the preview step.
    return m_jpegCreator ? m_jpegCreator->outputDesignImagePaths(withDesign, isTargetNetPrint()) : QList<QStringList>();
}

QStringList KTDENetPrintOutput::outputDesignOnlyImagePaths()
{
    return m_jpegCreator ? m_jpegCreator->outputDesignOnlyImagePaths(isTargetNetPrint()) : QStringList();
}

void KTDENetPrintOutput::interruptionOutputDesign()
{
    // Only raises the stop flag: the creator and the images written so far stay until the order
    // window closes or a new output begins.
    if (m_jpegCreator)
        m_jpegCreator->cancel();
}

void KTDENetPrintOutput::netPrintWindowDidClose()
{
    // Reached from the window's closing, from renderSide and from the destructor, so a repeated
    // call must find nothing left to do.
    if (!m_jpegCreator)
        return;
    // Cancelling comes before the test for drawing, so that a running export stops before its next
    // page. The deletion is then left to renderSide, because the creator is still in use further
    // up the call stack.
    m_jpegCreator->cancel();
    if (m_rendering) {
        m_cleanUpAfterRendering = true;
        return;
    }
    m_jpegCreator->deleteTempFolderForNetPrint();
    m_jpegCreator.reset();
}
