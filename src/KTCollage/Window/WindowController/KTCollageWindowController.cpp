// The collage window controller: creation, the window, the modal run and
// its end, the whole-layout settings, the buttons and the finished picture.
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

#include "KTCollage/Common/KTCollageImageLoader.h"
#include "KTCollage/Common/KTCollageStrings.h"
#include "KTCollage/Window/WindowController/KTCollageCollageImageRenderer.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/FilesAndFoldersPanel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMutex>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

KTCollageWindowController *&sharedPointer()
{
    static KTCollageWindowController *controller = nullptr;
    return controller;
}

KTCollageWindowController::OpenPanelRunner &openPanelRunner()
{
    static KTCollageWindowController::OpenPanelRunner runner;
    return runner;
}

QStringList photoNameFilters()
{
    QStringList patterns;
    for (const QString &e : KTCollageDraggingOperation::acceptImageExtentions())
        patterns.append(QStringLiteral("*.") + e);
    patterns.sort();
    return {QStringLiteral("写真 (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

} // namespace

KTCollageWindowController *KTCollageWindowController::sharedInstance()
{
    static QRecursiveMutex lock;
    QMutexLocker locker(&lock);
    if (!sharedPointer()) {
        sharedPointer() = new KTCollageWindowController;
        sharedPointer()->setup();
    }
    return sharedPointer();
}

void KTCollageWindowController::releaseSharedInstance()
{
    delete sharedPointer();
    sharedPointer() = nullptr;
}

void KTCollageWindowController::setOpenPanelRunner(OpenPanelRunner runner)
{
    openPanelRunner() = std::move(runner);
}

KTCollageWindowController::KTCollageWindowController() = default;

KTCollageWindowController::~KTCollageWindowController()
{
    collageUndoManager().removeAllActions();
    m_inspectorViewController.reset();
    m_imageViewController.reset();
    m_editViewController.reset();
    delete m_window.data();
    m_collageFrames.clear();
}

void KTCollageWindowController::setup()
{
    m_displayImagesForImageView.clear();
    collageUndoManager().setGroupsByEvent(false);
    m_collageFrames.clear();
    m_collageEditAreaRatio = KTCollageCollageEditAreaRatio::defaultEditAreaRatio();
    m_startInspectorControlValue = KTCollageInspectorControlStartValue();
    auto &center = collageUndoManager().notificationCenter();
    m_didUndoObserver = vp::ScopedObserver(QString::fromLatin1(vp::UndoManagerDidUndoChangeNotification),
                                           &collageUndoManager(), [this](const vp::Notification &) { didChangeUndoManager(); },
                                           center);
    m_didRedoObserver = vp::ScopedObserver(QString::fromLatin1(vp::UndoManagerDidRedoChangeNotification),
                                           &collageUndoManager(), [this](const vp::Notification &) { didChangeUndoManager(); },
                                           center);
    m_frameImageObserver = vp::NotificationCenter::defaultCenter().observe(
        KTCollageDidChangeCollageFrameImageNotificationName, nullptr, [this](const vp::Notification &) { didChangeFrameImage(); });
}

QDialog *KTCollageWindowController::window()
{
    if (!m_windowLoaded)
        windowDidLoad();
    return m_window;
}

void KTCollageWindowController::windowDidLoad()
{
    m_windowLoaded = true;
    KTCollageUndoRegistrationOff off(collageUndoManager());
    m_window = new QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->setObjectName(QStringLiteral("KTCollageWindow"));
    m_window->setWindowTitle(KTCollageLocalizedString("KTCollageWindowWindowTitle"));
    m_window->resize(1180, 720);
    QObject::connect(m_window, &QDialog::finished, m_window, [this] { windowWillClose(); });

    m_editViewController = std::make_unique<KTCollageEditViewController>();
    m_editViewController->setDelegate(this);
    m_editViewController->setDataSource(this);
    m_imageViewController = std::make_unique<KTCollageImageViewController>();
    m_imageViewController->setDelegate(this);
    m_imageViewController->setDataSource(this);
    KTCollageCollageEditView *editView = m_editViewController->collageEditView();
    editView->resize(720, 600);
    setupFirstCollageFrames();
    m_inspectorViewController = std::make_unique<KTCollageInspectorViewController>(
        static_cast<KTCollageInspectorViewControllerDelegate *>(this),
        static_cast<KTCollageInspectorViewControllerDataSource *>(this));

    auto *layout = new QVBoxLayout(m_window);
    auto *panes = new QHBoxLayout;
    panes->addWidget(m_imageViewController->view());
    panes->addWidget(editView, 1);
    m_inspectorViewController->view()->setMinimumWidth(300);
    m_inspectorViewController->view()->setMaximumWidth(360);
    panes->addWidget(m_inspectorViewController->view());
    layout->addLayout(panes, 1);
    auto *buttons = new QHBoxLayout;
    m_automaticPlacementButton = new QPushButton(QStringLiteral("自動配置"), m_window);
    m_automaticPlacementButton->setObjectName(QStringLiteral("automaticPlacementButton"));
    m_shuffleButton = new QPushButton(QStringLiteral("シャッフル"), m_window);
    m_shuffleButton->setObjectName(QStringLiteral("shuffleButton"));
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), m_window);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_completeButton = new QPushButton(QStringLiteral("完了"), m_window);
    m_completeButton->setObjectName(QStringLiteral("completeButton"));
    m_completeButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    buttons->addWidget(m_automaticPlacementButton);
    buttons->addWidget(m_shuffleButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_completeButton);
    layout->addLayout(buttons);
    QObject::connect(m_automaticPlacementButton, &QPushButton::clicked, m_window, [this] { automaticPlacementButtonAction(); });
    QObject::connect(m_shuffleButton, &QPushButton::clicked, m_window, [this] { shuffleImageButtonAction(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_window, [this] { cancelButtonAction(); });
    QObject::connect(m_completeButton, &QPushButton::clicked, m_window, [this] { collageEndButtonAction(); });

    // Undo and Redo act on the collage while its window is in front.
    auto *undoAction = new QAction(QStringLiteral("取り消す"), m_window);
    undoAction->setObjectName(QStringLiteral("collageUndoAction"));
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(undoAction, &QAction::triggered, m_window, [this] {
        if (collageUndoManager().canUndo())
            collageUndoManager().undo();
    });
    auto *redoAction = new QAction(QStringLiteral("やり直す"), m_window);
    redoAction->setObjectName(QStringLiteral("collageRedoAction"));
    redoAction->setShortcut(QKeySequence::Redo);
    redoAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(redoAction, &QAction::triggered, m_window, [this] {
        if (collageUndoManager().canRedo())
            collageUndoManager().redo();
    });
    m_window->addAction(undoAction);
    m_window->addAction(redoAction);

    readImageViewBookmarkPlist();
    resetEditViewFrameLayers();
    m_automaticPlacementButton->setEnabled(!m_displayImagesForImageView.isEmpty());
    m_inspectorViewController->arrangementTabViewController().setUseAllPhotoControlEnabled(
        !m_displayImagesForImageView.isEmpty());
    m_completeButton->setEnabled(isImagePlacedVisibleCollageFrame());
    m_shuffleButton->setEnabled(isImagePlacedVisibleCollageFrame());
    m_imageViewController->reloadImageCollectionViewNoUndo();
}

QRectF KTCollageWindowController::whitePaperArea() const
{
    const KTCollageCollageEditView *view = m_editViewController ? m_editViewController->collageEditView() : nullptr;
    const QRectF bounds = view ? QRectF(view->rect()) : QRectF();
    return KTCollageCollageEditViewArea::whitePaperAreaWithViewBoundsRatio(bounds, m_collageEditAreaRatio);
}

void KTCollageWindowController::setupFirstCollageFrames()
{
    for (int k = 0; k < 2; ++k) {
        const double x0 = 50.0 * k;
        auto frame = std::make_shared<KTCollageCollageFrame>();
        frame->setDrawViewBounds(whitePaperArea());
        frame->setRatePoints({{x0, 0}, {x0 + 50, 0}, {x0 + 50, 100}, {x0, 100}});
        m_collageFrames.append(frame);
    }
    setCollageFrameVisibleCount(2);
}

QImage KTCollageWindowController::runModalCollageWindow(QWidget *parent)
{
    if (m_openPanelURL.isEmpty())
        m_openPanelURL = QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    QDialog *dialog = window();
    dialog->setWindowModality(Qt::ApplicationModal);
    if (parent) {
        const QRect area = parent->window()->frameGeometry();
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    dialog->exec();
    const QImage result = m_collageImage;
    m_collageImage = QImage();
    return result;
}

void KTCollageWindowController::windowWillClose()
{
    {
        KTCollageUndoRegistrationOff off(collageUndoManager());
        clearNotVisibleFrameImage();
    }
    collageUndoManager().removeAllActions();
    writeImageViewBookmarkDataToPlistFile();
}

void KTCollageWindowController::cancelButtonAction()
{
    if (m_window)
        m_window->reject();
}

QImage KTCollageWindowController::createCollageImage()
{
    KTCollageCollageFrameList frames = visibleCollageFrames();
    std::stable_sort(frames.begin(), frames.end(), [](const auto &a, const auto &b) { return a->zIndex() < b->zIndex(); });
    return KTCollageCollageImageRenderer::renderCollageImage(frames, whitePaperArea());
}

void KTCollageWindowController::collageEndButtonAction()
{
    // The picture is drawn from the model at its own size, off screen: no
    // window is moved or captured.
    m_collageImage = createCollageImage();
    if (m_collageImage.isNull())
        KTLogError(QStringLiteral("the collage picture could not be made"));
    if (m_window)
        m_window->accept();
}

void KTCollageWindowController::storeVisibleCount(quint64 count)
{
    const quint64 old = m_collageFrameVisibleCount;
    collageUndoManager().registerUndo(this, [this, old] { setCollageFrameVisibleCount(old); });
    m_collageFrameVisibleCount = count;
}

void KTCollageWindowController::setCollageFrameVisibleCount(quint64 n)
{
    KTLogDebug(QStringLiteral("START"));
    storeVisibleCount(n);
    if (m_imageViewController)
        m_imageViewController->reloadImageCollectionViewNoUndo();
    deselectAllCollageFrame();
    if (!collageUndoManager().isUndoing() && !collageUndoManager().isRedoing()) {
        setupZIndexAtRandomForCollageFrames();
        if (m_isFrameRotate)
            randomRotateVisibleCollageFrames();
        else
            resetRotateVisibleCollageFrames();
        resetEditViewFrameLayers();
    } else {
        m_isResetEditLayerWhenChangeUndoManager = true;
        KTLogDebug(QStringLiteral("Undoing or Redoing"));
    }
    KTLogDebug(QStringLiteral("END"));
}

void KTCollageWindowController::setCollageFrameVisibleCountNoUndo(quint64 count)
{
    KTCollageUndoRegistrationOff off(collageUndoManager());
    setCollageFrameVisibleCount(count);
}

void KTCollageWindowController::setupZIndexAtRandomForCollageFrames()
{
    const qsizetype n = static_cast<qsizetype>(m_collageFrameVisibleCount);
    QList<quint64> pool;
    for (qsizetype i = 0; i < n; ++i)
        pool.append(static_cast<quint64>(i));
    for (qsizetype j = 0; j < n && j < m_collageFrames.size(); ++j) {
        const qsizetype at = vp::RandomSource::shared().uniform(static_cast<quint32>(pool.size()));
        m_collageFrames[j]->setZIndex(pool.takeAt(at));
    }
}

void KTCollageWindowController::setCollageEditAreaRatio(const KTCollageCollageEditAreaRatio &ratio)
{
    const KTCollageCollageEditAreaRatio old = m_collageEditAreaRatio;
    collageUndoManager().registerUndo(this, [this, old] { setCollageEditAreaRatio(old); });
    m_collageEditAreaRatio = ratio;
    const QRectF paper = whitePaperArea();
    for (const auto &frame : std::as_const(m_collageFrames))
        frame->setDrawViewBoundsDidChangeAspectRatio(paper);
    if (m_editViewController && m_editViewController->collageEditView())
        m_editViewController->collageEditView()->update();
}

void KTCollageWindowController::setIsFrameRotate(bool on)
{
    const bool old = m_isFrameRotate;
    collageUndoManager().registerUndo(this, [this, old] { setIsFrameRotate(old); });
    m_isFrameRotate = on;
    if (m_inspectorViewController)
        m_inspectorViewController->arrangementTabViewController().resetFrameRotateButton()->setEnabled(on);
}

void KTCollageWindowController::shuffleImageButtonAction()
{
    KTCollageUndoGroup group(collageUndoManager());
    shuffleCollageFrameImage();
}

void KTCollageWindowController::automaticPlacementButtonAction()
{
    if (m_displayImagesForImageView.isEmpty())
        return;
    KTCollageUndoGroup group(collageUndoManager());
    placeImageAutomaticallyForAllVisibleFrame();
    if (m_inspectorViewController)
        m_inspectorViewController->effectTabViewController().fixConrolsForCollageFrame();
    if (m_imageViewController)
        m_imageViewController->reloadImageCollectionView();
}

void KTCollageWindowController::didChangeUndoManager()
{
    if (collageUndoManager().isEmptyUndoing())
        return;
    if (m_inspectorViewController) {
        m_inspectorViewController->arrangementTabViewController().fixControlsForEditArea();
        m_inspectorViewController->photoFrameTabViewController().fixSliderValueForCollageFrame();
        m_inspectorViewController->effectTabViewController().fixConrolsForCollageFrame();
    }
    if (m_isResetEditLayerWhenChangeUndoManager) {
        m_isResetEditLayerWhenChangeUndoManager = false;
        resetEditViewFrameLayers();
    }
}

void KTCollageWindowController::didChangeFrameImage()
{
    const bool placed = isImagePlacedVisibleCollageFrame();
    if (m_completeButton)
        m_completeButton->setEnabled(placed);
    if (m_shuffleButton)
        m_shuffleButton->setEnabled(placed);
}

void KTCollageWindowController::didChangeDisplayImages()
{
    const bool any = !m_displayImagesForImageView.isEmpty();
    if (m_automaticPlacementButton)
        m_automaticPlacementButton->setEnabled(any);
    if (collageUndoManager().isUndoing() || collageUndoManager().isRedoing() || !m_inspectorViewController)
        return;
    auto &arrangement = m_inspectorViewController->arrangementTabViewController();
    arrangement.setUseAllPhotoControlEnabled(any);
    if (!any)
        arrangement.setUseAllPhotoControlState(0);
    placeImageAutomaticallyIfAllUsePhoto();
}

QList<QUrl> KTCollageWindowController::runOpenPanel(const OpenPanelRequest &request)
{
    QUrl folder = m_openPanelURL;
    QList<QUrl> urls;
    if (openPanelRunner()) {
        urls = openPanelRunner()(m_window, request, &folder);
    } else {
        if (request.allowsFolders) {
            // Photos and folders of photos, chosen together.
            vp::FilesAndFoldersPanel panel(m_window, QStringLiteral("写真を選択"), folder.toLocalFile());
            panel.setNameFilters(photoNameFilters());
            if (panel.exec() == QDialog::Accepted)
                urls = panel.chosenUrls();
            folder = QUrl::fromLocalFile(panel.directory().absolutePath());
        } else {
            QFileDialog panel(m_window, QStringLiteral("写真を選択"), folder.toLocalFile());
            panel.setNameFilters(photoNameFilters());
            panel.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            if (panel.exec() == QDialog::Accepted)
                urls = panel.selectedUrls();
            folder = QUrl::fromLocalFile(panel.directory().absolutePath());
        }
    }
    m_openPanelURL = folder;
    return urls;
}

QList<QUrl> KTCollageWindowController::imageViewControllerChooseImageFiles(KTCollageImageViewController *)
{
    return runOpenPanel({true, true});
}

QList<QUrl> KTCollageWindowController::editViewControllerChooseImageFile(KTCollageEditViewController *)
{
    return runOpenPanel({false, false});
}
