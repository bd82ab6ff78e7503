// The clip-art browser window: its parts put together, showing and the
// catalogue state, handing an item over, and the look-ups by catalogue id.
#include "KTNewIBWindowController.h"

#include "KTIBCatalogueLoader.h"
#include "KTIBCategoryGrid.h"
#include "KTIBPasteBoard.h"
#include "KTIBSearch.h"
#include "KTIBThumbnails.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/Bundle.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMutex>
#include <QProgressBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Null until the browser is first asked for and again after releaseShared(). Creation, reading and
// deletion of this pointer all happen under sharedMutex.
KTNewIBWindowController *sharedBrowser = nullptr;
QMutex sharedMutex;

QString text(const char *key) { return vp::localizedString(QLatin1String(key)); }

} // namespace

KTNewIBWindowController *KTNewIBWindowController::sharedKTNewIBWindowController()
{
    // The lock is held while the constructor runs and QMutex is not recursive, so nothing the
    // constructor calls may ask for the shared browser on this thread: it would deadlock.
    QMutexLocker lock(&sharedMutex);
    if (!sharedBrowser)
        sharedBrowser = new KTNewIBWindowController;
    return sharedBrowser;
}

void KTNewIBWindowController::releaseShared()
{
    // Pointers handed out earlier dangle after this. Deleting null is harmless, so a repeated call
    // does nothing, and the next request builds a new window that fetches its catalogue again when
    // first shown. The destructor runs under the lock too, so it must not ask for the shared
    // browser.
    QMutexLocker lock(&sharedMutex);
    delete sharedBrowser;
    sharedBrowser = nullptr;
}

// Static, so the delay can be set before any window exists.
void KTNewIBWindowController::setThumbnailRetryDelay(qint64 msecs) { KTIBThumbnails::setThumbnailRetryDelay(msecs); }

KTNewIBWindowController::KTNewIBWindowController()
    : KTCollectionViewWindowController(nullptr)
{
    setObjectName(QStringLiteral("KTIBWindow"));
    setWindowTitle(text("KTImageBrowserWindowTitle"));
    // A floating window beside the design windows.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    // Both parts must exist before buildWindow(), because the grid's image function reads
    // m_thumbnails. The thumbnails callback in turn uses m_grid, which is null until buildWindow()
    // has made it, so neither callback may run during construction.
    m_catalogue = std::make_unique<KTIBCatalogueLoader>(this, [this](bool fetched) { catalogueDidLoad(fetched); });
    m_thumbnails = std::make_unique<KTIBThumbnails>(this, [this](KTThumbnailRequest *request) {
        m_grid->reloadItemOfRequest(request);
    });
    buildWindow();
}

// Defined here because the unique_ptr members need the complete part types, which the header only
// declares. Members are destroyed in reverse order of declaration: the observers first, then the
// grid, and only later the thumbnails that the grid's image function uses.
KTNewIBWindowController::~KTNewIBWindowController() = default;

void KTNewIBWindowController::setDelegate(KTNewIBWindowControllerDelegate *delegate, QObject *guard)
{
    // The delegate is a plain pointer, and the QPointer guard becomes null when its object is
    // destroyed. delegate() then returns null, so a stale delegate is not called. Passing a null
    // guard switches the delegate off altogether.
    m_delegate = delegate;
    m_guard = guard;
}

void KTNewIBWindowController::buildWindow()
{
    resize(720, 520);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->hide();
    // m_grid is still null at this point, so the accessors that forward to the grid cannot be used
    // while KTIBSearch is being constructed.
    m_search = std::make_unique<KTIBSearch>(*this);
    // Label and search field have the same stretch and share the row. While the label is hidden
    // the layout gives it no space, and the field takes the full width.
    top->addWidget(m_statusLabel, 1);
    top->addWidget(m_search->imageSearchField(), 1);
    layout->addLayout(top);

    // Each picture request from the grid ends here: the thumbnails part returns the path and
    // reports through isThumbnail whether it is the real picture or a placeholder.
    m_grid = std::make_unique<KTIBCategoryGrid>(*this, [this](const std::shared_ptr<KTTemplateData> &item, bool *isThumbnail) {
        return m_thumbnails->displayImagePathForItem(item, isThumbnail);
    });
    layout->addWidget(m_grid->splitter(), 1);

    auto *bottom = new QHBoxLayout;
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // A range of 0 to 0 makes the bar a busy indicator, as no progress figure is available.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setMaximumWidth(120);
    m_progressIndicator->hide();
    bottom->addWidget(m_progressIndicator);
    bottom->addStretch();
    bottom->addWidget(m_grid->resizeSlider());
    layout->addLayout(bottom);

    // collectionView() goes through m_grid, so the observers can only be registered once the grid
    // has been made. Passing the view ties them to notifications of this grid, not of other
    // collection views.
    auto &center = vp::NotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(KTThumbnailCollectionViewItemDoubleClick, collectionView(),
                                         [this](const vp::Notification &) { doubleClickAction(); }));
    m_observers.push_back(center.observe(KTCollectionViewReturnKeyNotificationName, collectionView(),
                                         [this](const vp::Notification &) { returnkeyDownAction(); }));
    // Edit > Copy (and its key) reach the window while it is in front.
    m_commands.add(QStringLiteral("copy:"), [this] { copy(); });
    vp::CommandRouter::setCommandTarget(this, &m_commands);
    addAction(vp::CommandRouter::shared().action(QStringLiteral("copy:")));
}

// ---- The parts' state

QStringList KTNewIBWindowController::completeList() const { return m_search->completeList(); }
bool KTNewIBWindowController::completePosting() const { return m_search->completePosting(); }
void KTNewIBWindowController::cancelButtonAction() { m_search->cancelButtonAction(); }
bool KTNewIBWindowController::isCatalogueLoaded() const { return m_catalogue->isCatalogueLoaded(); }
bool KTNewIBWindowController::isCatalogueFromServer() const { return m_catalogue->isCatalogueFromServer(); }
const KTImageBrowserCatalogue &KTNewIBWindowController::catalogue() const { return m_catalogue->catalogue(); }
const QVector<KTTemplateDataList> &KTNewIBWindowController::displayList() const { return m_grid->displayList(); }
KTIBCategoryOutlineView *KTNewIBWindowController::categoryOutlineView() const { return m_grid->categoryOutlineView(); }
KTCollectionView *KTNewIBWindowController::collectionView() const { return m_grid->collectionView(); }
KTCollectionViewZoom *KTNewIBWindowController::zoom() const { return m_grid->zoom(); }
QLineEdit *KTNewIBWindowController::imageSearchField() const { return m_search->imageSearchField(); }
QSlider *KTNewIBWindowController::resizeSlider() const { return m_grid->resizeSlider(); }
QLabel *KTNewIBWindowController::noFavoriteImageView() const { return m_grid->noFavoriteImageView(); }

// ---- Showing and the catalogue

void KTNewIBWindowController::toggleImageBrowser()
{
    // A window merely covered by others still counts as visible, so toggling closes it instead of
    // bringing it forward.
    if (isVisible()) {
        close();
        return;
    }
    show();
    raise();
    activateWindow();
    // The flag is never reset, so the fetch starts once per window object and later showings keep
    // the catalogue they have. The busy bar runs until catalogueDidLoad() is called with fetched
    // true.
    if (!m_windowShown) {
        m_windowShown = true;
        m_progressIndicator->show();
        m_catalogue->startCatalogueFetch();
    }
}

void KTNewIBWindowController::catalogueDidLoad(bool fetched)
{
    // The grid is reset before the new lists go in. With fetched false the tree and thumbnails are
    // still renewed, but the busy bar and the status message stay as they are.
    m_grid->resetForCatalogue();
    m_thumbnails->startDownloading(catalogue().allList());
    m_grid->showCategoryLists(catalogue().categoryLists());
    if (!fetched)
        return;
    m_progressIndicator->hide();
    showCatalogueState();
}

void KTNewIBWindowController::showCatalogueState()
{
    // The first matching case wins: an empty catalogue while offline shows the no-catalogue text,
    // not the offline one. When no case applies the message stays empty, which also clears and
    // hides an earlier one.
    QString message;
    if (catalogue().isEmpty())
        message = text("KTImageBrowserNoCatalogue");
    else if (m_catalogue->isOffline())
        message = text("KTImageBrowserOffline");
    else if (!m_catalogue->isCatalogueFromServer())
        message = text("KTImageBrowserServerUnreachable");
    m_statusLabel->setText(message);
    m_statusLabel->setVisible(!message.isEmpty());
}

// ---- Handing an item over

void KTNewIBWindowController::report(const QString &function, const QString &option1)
{
    // Other editions report nothing, and a missing caller object is skipped quietly, so callers
    // need no checks of their own.
    if (!KTCommonConfig::sharedKTCommonConfig()->isNormalEdition())
        return;
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(function, kClickActionID, option1, QString());
}

void KTNewIBWindowController::doubleClickAction()
{
    const auto item = m_grid->selectedItem();
    // An item whose thumbnail is not there yet cannot be inserted.
    if (!item || !KTIBThumbnails::hasThumbnail(*item))
        return;
    // The choice is reported before the delegate is asked for, so it counts even when no delegate
    // is set or its guard is gone.
    report(kDesignWindowStampSelectMaterialFunctionNo, item->displayName());
    if (KTNewIBWindowControllerDelegate *d = delegate())
        d->doubleClickImage(item->uniqueId());
}

void KTNewIBWindowController::copy()
{
    auto *data = new QMimeData;
    const auto item = m_grid->selectedItem();
    // Without a usable selection an entry with empty id and name is still written, so Copy
    // replaces the earlier clipboard contents in either case.
    if (!item || !KTIBThumbnails::hasThumbnail(*item))
        KTIBPasteBoard::writeItem(data, QString(), QString());
    else
        KTIBPasteBoard::writeItem(data, item->uniqueId(), item->displayName());
    // The clipboard takes ownership of data, so it must not be deleted or used after this.
    QGuiApplication::clipboard()->setMimeData(data);
}

// ---- Look-ups

std::shared_ptr<KTTemplateData> KTNewIBWindowController::templateDataFromUniqueId(const QString &uniqueId)
{
    // The path and URL look-ups below all pass through here, which lets them work before the
    // window was ever shown. They treat a null item as an unknown id.
    m_catalogue->loadCatalogueIfNeeded();
    return catalogue().itemWithUniqueId(uniqueId);
}

QString KTNewIBWindowController::localContentPathFromUniqueId(const QString &uniqueId)
{
    const auto item = templateDataFromUniqueId(uniqueId);
    // No check is made here that a file exists at this path; contentsPathFromUniqueId() is the one
    // that looks on disk.
    return item ? item->contensPath() : QString();
}

QString KTNewIBWindowController::contentsPathFromUniqueId(const QString &uniqueId)
{
    const auto item = templateDataFromUniqueId(uniqueId);
    if (!item)
        return {};
    // The first path is left empty, so the candidates are the item's own path and the
    // application's.
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        QString(), item->contensPath(), item->applicationContentsPath(), true);
    // Whether it holds a readable picture is told by the fetch that hands it
    // over, on a worker thread (a decode stalls the window).
    return found;
}

QUrl KTNewIBWindowController::contentsDownloadUrlFromUniqueId(const QString &uniqueId)
{
    const auto item = templateDataFromUniqueId(uniqueId);
    // An unknown id gives an empty URL, which callers can tell by isEmpty().
    return item ? item->contentsUrl() : QUrl(QString());
}

QString KTNewIBWindowController::contentsOldVersionPathFromUniqueId(const QString &uniqueId)
{
    const auto item = templateDataFromUniqueId(uniqueId);
    if (!item)
        return {};
    return item->oldContentsVersionPath();
}
