#include "KTNewIBWindowController.h"

#include "KTCategoryTreeDataSource.h"
#include "KTIBPasteBoard.h"
#include "KTImageBrowserCollectionViewDataSource.h"
#include "KTCommon/KTCommonColorUtil.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTLog/KTLog.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTThumbnailCollection/KTCollectionViewZoom.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Graphics/Image.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMutex>
#include <QProgressBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

KTNewIBWindowController *sharedBrowser = nullptr;
QMutex sharedMutex;
std::atomic<qint64> retryDelayMsecs{5000};

QString text(const char *key) { return vp::localizedString(QLatin1String(key)); }

// The largest clip-art catalogue body kept.
constexpr qint64 CatalogueBodyLimit = qint64(64) * 1024 * 1024;

// The picture decodes whole (a truncated or mislabelled file does not, nor
// one over the pixel budget); a thumbnail-sized decode is enough to tell.
bool isReadableImage(const QString &path)
{
    if (path.isEmpty())
        return false;
    vp::ImageReadOptions options;
    options.maxPixelSize = QSize(256, 256);
    return vp::ImageIO::read(path, options).ok();
}

} // namespace

KTNewIBWindowController *KTNewIBWindowController::sharedKTNewIBWindowController()
{
    QMutexLocker lock(&sharedMutex);
    if (!sharedBrowser)
        sharedBrowser = new KTNewIBWindowController;
    return sharedBrowser;
}

void KTNewIBWindowController::releaseShared()
{
    QMutexLocker lock(&sharedMutex);
    delete sharedBrowser;
    sharedBrowser = nullptr;
}

void KTNewIBWindowController::setThumbnailRetryDelay(qint64 msecs) { retryDelayMsecs = msecs; }

KTNewIBWindowController::KTNewIBWindowController()
    : KTCollectionViewWindowController(nullptr)
{
    setObjectName(QStringLiteral("KTIBWindow"));
    setWindowTitle(text("KTImageBrowserWindowTitle"));
    // A floating window beside the design windows.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    m_csvDownloader = KTDownloader::initWithPathAndUrl(KTImageBrowserCommonUtil::downloadedCataloguePath(),
                                                       KTImageBrowserCommonUtil::catalogueURL(), true, true);
    // An answer that holds no clip-art item never replaces the copy on disk.
    m_csvDownloader->setMaximumBodySize(CatalogueBodyLimit);
    m_csvDownloader->setBodyValidator([](const QString &staged) {
        const vp::FileIO::ReadResult read = vp::FileIO::readWhole(staged, CatalogueBodyLimit);
        if (!read.ok() || KTThumbnailCollectionCommonUtil::exceedsCatalogueRowLimit(read.bytes))
            return false;
        // Read as the catalogue file will be: UTF-8 or nothing.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(read.bytes);
        if (utf8.hasError())
            return false;
        QList<QStringList> rows;
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows.append(line.split(QLatin1Char(',')));
        return !KTImageBrowserCatalogue::fromRows(std::move(rows), {}).isEmpty();
    });
    m_csvDownloader->setDelegate(this, this);
    buildWindow();
}

KTNewIBWindowController::~KTNewIBWindowController()
{
    if (m_collectionViewThumbnailDownloader)
        m_collectionViewThumbnailDownloader->abort();
}

void KTNewIBWindowController::setDelegate(KTNewIBWindowControllerDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_guard = guard;
}

void KTNewIBWindowController::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->hide();
    m_imageSearchField = new QLineEdit(this);
    m_imageSearchField->setObjectName(QStringLiteral("imageSearchField"));
    m_imageSearchField->setPlaceholderText(text("KTImageBrowserSearch"));
    m_imageSearchField->setClearButtonEnabled(true);
    m_completionModel = new QStringListModel(this);
    m_completer = new QCompleter(m_completionModel, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_imageSearchField->setCompleter(m_completer);
    top->addWidget(m_statusLabel, 1);
    top->addWidget(m_imageSearchField, 1);
    layout->addLayout(top);

    auto *split = new QSplitter(this);
    split->setObjectName(QStringLiteral("splitView"));
    m_categoryOutlineView = new KTIBCategoryOutlineView(split);
    m_categoryOutlineView->setObjectName(QStringLiteral("categoryOutlineView"));
    m_categoryOutlineView->setMinimumWidth(int(kImageBrowserConstrainMinCoordinate));
    m_categoryOutlineView->setMaximumWidth(int(kImageBrowserConstrainMaxCoordinate));
    m_treeDataSource = new KTCategoryTreeDataSource(this);
    m_categoryOutlineView->setModel(m_treeDataSource);
    m_gridStack = new QStackedWidget(split);
    m_collectionView = new KTCollectionView(m_gridStack);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_collectionView->setDragEnabled(true);
    m_collectionView->setDragDropMode(QAbstractItemView::DragOnly);
    m_collectionView->setDefaultDropAction(Qt::CopyAction);
    m_collectionViewDataSource = new KTImageBrowserCollectionViewDataSource(this);
    m_collectionViewDataSource->setImageProvider([this](const std::shared_ptr<KTTemplateData> &item) {
        KTImageBrowserCollectionViewDataSource::CellImage image;
        image.path = displayImagePathForItem(item, &image.isThumbnail);
        return image;
    });
    m_collectionView->setModel(m_collectionViewDataSource);
    m_cellDelegate = new KTThumbnailCollectionViewItem(m_collectionView);
    m_collectionView->setItemDelegate(m_cellDelegate);
    QPalette grid = m_collectionView->palette();
    grid.setColor(QPalette::Base, KTCommonColorUtil::stampCollectionViewBackgroundColor());
    m_collectionView->setPalette(grid);
    m_categoryOutlineView->setPalette(grid);
    m_noFavoriteImageView = new QLabel(text("KTImageBrowserNoFavorite"), m_gridStack);
    m_noFavoriteImageView->setObjectName(QStringLiteral("noFavoriteImageView"));
    m_noFavoriteImageView->setAlignment(Qt::AlignCenter);
    m_noFavoriteImageView->setWordWrap(true);
    m_gridStack->addWidget(m_collectionView);
    m_gridStack->addWidget(m_noFavoriteImageView);
    split->addWidget(m_categoryOutlineView);
    split->addWidget(m_gridStack);
    // The tree keeps its width when the window is resized.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 520});
    layout->addWidget(split, 1);

    auto *bottom = new QHBoxLayout;
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setMaximumWidth(120);
    m_progressIndicator->hide();
    m_resizeSlider = new QSlider(Qt::Horizontal, this);
    m_resizeSlider->setObjectName(QStringLiteral("resizeSlider"));
    m_resizeSlider->setRange(60, 240);
    m_resizeSlider->setValue(120);
    m_resizeSlider->setMaximumWidth(160);
    bottom->addWidget(m_progressIndicator);
    bottom->addStretch();
    bottom->addWidget(m_resizeSlider);
    layout->addLayout(bottom);
    resize(720, 520);

    m_zoom = new KTCollectionViewZoom(m_collectionView, m_resizeSlider, [this](int side) { applyItemSize(side); });
    // At the end of a drag the cells are laid out anew, the selection kept.
    connect(m_resizeSlider, &QSlider::sliderReleased, this, [this] { reloadDataAndSetSelection(m_collectionView); });
    applyItemSize(m_resizeSlider->value());

    connect(m_categoryOutlineView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { categoryTreeDidChangeSelection(); });
    connect(m_imageSearchField, &QLineEdit::textEdited, this, &KTNewIBWindowController::controlTextDidChange);
    connect(m_imageSearchField, &QLineEdit::textChanged, this, [this](const QString &t) {
        // The field's clear button cancels the search.
        if (t.isEmpty() && !m_selectingCategory && !m_categoryOutlineView->currentIndex().isValid())
            cancelButtonAction();
    });
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &chosen) {
        // The text the completion put in filters again without opening the list again.
        m_completePosting = true;
        controlTextDidChange(chosen);
        m_completePosting = false;
    });
    auto &center = vp::NotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(KTThumbnailCollectionViewItemDoubleClick, m_collectionView,
                                         [this](const vp::Notification &) { doubleClickAction(); }));
    m_observers.push_back(center.observe(KTCollectionViewReturnKeyNotificationName, m_collectionView,
                                         [this](const vp::Notification &) { returnkeyDownAction(); }));
    // Edit > Copy (and its key) reach the window while it is in front.
    addAction(vp::CommandRouter::shared().action(QStringLiteral("copy:")));
}

void KTNewIBWindowController::applyItemSize(int side)
{
    m_cellDelegate->setItemSide(collectionViewItemSize(m_collectionView, float(side)).width());
    m_collectionView->doItemsLayout();
}

// ---- Showing and the catalogue

void KTNewIBWindowController::toggleImageBrowser()
{
    if (isVisible()) {
        close();
        return;
    }
    show();
    raise();
    activateWindow();
    if (!m_windowShown) {
        m_windowShown = true;
        startCatalogueFetch();
    }
}

void KTNewIBWindowController::startCatalogueFetch()
{
    m_progressIndicator->show();
    m_fetching = true;
    if (!m_csvDownloader->downloadUrl().isValid()) {
        // Offline: what is on disk is the catalogue.
        didFinishDownloadProc(false);
        return;
    }
    m_csvDownloader->startDownload(true);
}

void KTNewIBWindowController::didFinishDownloadProc(bool ok)
{
    m_fetching = false;
    m_fromServer = ok;
    setupDataSourceFromCsv(KTImageBrowserCatalogue::load(ok));
    m_progressIndicator->hide();
    showCatalogueState();
}

void KTNewIBWindowController::loadCatalogueIfNeeded()
{
    // A look-up before the window was shown (or while its download runs)
    // reads the catalogue on disk; the window's own fetch replaces it later.
    if (!m_catalogueLoaded)
        setupDataSourceFromCsv(KTImageBrowserCatalogue::load(false));
}

void KTNewIBWindowController::setupDataSourceFromCsv(KTImageBrowserCatalogue catalogue)
{
    m_catalogue = std::move(catalogue);
    m_catalogueLoaded = true;
    m_beforeSelectedCategory.reset();
    m_beforeSelectedSubCategory.reset();
    m_collectionViewDataSource->setDisplayList({});
    setupIndexPathDictionary({});
    createThumbnailDownloader();
    m_treeDataSource->setCategoryLists(m_catalogue.categoryLists());
    m_categoryOutlineView->expandAll();
    // The first category after the favourites.
    if (m_treeDataSource->rowCount() > 1)
        selectTreeIndex(m_treeDataSource->index(1, 0));
    else if (m_treeDataSource->rowCount() > 0)
        selectTreeIndex(m_treeDataSource->index(0, 0));
}

void KTNewIBWindowController::createThumbnailDownloader()
{
    if (m_collectionViewThumbnailDownloader)
        m_collectionViewThumbnailDownloader->abort();
    QVector<std::shared_ptr<KTThumbnailRequest>> requests;
    requests.reserve(m_catalogue.allList().size());
    for (const auto &item : m_catalogue.allList())
        requests.append(item);
    m_collectionViewThumbnailDownloader = std::make_unique<KTCollectionViewThumbnailDownloader>(requests);
    ++m_thumbnailGeneration;
    m_collectionViewThumbnailDownloader->setDelegate(this, this);
    m_collectionViewThumbnailDownloader->start();
    m_thumbnailFailures.clear();
}

void KTNewIBWindowController::showCatalogueState()
{
    QString message;
    if (m_catalogue.isEmpty())
        message = text("KTImageBrowserNoCatalogue");
    else if (!m_csvDownloader->downloadUrl().isValid())
        message = text("KTImageBrowserOffline");
    else if (!m_fromServer)
        message = text("KTImageBrowserServerUnreachable");
    m_statusLabel->setText(message);
    m_statusLabel->setVisible(!message.isEmpty());
}

const QVector<KTTemplateDataList> &KTNewIBWindowController::displayList() const
{
    return m_collectionViewDataSource->displayList();
}

// ---- The tree and the grid

void KTNewIBWindowController::selectTreeIndex(const QModelIndex &index)
{
    m_categoryOutlineView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void KTNewIBWindowController::categoryTreeDidChangeSelection()
{
    const QModelIndex current = m_categoryOutlineView->currentIndex();
    if (!current.isValid())
        return;
    KTTreeCategoryData *category = m_treeDataSource->categoryAt(current);
    KTTreeSubCategoryData *sub = category ? nullptr : m_treeDataSource->subCategoryAt(current);
    if (!category && !sub)
        return;
    m_gridStack->setCurrentWidget(m_collectionView);
    m_imageSearchField->setEnabled(true);
    m_selectingCategory = true;
    m_imageSearchField->clear();
    m_selectingCategory = false;
    m_collectionView->scrollToTop();
    m_beforeSelectedCategory.reset();
    m_beforeSelectedSubCategory.reset();
    KTTemplateDataList items;
    if (category) {
        for (const auto &node : m_catalogue.categoryLists())
            if (node.get() == category)
                m_beforeSelectedCategory = node;
        items = m_catalogue.itemsOfCategory(*category);
    } else {
        for (const auto &node : m_catalogue.categoryLists())
            for (const auto &s : node->subCategorys)
                if (s.get() == sub)
                    m_beforeSelectedSubCategory = s;
        items = m_catalogue.itemsOfSubCategory(*sub);
    }
    showItems(items);
    if (category && category->isFavorite()) {
        // Nothing to search among the favourites; an empty list shows the picture.
        m_imageSearchField->setEnabled(false);
        if (items.isEmpty())
            m_gridStack->setCurrentWidget(m_noFavoriteImageView);
    }
}

void KTNewIBWindowController::showItems(const KTTemplateDataList &items)
{
    QVector<KTTemplateDataList> sections;
    if (!items.isEmpty())
        sections.append(items);
    m_collectionViewDataSource->setDisplayList(sections);
    setupIndexPathDictionary(sections);
    collectionViewFirstItemSelection();
}

void KTNewIBWindowController::collectionViewFirstItemSelection()
{
    if (m_collectionViewDataSource->rowCount() > 0)
        m_collectionView->setCurrentIndex(m_collectionViewDataSource->index(0));
}

std::shared_ptr<KTTemplateData> KTNewIBWindowController::selectedItem() const
{
    const QModelIndexList rows = m_collectionView->selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return nullptr;
    return m_collectionViewDataSource->itemForRow(rows.first().row());
}

// ---- Thumbnails

bool KTNewIBWindowController::hasThumbnail(const KTTemplateData &item)
{
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        item.thumbnailPath(), QString(), item.applicationThumbnailPath(), false);
    return !found.isEmpty() && QImageReader(found).canRead();
}

quint64 KTNewIBWindowController::displayImagePathForState(const std::shared_ptr<KTTemplateData> &item)
{
    if (!m_collectionViewThumbnailDownloader)
        return KTThumbnailDownloadStateUnknown;
    const quint64 state = m_collectionViewThumbnailDownloader->downloadStateFromRequest(item.get());
    // A failed thumbnail is asked for again once its wait is over, not on every redraw.
    const bool waiting = m_thumbnailFailures.isWaiting(item.get());
    if (state == KTThumbnailDownloadStateNone) {
        // Offline nothing is fetched: the cell says so.
        if (waiting || !KTImageBrowserCommonUtil::catalogueURL().isValid())
            return KTThumbnailDownloadStateFailed;
        m_collectionViewThumbnailDownloader->addRequestHighPriority(item.get());
    } else if (state == KTThumbnailDownloadStateFailed && !waiting) {
        m_collectionViewThumbnailDownloader->changeDownloadStateNone(item.get());
    }
    return state;
}

QString KTNewIBWindowController::displayImagePathForItem(const std::shared_ptr<KTTemplateData> &item, bool *isThumbnail)
{
    *isThumbnail = false;
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        item->thumbnailPath(), QString(), item->applicationThumbnailPath(), false);
    if (!found.isEmpty() && QImageReader(found).canRead()) {
        *isThumbnail = true;
        return found;
    }
    switch (displayImagePathForState(item)) {
    case KTThumbnailDownloadStateDownloaded:
        if (QImageReader(item->thumbnailPath()).canRead()) {
            *isThumbnail = true;
            return item->thumbnailPath();
        }
        return KTThumbnailCollectionCommonUtil::thumbnailDonwloadFaileImagePath();
    case KTThumbnailDownloadStateFailed:
        return KTImageBrowserCommonUtil::catalogueURL().isValid()
            ? KTThumbnailCollectionCommonUtil::thumbnailDonwloadFaileImagePath()
            : KTThumbnailCollectionCommonUtil::thumbnailOfflineImagePath();
    default:
        return KTThumbnailCollectionCommonUtil::thumbnailLodingImagePath();
    }
}

void KTNewIBWindowController::didFinishDownload(KTThumbnailRequest *request)
{
    if (!m_collectionViewThumbnailDownloader)
        return;
    if (m_collectionViewThumbnailDownloader->downloadStateFromRequest(request) == KTThumbnailDownloadStateFailed) {
        finishThumbnail(request, true);
        return;
    }
    // The body is checked on a worker thread (a large picture takes a while
    // to decode); the request is still alive afterwards while the same
    // thumbnail downloader, which holds it, is.
    const quint64 generation = m_thumbnailGeneration;
    const QString path = request->thumbnailPath();
    const QUrl url = request->thumbnailUrl();
    vp::runInBackground(this, [this, request, generation, path, url]() -> std::function<void()> {
        const bool readable = isReadableImage(path);
        if (!readable) {
            // A body that is no picture is not kept as the thumbnail.
            KTAppLogError(QStringLiteral("Clip-art thumbnail %1 is not a picture").arg(url.toString()));
            QFile::remove(path);
        }
        return [this, request, generation, readable] {
            if (generation != m_thumbnailGeneration || !m_collectionViewThumbnailDownloader)
                return;
            if (!readable)
                m_collectionViewThumbnailDownloader->changeDownloadStateNone(request);
            finishThumbnail(request, !readable);
        };
    });
}

void KTNewIBWindowController::finishThumbnail(KTThumbnailRequest *request, bool failed)
{
    if (failed)
        m_thumbnailFailures.noteFailure(request, retryDelayMsecs.load());
    else
        m_thumbnailFailures.noteSuccess(request);
    // Only a cell the grid shows now is drawn anew; the selection stays.
    const int row = m_collectionViewDataSource->rowForIndexPath(indexPathOf(request));
    if (row >= 0)
        retentionSelectionAndReloadItem(m_collectionView, m_collectionViewDataSource->index(row, 0));
}

// ---- Handing an item over

void KTNewIBWindowController::report(const QString &function, const QString &option1)
{
    if (!KTCommonConfig::sharedKTCommonConfig()->isNormalEdition())
        return;
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(function, kClickActionID, option1, QString());
}

void KTNewIBWindowController::doubleClickAction()
{
    const auto item = selectedItem();
    // An item whose thumbnail is not there yet cannot be inserted.
    if (!item || !hasThumbnail(*item))
        return;
    report(kDesignWindowStampSelectMaterialFunctionNo, item->displayName());
    if (KTNewIBWindowControllerDelegate *d = delegate())
        d->doubleClickImage(item->uniqueId());
}

void KTNewIBWindowController::copy()
{
    auto *data = new QMimeData;
    const auto item = selectedItem();
    if (!item || !hasThumbnail(*item))
        KTIBPasteBoard::writeItem(data, QString(), QString());
    else
        KTIBPasteBoard::writeItem(data, item->uniqueId(), item->displayName());
    QGuiApplication::clipboard()->setMimeData(data);
}

vp::CommandResponse KTNewIBWindowController::validateCommand(const QString &command, QAction *)
{
    if (command == QLatin1String("copy:"))
        return vp::CommandResponse::Enabled;
    return vp::CommandResponse::NotHandled;
}

bool KTNewIBWindowController::performCommand(const QString &command, QAction *)
{
    if (command != QLatin1String("copy:"))
        return false;
    copy();
    return true;
}

// ---- Look-ups

std::shared_ptr<KTTemplateData> KTNewIBWindowController::templateDataFromUniqueId(const QString &uniqueId)
{
    loadCatalogueIfNeeded();
    return m_catalogue.itemWithUniqueId(uniqueId);
}

QString KTNewIBWindowController::localContentPathFromUniqueId(const QString &uniqueId)
{
    const auto item = templateDataFromUniqueId(uniqueId);
    return item ? item->contensPath() : QString();
}

QString KTNewIBWindowController::contentsPathFromUniqueId(const QString &uniqueId)
{
    const auto item = templateDataFromUniqueId(uniqueId);
    if (!item)
        return {};
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        QString(), item->contensPath(), item->applicationContentsPath(), true);
    // Whether it holds a readable picture is told by the fetch that hands it
    // over, on a worker thread (a decode stalls the window).
    return found;
}

QUrl KTNewIBWindowController::contentsDownloadUrlFromUniqueId(const QString &uniqueId)
{
    const auto item = templateDataFromUniqueId(uniqueId);
    return item ? item->contentsUrl() : QUrl(QString());
}

QString KTNewIBWindowController::contentsOldVersionPathFromUniqueId(const QString &uniqueId)
{
    const auto item = templateDataFromUniqueId(uniqueId);
    if (!item)
        return {};
    return item->oldContentsVersionPath();
}
