// The collage window controller: creation of its parts, the window, the
// modal run and its end, the buttons and the finished picture; the state
// and the whole-layout settings are passed to the parts that keep them.
#include "KTCollage/Window/WindowController/KTCollageWindowController.h"

#include "KTCollage/Common/KTCollageStrings.h"
#include "KTCollage/Window/WindowController/KTCollageArrangement.h"
#include "KTCollage/Window/WindowController/KTCollageCollageImageRenderer.h"
#include "KTCollage/Window/WindowController/KTCollageEditAreaAdapter.h"
#include "KTCollage/Window/WindowController/KTCollageFramePlacement.h"
#include "KTCollage/Window/WindowController/KTCollageImageStripAdapter.h"
#include "KTCollage/Window/WindowController/KTCollageInspectorAdapter.h"
#include "KTCollage/Window/WindowController/KTCollagePhotoList.h"
#include "KTLog/KTLog.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QMutex>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Hands back a reference to the pointer itself, not a copy, so sharedInstance and
// releaseSharedInstance can both assign through it. It is null before the first use and again
// after a release.
KTCollageWindowController *&sharedPointer()
{
    static KTCollageWindowController *controller = nullptr;
    return controller;
}

} // namespace

// Creates the controller on the first call and returns the same one until releaseSharedInstance.
// The lock covers both the null test and the creation, so two threads asking at once cannot each
// build one.
KTCollageWindowController *KTCollageWindowController::sharedInstance()
{
    static QRecursiveMutex lock;
    QMutexLocker locker(&lock);
    if (!sharedPointer())
        sharedPointer() = new KTCollageWindowController;
    return sharedPointer();
}

// Deleting a null pointer does nothing, so this may be called when no controller was ever made.
// Pointers taken earlier from sharedInstance dangle afterwards.
void KTCollageWindowController::releaseSharedInstance()
{
    delete sharedPointer();
    // Cleared only after the destructor has returned; without this the next sharedInstance would
    // hand out the deleted object.
    sharedPointer() = nullptr;
}

// Builds the parts but no window; that waits for the first call of window(). Each part receives a
// reference to a controller still under construction, and the state getters dereference the parts,
// so a getter must not be called before the part behind it exists.
KTCollageWindowController::KTCollageWindowController()
{
    // With grouping by event off, undo groups have to be opened explicitly, as the button actions
    // do with KTCollageUndoGroup.
    collageUndoManager().setGroupsByEvent(false);
    m_photoList = std::make_unique<KTCollagePhotoList>(*this);
    m_framePlacement = std::make_unique<KTCollageFramePlacement>(*this);
    m_arrangement = std::make_unique<KTCollageArrangement>(*this);
    m_imageStripAdapter = std::make_unique<KTCollageImageStripAdapter>(*this);
    m_inspectorAdapter = std::make_unique<KTCollageInspectorAdapter>(*this);
    // Takes a reference to the inspector adapter, so it must be created after it. The member order
    // in the class also destroys it first.
    m_editAreaAdapter = std::make_unique<KTCollageEditAreaAdapter>(*this, *m_inspectorAdapter);
}

KTCollageWindowController::~KTCollageWindowController()
{
    // The undo manager is shared and not owned here, so its recorded steps would otherwise outlast
    // the controller.
    collageUndoManager().removeAllActions();
    // The pane controllers go before the window: the layout made their views children of the
    // window, and deleting it first would destroy those views under controllers that still exist.
    m_inspectorViewController.reset();
    m_imageViewController.reset();
    m_editViewController.reset();
    delete m_window.data();
    m_framePlacement->clear();
}

QDialog *KTCollageWindowController::window()
{
    // Builds the window on first demand, once per controller.
    if (!m_windowLoaded)
        windowDidLoad();
    return m_window;
}

void KTCollageWindowController::windowDidLoad()
{
    // Set before anything is built, so a nested call of window() during loading does not start a
    // second load.
    m_windowLoaded = true;
    // Stays in force to the end of the function, so filling in the first frames and the stored
    // photos leaves nothing to undo.
    KTCollageUndoRegistrationOff off(collageUndoManager());
    m_window = new QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->setObjectName(QStringLiteral("KTCollageWindow"));
    m_window->setWindowTitle(KTCollageLocalizedString("KTCollageWindowWindowTitle"));
    m_window->resize(1180, 720);
    // QDialog emits finished for accept, reject and the title bar's close button alike, so the
    // closing work runs whichever way the window ends.
    QObject::connect(m_window, &QDialog::finished, m_window, [this] { windowWillClose(); });

    m_editViewController = std::make_unique<KTCollageEditViewController>();
    // One adapter serves as both delegate and data source. It is passed as a raw pointer and stays
    // owned by this class, where it is declared before the pane controllers and so outlives them.
    m_editViewController->setDelegate(m_editAreaAdapter.get());
    m_editViewController->setDataSource(m_editAreaAdapter.get());
    m_imageViewController = std::make_unique<KTCollageImageViewController>();
    m_imageViewController->setDelegate(m_imageStripAdapter.get());
    m_imageViewController->setDataSource(m_imageStripAdapter.get());
    KTCollageCollageEditView *editView = m_editViewController->collageEditView();
    // whitePaperArea is computed from this view's rectangle, so the view gets a real size before
    // the frames are set up; the layout resizes it later.
    editView->resize(720, 600);
    m_framePlacement->setupFirstCollageFrames();
    m_inspectorViewController =
        std::make_unique<KTCollageInspectorViewController>(m_inspectorAdapter.get(), m_inspectorAdapter.get());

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
    // Push buttons in a dialog are auto-default unless told otherwise. Turning it off here keeps
    // the Return key from choosing either button as the dialog's default and ending the session.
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
        // The action stays enabled even with an empty history, so the check is made when it is
        // triggered.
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
    // A shortcut only fires once its action is attached to a widget; being a child object of the
    // window is not enough.
    m_window->addAction(undoAction);
    m_window->addAction(redoAction);

    m_openPanel.setParent(m_window);
    m_photoList->readImageViewBookmarkPlist();
    resetEditViewFrameLayers();
    // Taken after the stored list has been read, so photos kept from an earlier launch already
    // enable these controls.
    const bool anyPhoto = !displayImagesForImageView().isEmpty();
    m_automaticPlacementButton->setEnabled(anyPhoto);
    m_inspectorViewController->arrangementTabViewController().setUseAllPhotoControlEnabled(anyPhoto);
    m_completeButton->setEnabled(m_framePlacement->isImagePlacedVisibleCollageFrame());
    m_shuffleButton->setEnabled(m_framePlacement->isImagePlacedVisibleCollageFrame());
    m_imageViewController->reloadImageCollectionViewNoUndo();
}

// Recomputed on each call, so it follows both the view's size and the current ratio. Before the
// edit view exists the calculation starts from an empty rectangle.
QRectF KTCollageWindowController::whitePaperArea() const
{
    const KTCollageCollageEditView *view = m_editViewController ? m_editViewController->collageEditView() : nullptr;
    const QRectF bounds = view ? QRectF(view->rect()) : QRectF();
    return KTCollageCollageEditViewArea::whitePaperAreaWithViewBoundsRatio(bounds, collageEditAreaRatio());
}

QImage KTCollageWindowController::runModalCollageWindow(QWidget *parent)
{
    m_openPanel.startInPicturesFolderIfUnset();
    QDialog *dialog = window();
    dialog->setWindowModality(Qt::ApplicationModal);
    if (parent) {
        // Centres the dialog on the parent's top-level window. For a parent frame at (100, 100) of
        // 1000 by 800 the centre is (599, 499); a dialog of 1180 by 720 takes off (590, 360) and
        // lands at (9, 139).
        const QRect area = parent->window()->frameGeometry();
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    // Blocks until the dialog ends; windowWillClose has already run when it returns.
    dialog->exec();
    const QImage result = m_collageImage;
    // Emptied so that a later cancelled run returns a null image instead of this picture again.
    m_collageImage = QImage();
    return result;
}

void KTCollageWindowController::windowWillClose()
{
    {
        // The inner scope ends the switched-off registration before the history is emptied. Photos
        // in frames that are not visible are dropped without an undo step.
        KTCollageUndoRegistrationOff off(collageUndoManager());
        m_framePlacement->clearNotVisibleFrameImage();
    }
    // The frames stay for the next run but the history does not, so undo cannot reach back into an
    // earlier session.
    collageUndoManager().removeAllActions();
    m_photoList->writeImageViewBookmarkDataToPlistFile();
}

void KTCollageWindowController::cancelButtonAction()
{
    // Leaves m_collageImage alone; the previous run emptied it, so the caller receives a null
    // image.
    if (m_window)
        m_window->reject();
}

QImage KTCollageWindowController::createCollageImage()
{
    KTCollageCollageFrameList frames = visibleCollageFrames();
    // Sorts a local list, leaving the model's order as it is. Lower zIndex comes first, and the
    // stable sort keeps list order among equals: A, B, C with 2, 0, 2 become B, A, C.
    std::stable_sort(frames.begin(), frames.end(), [](const auto &a, const auto &b) { return a->zIndex() < b->zIndex(); });
    return KTCollageCollageImageRenderer::renderCollageImage(frames, whitePaperArea());
}

void KTCollageWindowController::collageEndButtonAction()
{
    // The picture is drawn from the model at its own size, off screen: no
    // window is moved or captured.
    m_collageImage = createCollageImage();
    // A failed picture is logged but the window still closes, and the caller sees the same null
    // image as after a cancel.
    if (m_collageImage.isNull())
        KTLogError(QStringLiteral("the collage picture could not be made"));
    // Must follow the assignment above, because accept runs windowWillClose at once and lets
    // runModalCollageWindow read the picture.
    if (m_window)
        m_window->accept();
}

// ---- state, kept by the parts

const KTCollageCollageFrameList &KTCollageWindowController::collageFrames() const { return m_framePlacement->collageFrames(); }

// Read from the frame placement, although the setters below go through the arrangement.
quint64 KTCollageWindowController::collageFrameVisibleCount() const { return m_framePlacement->collageFrameVisibleCount(); }

const KTCollageCollageEditAreaRatio &KTCollageWindowController::collageEditAreaRatio() const
{
    return m_arrangement->collageEditAreaRatio();
}

bool KTCollageWindowController::isFrameRotate() const { return m_arrangement->isFrameRotate(); }

const KTCollageImageViewDataList &KTCollageWindowController::displayImagesForImageView() const
{
    return m_photoList->displayImagesForImageView();
}

// The reference is writable, so callers change the arrangement's own value directly, with no undo
// step recorded here.
KTCollageInspectorControlStartValue &KTCollageWindowController::startInspectorControlValue()
{
    return m_arrangement->startInspectorControlValue();
}

KTCollageCollageFrameList KTCollageWindowController::visibleCollageFrames() const
{
    return m_framePlacement->visibleCollageFrames();
}

void KTCollageWindowController::setCollageFrameVisibleCount(quint64 count) { m_arrangement->setCollageFrameVisibleCount(count); }

void KTCollageWindowController::setCollageFrameVisibleCountNoUndo(quint64 count)
{
    m_arrangement->setCollageFrameVisibleCountNoUndo(count);
}

void KTCollageWindowController::setCollageEditAreaRatio(const KTCollageCollageEditAreaRatio &ratio)
{
    m_arrangement->setCollageEditAreaRatio(ratio);
}

void KTCollageWindowController::setIsFrameRotate(bool on) { m_arrangement->setIsFrameRotate(on); }

void KTCollageWindowController::placeImageAutomaticallyForAllVisibleFrame()
{
    m_framePlacement->placeImageAutomaticallyForAllVisibleFrame();
}

void KTCollageWindowController::resetEditViewFrameLayers()
{
    // Does nothing while no edit view exists. Otherwise update only schedules a repaint, so
    // several calls in a row cost one.
    if (m_editViewController && m_editViewController->collageEditView())
        m_editViewController->collageEditView()->update();
}

// ---- buttons

void KTCollageWindowController::shuffleImageButtonAction()
{
    KTCollageUndoGroup group(collageUndoManager());
    m_framePlacement->shuffleCollageFrameImage();
}

void KTCollageWindowController::automaticPlacementButtonAction()
{
    // Returns before the group is opened, so a press without photos adds no empty undo group.
    if (displayImagesForImageView().isEmpty())
        return;
    // Open until the function returns, so the placement and the pane refreshes after it fall into
    // one undo step.
    KTCollageUndoGroup group(collageUndoManager());
    placeImageAutomaticallyForAllVisibleFrame();
    if (m_inspectorViewController)
        m_inspectorViewController->effectTabViewController().fixConrolsForCollageFrame();
    if (m_imageViewController)
        m_imageViewController->reloadImageCollectionView();
}
