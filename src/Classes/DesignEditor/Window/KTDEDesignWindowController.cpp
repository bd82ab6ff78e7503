// The design window: canvas, toolbar, bottom bar, binding and printing.
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewControllerFactory.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEDesignMenu.h"
#include "Classes/DesignEditor/Window/KTDEDesignViewImageCreator.h"
#include "Classes/DesignEditor/Window/KTDEEnabledColorTransformer.h"
#include "Classes/DesignEditor/Window/KTDEExportJpegWindowController.h"
#include "Classes/Util/KTSharing.h"
#include "Classes/DesignEditor/Window/KTImageBrowseritemDownload.h"
#include "Classes/DesignEditor/Window/KTDEJpegCreatorForNetPrint.h"
#include "Classes/DesignEditor/Window/KTDELabelSheetInfo.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistoryPanelController.h"
#include "Classes/DesignEditor/Window/KTDEPrintStatusAndHistorySetter.h"
#include "Classes/DesignEditor/Window/KTDEProgressPanelController.h"
#include "Classes/DesignEditor/Window/KTDEQuickHelpViewController.h"
#include "Classes/DesignEditor/Window/KTDERenderingView.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/DesignEditor/Window/KTDEToolbar.h"
#include "Classes/DesignEditor/Window/KTDEUserDefaultsUtil.h"
#include "Classes/DesignEditor/Window/KTPrintSelectDialogData.h"
#include "ContactXMLItem.h"
#include "KTPrintSelectDialog/KTPSDViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Print/PrintOperation.h"
#include "KTOperation/KTOperationAPIConstants.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QDialog>
#include <QHash>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

// Which window shows a canvas: the automatic items ask for the contact to show.
QHash<const KTDEDesignViewInterface *, QPointer<KTDEDesignWindowController>> &windowsByCanvas()
{
    static QHash<const KTDEDesignViewInterface *, QPointer<KTDEDesignWindowController>> map;
    return map;
}

void installSelectedContactProvider()
{
    static const bool installed = [] {
        KTDEAutoLayoutItem::setSelectedContactProvider([](KTDEDesignViewInterface *view) -> const ContactXMLItem * {
            const auto it = windowsByCanvas().constFind(view);
            return it != windowsByCanvas().constEnd() && *it ? (*it)->currentContact() : nullptr;
        });
        return true;
    }();
    (void)installed;
}
} // namespace

KTDEDesignWindowController::KTDEDesignWindowController(KTDEDocument *document, QObject *parent)
    : vp::WindowController(nullptr, parent)
{
    if (document) {
        m_document = document->lifetimeToken();
        document->addWindowController(this);
        m_printInfo = KTDEPrintSetup::printInfoForDocument(*document);
    }
    m_printPanel.setDocument(document);
    static const bool transformerRegistered = [] {
        KTDEEnabledColorTransformer::setValueTransformerForName(std::make_shared<KTDEEnabledColorTransformer>(),
                                                                QStringLiteral("BlackOrGrayTransformer"));
        // Clip-art items dropped on a canvas come from the clip-art catalogue.
        KTDEDesignViewClipboard::setClipArtFetcher(&KTImageBrowseritemDownload::downloadImageProc);
        return true;
    }();
    (void)transformerRegistered;
    installSelectedContactProvider();
    buildWindow();
    canvas()->setHandPenModeProvider([this] { return isHandPenMode(); });
    registerCommands();
    window()->installEventFilter(this);
    m_windowObserver = vp::ScopedObserver(QString::fromLatin1(KTDEContactListSource::ChangeWindowNotification), nullptr,
                                          [this](const vp::Notification &n) { prv_changeKTCMWindow(n); });
    m_recentObserver = vp::ScopedObserver(QStringLiteral("KTDocumentChangeRecentDoc"), nullptr,
                                          [this](const vp::Notification &) { prv_updateBottomPopUp(); });
    m_insertRemoveObserver = vp::ScopedObserver(QStringLiteral("KTDEObjectInsertOrRemove"), nullptr,
                                                [this](const vp::Notification &) { prv_updateBottomBarIfNeed(); });
    bindToContactListSource(acquireCurrentContactListWindowController(nullptr));
    prv_updateBottomBarIfNeed();
    if (document) {
        KTDEWindowLayoutStatus status;
        if (document->loadDesignWindowStatus(&status))
            setWindowLayoutStatus(status);
    }
}

void KTDEDesignWindowController::saveWindowStatus(vp::ManagedObject &row)
{
    const QRect frame = window()->geometry();
    row.setValueForKey(double(frame.x()), QStringLiteral("posX"));
    row.setValueForKey(double(frame.y()), QStringLiteral("posY"));
    row.setValueForKey(double(frame.width()), QStringLiteral("width"));
    row.setValueForKey(double(frame.height()), QStringLiteral("height"));
    row.setValueForKey(viewScale(), QStringLiteral("viewMagnify"));
}

void KTDEDesignWindowController::setWindowLayoutStatus(const KTDEWindowLayoutStatus &status)
{
    QMainWindow *w = window();
    QRect frame = w->geometry();
    const KTDEToolbar *bar = w->findChild<KTDEToolbar *>();
    const bool toolbarShown = bar && bar->isVisibleTo(w);
    const int t = bar ? bar->sizeHint().height() : 0;
    const KTDEDocument *d = designDocument();
    const bool keepPosition = d && !d->shouldDiscardWindowPosition() && status.hasPosition;
    if (toolbarShown) {
        frame.setSize(QSize(int(std::max(status.width, 714.0)), int(std::max(status.height, 582.0 - t))));
        if (keepPosition)
            frame.moveTopLeft(QPoint(int(status.x), int(status.y)));
    } else {
        frame.setSize(QSize(int(status.width), int(status.height + t)));
        if (keepPosition)
            frame.moveTopLeft(QPoint(int(status.x), int(status.y - t)));
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        if (!s.contains(frame.topLeft()))
            frame.moveTopLeft(s.topLeft() + QPoint(8, 20));
    }
    w->setGeometry(frame);
    setViewScale(status.zoom);
}

qint64 KTDEDesignWindowController::viewScale() const
{
    const double f = m_scrollView->scaleFactor();
    return f > 998.99 ? 0 : qint64(f * 100);
}

void KTDEDesignWindowController::setViewScale(qint64 percent)
{
    m_scrollView->setScaleFactor(double(percent) / 100.0, true);
}

KTDEDesignWindowController::~KTDEDesignWindowController()
{
    netPrintWindowDidClose();
    windowsByCanvas().remove(m_canvasKey);
    if (KTDEDocument *d = designDocument())
        d->removeWindowController(this);
}

KTDEDocument *KTDEDesignWindowController::designDocument() const
{
    const auto d = m_document.lock();
    return d ? *d : nullptr;
}

KTDEToolBarController *KTDEDesignWindowController::toolbarController() const { return m_toolbarController; }

KTDEScrollView *KTDEDesignWindowController::scrollView() const { return m_scrollView; }
KTDEDesignView *KTDEDesignWindowController::canvas() const { return m_scrollView ? m_scrollView->designView() : nullptr; }
KTDEDesignViewInterface *KTDEDesignWindowController::designView() const { return canvas(); }

QMainWindow *KTDEDesignWindowController::makeWindow()
{
    // Named before the menu bar is made, so that the shared menu bar factory
    // and the program can tell a design window.
    auto *w = new QMainWindow;
    w->setObjectName(QStringLiteral("KTDEDesignWindow"));
    return w;
}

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
        m_scrollView->designView()->setDrawDocument(d);
        m_scrollView->designView()->setHasLayout(true);
    }
    m_canvasKey = designView();
    windowsByCanvas().insert(m_canvasKey, this);
    m_scrollView->setRulersVisible(true);
    m_scrollView->setScaleFactor(KTDEScrollView::FitToWindow);
    rowLayout->addWidget(m_scrollView, 1);
    buildSettingsColumn(row);
    layout->addWidget(buildFormatBar(central));
    layout->addWidget(row, 1);
    m_bottomBar = new KTDEBottomBar(central);
    layout->addWidget(m_bottomBar);
    connect(m_bottomBar, &KTDEBottomBar::addressBookChosen, this,
            [this](KTDEContactListSource *s) { selectPrintTargetAddressBook(s); });
    connect(m_bottomBar, &KTDEBottomBar::moveRecord, this, [this](int segment) { moveRecord(segment); });
    connect(m_bottomBar, &KTDEBottomBar::recentFileChosen, this, [this](const QString &path) { openRecentAddressBook(path); });
    connect(m_bottomBar, &KTDEBottomBar::openOthersChosen, this, [this] { openOtherAddressBook(); });
    // Two pages: editing, and the quick-help overlay.
    m_tabView = new QStackedWidget(w);
    central->setObjectName(QStringLiteral("editView"));
    m_tabView->addWidget(central);
    m_quickHelp = new KTDEQuickHelpViewController(m_tabView);
    m_tabView->addWidget(m_quickHelp);
    connect(m_quickHelp, &KTDEQuickHelpViewController::hideRequested, this, [this] { hideQuickHelp(); });
    w->setCentralWidget(m_tabView);
    m_layoutAccessory = new KTDEPrintPanelLayoutController(w);
    m_layoutAccessory->hide();
    m_layoutAccessory->setDocument(designDocument());
    m_layoutAccessory->loadPrintPosition(vp::UserDefaults::standard());
    connect(m_layoutAccessory, &KTDEPrintPanelLayoutController::printPositionChanged, this,
            [this] { checkPrintableArea(); });
    connect(m_layoutAccessory, &KTDEPrintPanelLayoutController::usingContactsToggled, this, [this](bool on) {
        m_printPanel.setIsUsingContactsInPrinting(on);
        updatePrintSettingsInAccessory();
    });
    buildToolbar();
    KTDEDesignMenu::fill(w->menuBar());
    KTDEDesignView *c = m_scrollView->designView();
    connect(c, &KTDEDesignView::selectionDidChange, this, [this] { prv_selectedItemDidChanged(); });
    connect(c, &KTDEDesignView::contactWindowFrontRequested, this, [this] { bringContactWindowFront(); });
    connect(m_scrollView, &KTDEScrollView::pageSwiped, this, [this](double amount) { pageSwiped(amount); });
    m_fatalErrorObserver = vp::ScopedObserver(QStringLiteral("KTFatalErrorNotification"), nullptr,
                                              [this](const vp::Notification &n) {
                                                  // Drawing code that knows no window posts without an object.
                                                  if (n.object == window() || n.object == m_canvasKey ||
                                                      (!n.object && hasKTDEItemOnDesign()))
                                                      prv_FatalErrorNotification(n);
                                              });
    prv_setWindowSizeToDefault();
    prv_setMinimumWindowSize();
    updateEnablePrintSegmentedControl();
    updateQuickBtnEnableForVersionBrowser();
}

void KTDEDesignWindowController::buildToolbar()
{
    auto *bar = new KTDEToolbar(QStringLiteral("KTDEToolbar"), window());
    bar->setWindowTitle(text("DesignToolbar"));
    window()->addToolBar(bar);
    m_toolbarController = new KTDEToolBarController(this, bar);
    // Sized from the parameter list, then as the user customised it.
    bar->setSizeMode(KTDEToolbar::SizeModeRegular);
    bar->restoreConfiguration();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &at) {
        QMenu menu;
        QAction *customize = menu.addAction(text("KTDEToolbarCustomize"));
        customize->setEnabled(bar->allowsUserCustomization());
        if (menu.exec(bar->mapToGlobal(at)) == customize)
            m_toolbarController->customize();
    });
}

bool KTDEDesignWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Becoming main: follow the address book in front, if it changed.
    if (watched == window() && event->type() == QEvent::WindowActivate) {
        KTDEContactListSource *front = acquireCurrentContactListWindowController(nullptr);
        if (!front || front != m_accessor.source())
            bindToContactListSource(front);
    }
    return vp::WindowController::eventFilter(watched, event);
}

// ---------------------------------------------------------------- document hooks

void KTDEDesignWindowController::invalidateGraphic(KTDEObject *item)
{
    if (KTDEDesignView *c = canvas())
        c->invalidateGraphic(item);
}

void KTDEDesignWindowController::resizeLayoutViewWithScrollObject(KTDEObject *)
{
    if (KTDEDesignView *c = canvas())
        c->resizeDesignViewWithScrollRect({});
    // An item came or went: the bottom bar shows only for designs with addressee items.
    prv_updateBottomBarIfNeed();
}

void KTDEDesignWindowController::checkPrintableArea()
{
    KTDEDocument *d = designDocument();
    if (!d)
        return;
    if (!d->isLabelDesign())
        m_printInfo.paperSize = KTDEPrintSetup::printInfoForDocument(*d).paperSize;
    // The printer's margins: the print settings', else its driver's.
    QMarginsF margins = m_printInfo.margins;
    if (margins.isNull() && !m_printInfo.printerName.isEmpty())
        margins = vp::PrintInfo::printerMargins(m_printInfo.printerName);
    const QRectF imageable = QRectF(QPointF(), m_printInfo.paperSize).marginsRemoved(margins);
    QSizeF sheet(KTDEUtil::convertPoint(d->layoutSize().width()), KTDEUtil::convertPoint(d->layoutSize().height()));
    if (const auto &label = d->labelLayoutInfoDict())
        sheet = QSizeF(KTDEUtil::convertPoint(label->value(QStringLiteral("paperWidth")).toDouble()),
                       KTDEUtil::convertPoint(label->value(QStringLiteral("paperHeight")).toDouble()));
    const QPointF position = m_layoutAccessory ? m_layoutAccessory->printPosition() : QPointF();
    const KTDEPrintableAreaCheck check =
        KTDEPrintableAreaCheck::check(imageable, QRectF(position, sheet), m_printInfo.effectiveScalingFactor());
    const bool changed = check.hasNonPrintableArea != m_printableArea.hasNonPrintableArea ||
                         (check.hasNonPrintableArea && (check.imageRect != m_printableArea.imageRect ||
                                                        check.layoutRect != m_printableArea.layoutRect));
    m_printableArea = check;
    if (KTDEDesignView *c = canvas()) {
        // The canvas draws the sheet at its origin: the printable rect relative to it.
        c->setPrintableAreaRect(check.imageRect.translated(-check.layoutRect.topLeft()));
        if (changed)
            c->update();
    }
}


// ---------------------------------------------------------------- online print orders

bool KTDEDesignWindowController::isTargetNetPrint() const
{
    KTDEDocument *d = designDocument();
    return d && !d->isLabelDesign() && KTDEDocument::isPostCardSizeWithDoc(d);
}

void KTDEDesignWindowController::newJpegCreator()
{
    if (m_jpegCreator)
        m_jpegCreator->deleteTempFolderForNetPrint();
    m_jpegCreator = std::make_unique<KTDEJpegCreatorForNetPrint>();
    m_jpegCreator->didEndOutputOneDesign = [this] {
        if (m_orderWindow)
            m_orderWindow->didOutputOneDesign();
    };
    m_jpegCreator->failureExportJpeg = [this](const vp::Error &e) {
        if (m_orderWindow)
            m_orderWindow->failureOutputDesign(e);
    };
}

bool KTDEDesignWindowController::startOutputDesign(KTDEDesignWindowController *designSide, int paperType)
{
    KTDEDocument *d = designDocument();
    if (!d)
        return false;
    newJpegCreator();
    if (!m_jpegCreator->exportJpegForNetPrint(*d, m_printContactXMLItemList, false, paperType))
        return false;
    if (designSide && designSide->designDocument())
        return m_jpegCreator->exportJpegForNetPrint(*designSide->designDocument(), m_printContactXMLItemList, true,
                                                    paperType);
    return true;
}

bool KTDEDesignWindowController::outputDesignPreviewImage(int paperType)
{
    KTDEDocument *d = designDocument();
    if (!d)
        return false;
    newJpegCreator();
    return m_jpegCreator->exportJpegForNetPrint(*d, {}, true, paperType);
}

qint64 KTDEDesignWindowController::outputDesignCount(bool withDesign, int, KTDEDesignWindowController *designSide)
{
    const qint64 n = std::max<qint64>(1, m_printContactXMLItemList.size());
    return withDesign && designSide ? 2 * n : n;
}

void KTDEDesignWindowController::summaryDesignImageByOrder(bool withDesign)
{
    if (withDesign && m_jpegCreator)
        m_jpegCreator->uniteOrder();
    if (m_orderWindow)
        QMetaObject::invokeMethod(this, [this] {
            if (m_orderWindow)
                m_orderWindow->didEndUnitOrder();
        }, Qt::QueuedConnection);
}

QList<QStringList> KTDEDesignWindowController::outputDesignImagePaths(bool withDesign)
{
    return m_jpegCreator ? m_jpegCreator->outputDesignImagePaths(withDesign, isTargetNetPrint()) : QList<QStringList>();
}

QStringList KTDEDesignWindowController::outputDesignOnlyImagePaths()
{
    return m_jpegCreator ? m_jpegCreator->outputDesignOnlyImagePaths(isTargetNetPrint()) : QStringList();
}

void KTDEDesignWindowController::interruptionOutputDesign()
{
    if (m_jpegCreator)
        m_jpegCreator->cancel();
}

void KTDEDesignWindowController::netPrintWindowDidClose()
{
    if (!m_jpegCreator)
        return;
    m_jpegCreator->cancel();
    m_jpegCreator->deleteTempFolderForNetPrint();
    m_jpegCreator.reset();
    m_orderWindow = nullptr;
}

// ---------------------------------------------------------------- images and sharing

QString KTDEDesignWindowController::documentName() const
{
    KTDEDocument *d = designDocument();
    if (!d)
        return QString();
    return d->fileName().isEmpty() ? d->defaultDraftName() : QFileInfo(d->fileName()).fileName();
}

bool KTDEDesignWindowController::exportJpeg()
{
    KTDEDocument *d = designDocument();
    if (!d)
        return false;
    if (canvas())
        canvas()->endEditing();
    return KTDEExportJpegWindowController::saveJpegFile(window(), *d, documentName(), currentContact());
}

QByteArray KTDEDesignWindowController::makeJpeg() const
{
    const KTDEDocument *d = designDocument();
    return d ? KTDEDesignViewImageCreator::createJpegImageData(*d, 0.8, 350, currentContact(), false) : QByteArray();
}

QString KTDEDesignWindowController::functionIDShareForOperationAPI(const QString &serviceName)
{
    return serviceName == QLatin1String("mail") ? kDesignWindowShareMailFunctionNo : QString();
}

bool KTDEDesignWindowController::executeSharingService(const QString &serviceName, vp::Error *error)
{
    if (!designDocument())
        return false;
    const QString report = functionIDShareForOperationAPI(serviceName);
    if (!report.isEmpty())
        KTDEUsageReport::send(report);
    m_isSharing = true;
    if (m_toolbarController)
        m_toolbarController->setDisabled(true);
    // The picture is the canvas as shown, with the contact it shows.
    const QByteArray data = makeJpeg();
    QString name = QFileInfo(documentName()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("名称未設定");
    bool ok = false;
    const QString path = data.isEmpty() ? QString() : KTSharing::saveJpeg(data, name, error);
    if (!path.isEmpty())
        ok = KTSharing::shareItems(serviceName, QStringLiteral("VarnoPellikで作成しました。"), path, error);
    m_isSharing = false;
    if (m_toolbarController)
        m_toolbarController->setDisabled(false);
    return ok;
}

void KTDEDesignWindowController::documentWillSaveWithSaveOperation(KTDEDocument &document, KTDESaveOperation operation)
{
    if (operation == KTDESaveOperation::Autosave || operation == KTDESaveOperation::AutosaveInPlace)
        return;
    if (KTDEDesignView *c = canvas())
        c->endEditing();
    endStampMode();
    forceEndHandPenMode();
    vp::UndoManager *um = document.undoManager();
    um->disableUndoRegistration();
    if (KTDEDesignView *c = canvas())
        c->clearSelection();
    um->enableUndoRegistration();
}

// ---------------------------------------------------------------- temporary modes

KTDEObjectRef KTDEDesignWindowController::addPictureItem(const QImage &image, QPointF origin, double magnification)
{
    KTDEDocument *d = designDocument();
    if (!d || image.isNull())
        return nullptr;
    const double m = magnification > 0 ? magnification : 1;
    auto item = std::make_shared<KTDEImage>();
    item->setDocument(d);
    item->setBounds(QRectF(origin, QSizeF(image.width() / m, image.height() / m)));
    item->setImage(image);
    d->insertGraphicAtIndex(item, 0);
    if (KTDEDesignView *c = canvas()) {
        c->clearSelection();
        c->selectGraphic(item.get());
    }
    return item;
}

bool KTDEDesignWindowController::startHandPenMode()
{
    if (m_handPen)
        return true;
    if (!KTDEHandPenTool::factory())
        return false;
    if (KTDEDesignView *c = canvas()) {
        c->endEditing();
        c->clearSelection();
    }
    endStampMode();
    m_handPen = KTDEHandPenTool::factory()(this);
    if (!m_handPen)
        return false;
    if (QWidget *overlay = m_handPen->overlayView()) {
        overlay->setParent(m_scrollView->viewport());
        overlay->setGeometry(m_scrollView->viewport()->rect());
        overlay->show();
        overlay->setFocus();
    }
    if (m_toolbarController)
        m_toolbarController->validateToolbarItems();
    updateEnablePrintSegmentedControl();
    return true;
}

void KTDEDesignWindowController::endHandPenMode()
{
    if (!m_handPen)
        return;
    std::unique_ptr<KTDEHandPenTool> pen = std::move(m_handPen);
    if (QWidget *overlay = pen->overlayView())
        overlay->hide();
    if (KTDEDesignView *c = canvas())
        c->setFocus();
    if (m_toolbarController)
        m_toolbarController->validateToolbarItems();
    updateEnablePrintSegmentedControl();
}

void KTDEDesignWindowController::forceEndHandPenMode()
{
    if (!m_handPen)
        return;
    const QImage image = m_handPen->createLayoutViewImage();
    const QRectF rect = m_handPen->layoutViewImageRect();
    const double m = m_handPen->penImageMagnification();
    endHandPenMode();
    addPictureItem(image, rect.topLeft(), m);
}

void KTDEDesignWindowController::didEndHandwritingPen(const QImage &image, QPointF point)
{
    const double m = m_handPen ? m_handPen->penImageMagnification() : 1;
    endHandPenMode();
    addPictureItem(image, point, m);
}

void KTDEDesignWindowController::didCancelHandwritingPen() { endHandPenMode(); }

bool KTDEDesignWindowController::startKorokoroStampMode()
{
    if (!m_stamp && !KTDEStampTool::factory())
        return false;
    // The selection clears first: a selection change ends the stamp mode.
    if (KTDEDesignView *c = canvas()) {
        c->endEditing();
        c->clearSelection();
    }
    forceEndHandPenMode();
    if (!m_stamp) {
        m_stamp = KTDEStampTool::factory()(this);
        if (!m_stamp)
            return false;
    }
    if (QWidget *overlay = m_stamp->overlayView()) {
        overlay->setParent(m_scrollView->viewport());
        overlay->setGeometry(m_scrollView->viewport()->rect());
        overlay->show();
        overlay->setFocus();
    }
    if (m_toolbarController)
        m_toolbarController->validateToolbarItems();
    return true;
}

void KTDEDesignWindowController::endStampMode()
{
    m_stampItems.clear();
    if (!m_stamp)
        return;
    std::unique_ptr<KTDEStampTool> stamp = std::move(m_stamp);
    if (QWidget *overlay = stamp->overlayView())
        overlay->hide();
}

void KTDEDesignWindowController::createdStamp(const QImage &image, QPointF point)
{
    const double m = m_stamp ? m_stamp->stampImageMagnification() : 1;
    if (KTDEObjectRef item = addPictureItem(image, point, m))
        m_stampItems.append(item);
}

void KTDEDesignWindowController::cancelStamp()
{
    if (KTDEDocument *d = designDocument())
        for (const auto &weak : std::as_const(m_stampItems))
            if (KTDEObjectRef item = weak.lock())
                d->removeGraphic(item.get());
    endStampMode();
}

void KTDEDesignWindowController::closeStamp()
{
    if (KTDEDesignView *c = canvas()) {
        c->clearSelection();
        for (const auto &weak : std::as_const(m_stampItems))
            if (KTDEObjectRef item = weak.lock())
                c->selectGraphic(item.get());
        c->setFocus();
    }
    endStampMode();
}

bool KTDEDesignWindowController::showCollageWindow()
{
    if (!KTDECollageEditor::runner())
        return false;
    const QImage picture = KTDECollageEditor::runner()(window());
    if (picture.isNull())
        return false;
    if (KTDEDesignView *c = canvas())
        return c->clipboard().setNewImageItemFromImage(picture) != nullptr;
    return false;
}

vp::UndoManager *KTDEDesignWindowController::windowWillReturnUndoManager()
{
    if (isInQuickHelp())
        return quickHelpViewController()->undoManager();
    if (m_handPen && m_handPen->handwritingPenUndoManager())
        return m_handPen->handwritingPenUndoManager();
    KTDEDocument *d = designDocument();
    return d ? d->undoManager() : nullptr;
}
