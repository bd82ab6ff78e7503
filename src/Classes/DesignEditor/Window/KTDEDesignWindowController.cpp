// The design window: canvas, toolbar, bottom bar, binding and printing.
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDEBottomBar.h"
#include "Classes/DesignEditor/Window/KTDEDesignViewImageCreator.h"
#include "Classes/DesignEditor/Window/KTDEEnabledColorTransformer.h"
#include "Classes/DesignEditor/Window/KTDEExportJpegWindowController.h"
#include "Classes/Util/KTSharing.h"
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

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QDialog>
#include <QHash>
#include <QMainWindow>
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

// The address book whose window became key last: a design window that
// becomes main binds to it.
QPointer<KTDEContactListSource> &frontSource()
{
    static QPointer<KTDEContactListSource> source;
    return source;
}
}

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
        return true;
    }();
    (void)transformerRegistered;
    installSelectedContactProvider();
    buildWindow();
    canvas()->setHandPenModeProvider([this] { return isHandPenMode(); });
    registerCommands();
    window()->installEventFilter(this);
    m_windowObserver = vp::ScopedObserver(QString::fromLatin1(KTDEContactListSource::ChangeWindowNotification), nullptr,
                                          [this](const vp::Notification &n) { followFrontAddressBook(n); });
    const QList<KTDEContactListSource *> open = KTDEContactListSource::openSources();
    if (!open.isEmpty())
        bindToContactListSource(open.last());
    else
        updateBottomBar();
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

void KTDEDesignWindowController::buildWindow()
{
    QMainWindow *w = window();
    w->setObjectName(QStringLiteral("KTDEDesignWindow"));
    auto *central = new QWidget(w);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scrollView = new KTDEScrollView(central);
    if (KTDEDocument *d = designDocument()) {
        m_scrollView->designView()->setDrawDocument(d);
        m_scrollView->designView()->setHasLayout(true);
    }
    m_canvasKey = designView();
    windowsByCanvas().insert(m_canvasKey, this);
    m_scrollView->setRulersVisible(true);
    m_scrollView->setScaleFactor(KTDEScrollView::FitToWindow);
    layout->addWidget(m_scrollView, 1);
    m_bottomBar = new KTDEBottomBar(central);
    layout->addWidget(m_bottomBar);
    connect(m_bottomBar, &KTDEBottomBar::addressBookChosen, this,
            [this](KTDEContactListSource *s) { bindToContactListSource(s); });
    connect(m_bottomBar, &KTDEBottomBar::moveRecord, this, [this](int segment) { moveRecord(segment); });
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
    w->resize(900, 700);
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

void KTDEDesignWindowController::registerCommands()
{
    registerPrintCommands();
    commands().add(QStringLiteral("exportJPEG:"), [this] { exportJpeg(); });
    commands().add(QStringLiteral("showQuickHelp:"), [this] { showQuickHelp(); }, [this] {
        return window()->isActiveWindow() && !QApplication::activeModalWidget() && !isInQuickHelp();
    });
    commands().add(QStringLiteral("runToolbarCustomizationPalette:"),
                   [this] {
                       if (m_toolbarController)
                           m_toolbarController->customize();
                   },
                   [this] { return m_toolbarController && !m_toolbarController->disabled(); });
    commands().add(QStringLiteral("zoomIn:"), [this] { m_scrollView->zoomIn(); });
    commands().add(QStringLiteral("zoomOut:"), [this] { m_scrollView->zoomOut(); });
    commands().add(QStringLiteral("moveToNextRecord:"), [this] { moveRecord(2); },
                   [this] { return m_accessor.validateMovingToNextRecord(); });
    commands().add(QStringLiteral("moveToPreviousRecord:"), [this] { moveRecord(1); },
                   [this] { return m_accessor.validateMovingToPreviousRecord(); });
}

bool KTDEDesignWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Becoming main: follow the address book in front, if it changed.
    if (watched == window() && event->type() == QEvent::WindowActivate && frontSource() &&
        frontSource() != m_accessor.source())
        bindToContactListSource(frontSource());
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

// ---------------------------------------------------------------- binding

void KTDEDesignWindowController::bindToContactListSource(KTDEContactListSource *source)
{
    for (auto &c : m_sourceConnections)
        disconnect(c);
    m_accessor = KTDEContactListAccessor(source);
    m_printPanel.setContactListAccessor(source ? std::optional(m_accessor) : std::nullopt);
    if (source) {
        auto changed = [this] {
            updateBottomBar();
            postContactInfDidUpdate();
        };
        m_sourceConnections[0] = connect(source, &KTDEContactListSource::contactsChanged, this, changed);
        m_sourceConnections[1] = connect(source, &KTDEContactListSource::selectionChanged, this, changed);
        m_sourceConnections[2] = connect(source, &KTDEContactListSource::groupSelectionChanged, this, changed);
        connect(source, &QObject::destroyed, this, [this, source] {
            if (m_accessor.source() == nullptr || m_accessor.source() == source) {
                const QList<KTDEContactListSource *> rest = KTDEContactListSource::openSources();
                bindToContactListSource(rest.isEmpty() ? nullptr : rest.last());
            }
        }, Qt::QueuedConnection);
    }
    updateBottomBar();
    postContactInfDidUpdate();
}

void KTDEDesignWindowController::followFrontAddressBook(const vp::Notification &notification)
{
    auto *source = static_cast<KTDEContactListSource *>(const_cast<void *>(notification.object));
    const QString type = notification.userInfo.value(QStringLiteral("Type")).toString();
    const QList<KTDEContactListSource *> open = KTDEContactListSource::openSources();
    if (!open.contains(source))
        return;
    if (type == QLatin1String("becomeKTCMWindow")) {
        frontSource() = source;
        bindToContactListSource(source);
    } else if (source == m_accessor.source()) {
        KTDEContactListSource *next = nullptr;
        for (KTDEContactListSource *s : open)
            if (s != source)
                next = s;
        bindToContactListSource(next);
    }
}

ContactXMLItem *KTDEDesignWindowController::currentContact() const
{
    const QList<ContactXMLItem *> selected = m_accessor.selectedObjects();
    return selected.isEmpty() ? nullptr : selected.first();
}

void KTDEDesignWindowController::moveRecord(int segment)
{
    m_accessor.moveRecord(segment);
    updateBottomBar();
}

void KTDEDesignWindowController::updateBottomBar()
{
    if (m_bottomBar)
        m_bottomBar->update(KTDEContactListSource::openSources(), m_accessor);
}

void KTDEDesignWindowController::postContactInfDidUpdate()
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ContactInfDidUpdateNotification), this);
    if (KTDEDesignView *c = canvas())
        c->update();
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

bool KTDEDesignWindowController::shareDesign(const QString &serviceName, vp::Error *error)
{
    KTDEDocument *d = designDocument();
    if (!d)
        return false;
    // Shared pictures leave the program: drawn in secret mode always.
    const QByteArray data = KTDEDesignViewImageCreator::createJpegImageData(*d, 0.8, 350, nullptr, true);
    const QString path = KTSharing::saveJpeg(data, QFileInfo(documentName()).completeBaseName(), error);
    if (path.isEmpty() || data.isEmpty())
        return false;
    return KTSharing::shareFile(serviceName, path, error);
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
    if (!m_stamp) {
        if (!KTDEStampTool::factory())
            return false;
        m_stamp = KTDEStampTool::factory()(this);
        if (!m_stamp)
            return false;
    }
    if (KTDEDesignView *c = canvas()) {
        c->endEditing();
        c->clearSelection();
    }
    forceEndHandPenMode();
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
        return c->setNewImageItemFromImage(picture) != nullptr;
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
