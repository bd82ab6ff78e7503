#include "KTTemplateSelectorWindowController.h"

#include "KTCommon/KTAlert.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTLog/KTLog.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTThumbnailCollection/KTCollectionViewZoom.h"
#include "KTThumbnailCollection/KTKeywordButton.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QDesktopServices>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString FavoritesRow = QStringLiteral("お気に入り");

KTTemplateSelectorWindowController *sharedSelector = nullptr;
QMutex sharedMutex;
std::atomic<qint64> retryDelayMsecs{5000};

// The largest catalogue body kept: far above the row limit's worth of text.
constexpr qint64 CatalogueBodyLimit = qint64(64) * 1024 * 1024;

QString text(const char *key)
{
    return vp::localizedString(QLatin1String(key));
}

QString formatted(const char *key, const QString &value)
{
    return text(key).replace(QLatin1String("%@"), value);
}

bool isLabelKind(const QString &category)
{
    return category == QStringLiteral("ラベル") || category == QStringLiteral("名刺")
        || category == QStringLiteral("CD:DVDラベル");
}

QUrl serverFile(const QString &name)
{
    const QString base = KTThumbnailCollectionCommonUtil::contentsServerBase();
    return base.isEmpty() ? QUrl() : KTTemplateData::createServerUrl(base, name);
}

} // namespace

KTTemplateSelectorWindowController *KTTemplateSelectorWindowController::sharedKTTemplateSelecterWindowController()
{
    QMutexLocker lock(&sharedMutex);
    if (!sharedSelector)
        sharedSelector = new KTTemplateSelectorWindowController;
    return sharedSelector;
}

void KTTemplateSelectorWindowController::releaseShared()
{
    QMutexLocker lock(&sharedMutex);
    delete sharedSelector;
    sharedSelector = nullptr;
}

void KTTemplateSelectorWindowController::setThumbnailRetryDelay(qint64 msecs)
{
    retryDelayMsecs = msecs;
}

KTTemplateSelectorWindowController::KTTemplateSelectorWindowController()
    : KTCollectionViewWindowController(nullptr)
{
    setObjectName(QStringLiteral("KTTemplateSelectorWindow"));
    setWindowTitle(text("KTTemplateSelectorWindowTitle"));
    setModal(true);
    const QString appPath = KTThumbnailCollectionCommonUtil::commonAppPath();
    auto appFile = [&appPath](const char *name) {
        return appPath.isEmpty() ? QString() : appPath + QLatin1Char('/') + QLatin1String(name);
    };
    m_templateCSVService = std::make_unique<KTTemplateSelectorTemlpateCSVServiceImpl>(appFile("template.csv"));
    m_keywordExclusionCSVService =
        std::make_unique<KTTemplateSelectorKeywordExclusionListCSVServiceImpl>(appFile("KeywordExclusionList.csv"));
    m_csvDownloader = KTDownloader::initWithPathAndUrl(
        KTTemplateSelectorCommonUtil::downloadedPath(QStringLiteral("template.csv")),
        serverFile(QStringLiteral("template.csv")), true, true);
    m_csvDownloader->setMaximumBodySize(CatalogueBodyLimit);
    // A catalogue answer that holds no template, or more rows than the
    // limit, never replaces the copy on disk; the check reads the streamed
    // file on the network thread.
    m_csvDownloader->setBodyValidator([tooLong = m_catalogueTooLong](const QString &staged) {
        const vp::FileIO::ReadResult read = vp::FileIO::readWhole(staged, CatalogueBodyLimit);
        bool longer = false;
        const bool ok = read.ok()
            && !KTTemplateSelectorTemlpateCSVServiceImpl::itemsFromCatalogue(read.bytes, {}, nullptr, &longer).isEmpty();
        if (longer)
            tooLong->store(true);
        return ok;
    });
    m_csvDownloader->setDelegate(this, this);
    m_keywordExclusionListDownloader = KTDownloader::initWithPathAndUrl(
        KTTemplateSelectorCommonUtil::downloadedPath(QStringLiteral("KeywordExclusionList.csv")),
        serverFile(QStringLiteral("KeywordExclusionList.csv")), true, true);
    m_keywordExclusionListDownloader->setMaximumBodySize(CatalogueBodyLimit);
    m_keywordExclusionListDownloader->setBodyValidator([](const QString &staged) {
        const vp::FileIO::ReadResult read = vp::FileIO::readWhole(staged, CatalogueBodyLimit);
        return read.ok() && !KTThumbnailCollectionCommonUtil::exceedsCatalogueRowLimit(read.bytes)
            && KTReadCatalogueLines(read.bytes).has_value();
    });
    m_keywordExclusionListDownloader->setDelegate(this, this);
    buildWindow();
}

KTTemplateSelectorWindowController::~KTTemplateSelectorWindowController()
{
    if (m_thumbnailDownloader)
        m_thumbnailDownloader->abort();
}

void KTTemplateSelectorWindowController::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    m_keywordListButton = new KTKeywordListButton(this);
    m_keywordListButton->setObjectName(QStringLiteral("keywordListButton"));
    // The keyword list lives in a popover that closes on a click elsewhere.
    m_keywordListPopover = new QWidget(this, Qt::Popup);
    m_keywordListPopover->setObjectName(QStringLiteral("keywordListPopover"));
    auto *popoverLayout = new QVBoxLayout(m_keywordListPopover);
    popoverLayout->setContentsMargins(0, 0, 0, 0);
    m_keywordListViewController = new KTKeywordListViewController(m_keywordListPopover);
    m_keywordListViewController->setDelegate(this);
    popoverLayout->addWidget(m_keywordListViewController);
    connect(m_keywordListButton, &QToolButton::clicked, this, &KTTemplateSelectorWindowController::keywordListButtonAction);
    m_photoTemplateFilterPopUpButton = new QToolButton(this);
    m_photoTemplateFilterPopUpButton->setObjectName(QStringLiteral("photoTemplateFilterPopUpButton"));
    m_photoTemplateFilterPopUpButton->setPopupMode(QToolButton::InstantPopup);
    m_photoFilterMenu = new QMenu(m_photoTemplateFilterPopUpButton);
    m_photoFilterSubMenu = new QMenu(text("KTPhotoTemplateFilterHasPhotoTitle"), m_photoFilterMenu);
    m_photoFilterSubMenu->setObjectName(QStringLiteral("photoFilterSubMenu"));
    m_photoFilterMenu->addMenu(m_photoFilterSubMenu);
    QAction *none = m_photoFilterMenu->addAction(text("KTPhotoTemplateFilterNoneTitle"));
    none->setData(KTPhotoTemplateFilterNoneIdentifier);
    connect(none, &QAction::triggered, this, [this, none] { photoTemplateFilterChosen(3, 0, none->text()); });
    m_photoFilterMenu->addSeparator();
    QAction *all = m_photoFilterMenu->addAction(text("KTPhotoTemplateFilterTitlePhotoNone"));
    all->setData(KTPhotoTemplateFilterAllIdentifier);
    connect(all, &QAction::triggered, this, [this] { photoTemplateFilterChosen(0, 0, QString()); });
    m_photoTemplateFilterPopUpButton->setMenu(m_photoFilterMenu);
    m_searchTextField = new QLineEdit(this);
    m_searchTextField->setObjectName(QStringLiteral("searchTextField"));
    m_searchTextField->setPlaceholderText(text("KTTemplateSelectorSearch"));
    m_searchTextField->setClearButtonEnabled(true);
    m_completionModel = new QStringListModel(this);
    m_completer = new QCompleter(m_completionModel, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_searchTextField->setCompleter(m_completer);
    connect(m_searchTextField, &QLineEdit::textEdited, this, &KTTemplateSelectorWindowController::textFieldDidChange);
    connect(m_searchTextField, &QLineEdit::textChanged, this, [this](const QString &t) {
        // The clear button of the field cancels the search.
        if (t.isEmpty() && !m_dataListManager.filterManager().filterModel().searchString.isEmpty())
            cancelButtonAction();
    });
    filters->addWidget(m_keywordListButton);
    filters->addWidget(m_photoTemplateFilterPopUpButton);
    filters->addStretch();
    filters->addWidget(m_searchTextField, 1);
    layout->addLayout(filters);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->hide();
    layout->addWidget(m_statusLabel);

    auto *split = new QSplitter(this);
    m_subCategoryTableView = new QListWidget(split);
    m_subCategoryTableView->setObjectName(QStringLiteral("subCategoryTableView"));
    m_subCategoryTableView->setMinimumWidth(int(kTemplateSelectorConstrainMinCoordinate));
    m_subCategoryTableView->setMaximumWidth(int(kTemplateSelectorConstrainMaxCoordinate));
    m_listStack = new QStackedWidget(split);
    m_collectionView = new KTCollectionView(m_listStack);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_templateSelecterDataSource = new KTTemplateSelectorDataSource(this);
    m_templateSelecterDataSource->setImageProvider([this](const std::shared_ptr<KTTemplateData> &item) {
        KTTemplateSelectorDataSource::CellImage image;
        image.path = displayImagePathForItem(item, &image.showsFavoriteButton);
        return image;
    });
    m_collectionView->setModel(m_templateSelecterDataSource);
    m_cellDelegate = new KTThumbnailCollectionViewItem(m_collectionView);
    m_collectionView->setItemDelegate(m_cellDelegate);
    m_nonFavoriteImage = new QLabel(text("KTTemplateSelectorNoFavorite"), m_listStack);
    m_nonFavoriteImage->setObjectName(QStringLiteral("nonFavoriteImage"));
    m_nonFavoriteImage->setAlignment(Qt::AlignCenter);
    m_nonFavoriteImage->setWordWrap(true);
    m_listStack->addWidget(m_collectionView);
    m_listStack->addWidget(m_nonFavoriteImage);
    split->addWidget(m_subCategoryTableView);
    split->addWidget(m_listStack);
    split->setStretchFactor(1, 1);
    split->setSizes({160, 640});
    layout->addWidget(split, 1);

    auto *bottom = new QHBoxLayout;
    m_sizeSlider = new QSlider(Qt::Horizontal, this);
    m_sizeSlider->setObjectName(QStringLiteral("sizeSlider"));
    m_sizeSlider->setRange(100, 300);
    m_sizeSlider->setValue(int(m_resizeValue));
    m_sizeSlider->setMaximumWidth(160);
    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("indicator"));
    m_indicator->setRange(0, 0);
    m_indicator->setMaximumWidth(120);
    m_indicator->hide();
    m_whitePaperButton = new QPushButton(text("KTTemplateSelectorWhitePaper"), this);
    m_whitePaperButton->setObjectName(QStringLiteral("openWhitePaper:"));
    m_closeButton = new QPushButton(text("KTTemplateSelectorClose"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButtonAction:"));
    m_selectButton = new QPushButton(text("KTTemplateSelectorSelect"), this);
    m_selectButton->setObjectName(QStringLiteral("selectButtonAction:"));
    m_selectButton->setDefault(true);
    m_updateButton = new QPushButton(text("KTTemplateSelectorUpdate"), this);
    m_updateButton->setObjectName(QStringLiteral("updateButton"));
    m_updateButton->hide();
    connect(m_updateButton, &QPushButton::clicked, this, [] {
        const QUrl page = KTCommonConfig::sharedKTCommonConfig()->updatePageURL();
        if (page.isValid())
            QDesktopServices::openUrl(page);
    });
    bottom->addWidget(m_sizeSlider);
    bottom->addWidget(m_indicator);
    bottom->addWidget(m_updateButton);
    bottom->addStretch();
    bottom->addWidget(m_whitePaperButton);
    bottom->addWidget(m_closeButton);
    bottom->addWidget(m_selectButton);
    layout->addLayout(bottom);
    resize(900, 620);

    m_downloadWindowController = new KTDesignDownloadWindowController(this);
    m_downloadWindowController->setDelegate(this);

    connect(m_selectButton, &QPushButton::clicked, this, &KTTemplateSelectorWindowController::selectButtonAction);
    connect(m_closeButton, &QPushButton::clicked, this, &KTTemplateSelectorWindowController::closeButtonAction);
    connect(m_whitePaperButton, &QPushButton::clicked, this, &KTTemplateSelectorWindowController::openWhitePaperAction);
    // The slider and a pinch on the list zoom it around the middle cell.
    new KTCollectionViewZoom(m_collectionView, m_sizeSlider, [this](int value) { sizeSliderAction(value); });
    // At the end of a drag the cells are laid out anew, the selection kept.
    connect(m_sizeSlider, &QSlider::sliderReleased, this, [this] { reloadDataAndSetSelection(m_collectionView); });
    connect(m_subCategoryTableView, &QListWidget::currentRowChanged, this,
            &KTTemplateSelectorWindowController::didSelectSubCategory);
    connect(m_collectionView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &KTTemplateSelectorWindowController::updateSelectButton);
    connect(m_templateSelecterDataSource, &QAbstractItemModel::modelReset, this,
            [this] { connect(m_collectionView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                             &KTTemplateSelectorWindowController::updateSelectButton, Qt::UniqueConnection); });
    connect(m_collectionView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &KTTemplateSelectorWindowController::boundsDidChange);
    auto &center = vp::NotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(KTThumbnailCollectionViewItemDoubleClick, m_collectionView,
                                      [this](const vp::Notification &) { selectButtonAction(); }));
    m_observers.push_back(center.observe(KTCollectionViewReturnKeyNotificationName, m_collectionView,
                                      [this](const vp::Notification &) {
                                          if (selectedItem())
                                              selectButtonAction();
                                      }));
    applyItemSize();
    updateKeywordListButtonTitle();
    photoTemplateFilterChosen(0, 0, QString());
    updateSelectButton();
}

// ---- Catalogue loading

void KTTemplateSelectorWindowController::showCatalogueState()
{
    QString message;
    const bool offline = KTThumbnailCollectionCommonUtil::contentsServerBase().isEmpty();
    const bool empty = m_categoryModel.categoryTemplates.isEmpty();
    if (offline)
        message = text(empty ? "KTTemplateSelectorOfflineEmpty" : "KTTemplateSelectorOffline");
    else if (!m_catalogueFromServer)
        message = text(empty ? "KTTemplateSelectorServerUnreachableEmpty" : "KTTemplateSelectorServerUnreachable");
    m_statusLabel->setText(message);
    m_statusLabel->setVisible(!message.isEmpty());
}

void KTTemplateSelectorWindowController::startCatalogueFetch()
{
    m_indicator->show();
    if (KTThumbnailCollectionCommonUtil::contentsServerBase().isEmpty()) {
        // Offline: what is on disk (or shipped) is the catalogue.
        m_csvDownloadState = 1;
        didFinishDownloadProc(false);
        return;
    }
    m_csvDownloader->startDownload(true);
}

void KTTemplateSelectorWindowController::didFinishDownloadProc(bool success)
{
    if (m_csvDownloadState == 0) {
        m_csvDownloadState = 1;
        m_catalogueFromServer = success;
        m_keywordExclusionListDownloader->startDownload(true);
        return;
    }
    if (m_csvDownloadState == 2 || m_loadingCatalogue)
        return;
    setUpCategoryDataService();
}

void KTTemplateSelectorWindowController::setUpCategoryDataService()
{
    // The catalogue is read and parsed on a worker thread (a long one takes
    // a while); the window takes the result on the main thread.
    m_loadingCatalogue = true;
    struct Loaded {
        KTTemplateDataList all;
        std::optional<QStringList> exclusions;
        bool tooLong = false;
    };
    const QString csv = KTTemplateSelectorCommonUtil::downloadedPath(QStringLiteral("template.csv"));
    const QString exclusionList = KTTemplateSelectorCommonUtil::downloadedPath(QStringLiteral("KeywordExclusionList.csv"));
    auto templates = std::make_shared<KTTemplateSelectorTemlpateCSVServiceImpl>(*m_templateCSVService);
    auto keywords = std::make_shared<KTTemplateSelectorKeywordExclusionListCSVServiceImpl>(*m_keywordExclusionCSVService);
    vp::runInBackground(this, [this, templates, keywords, csv, exclusionList]() -> std::function<void()> {
        auto loaded = std::make_shared<Loaded>();
        loaded->all = templates->loadTemplateDataListWithFilePath(csv, &loaded->tooLong);
        loaded->exclusions = keywords->loadKeywordExclusionListCSVServiceWithFilePath(exclusionList);
        // Runs on the main thread while the window exists.
        return [this, loaded] {
            m_loadingCatalogue = false;
            m_categoryService = std::make_unique<KTTemplateSelectorCategoryDataServiceImpl>(std::move(loaded->all),
                                                                                            std::move(loaded->exclusions));
            m_csvDownloadState = 2;
            m_indicator->hide();
            setupDisplay(m_categoryType);
            if (isVisible())
                setupFilterControl();
            if (loaded->tooLong || m_catalogueTooLong->exchange(false))
                showCatalogueTooLong();
        };
    });
}

void KTTemplateSelectorWindowController::showCatalogueTooLong()
{
    auto alert = KTAlert::createAlertWithErrorMessageStyle(
        formatted("KTTemplateSelectorCatalogueTooLong",
                  QString::number(KTThumbnailCollectionCommonUtil::catalogueRowLimit())),
        KTAlertStyleWarning);
    QMessageBox *box = alert.release();
    box->setParent(this, box->windowFlags() | Qt::Sheet);
    box->setObjectName(QStringLiteral("CatalogueTooLong"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void KTTemplateSelectorWindowController::setCategoryType(const QString &category)
{
    m_categoryType = category;
    if (m_csvDownloadState == 2)
        setupDisplay(category);
}

void KTTemplateSelectorWindowController::setupDisplay(const QString &category)
{
    if (!m_categoryService)
        return;
    m_categoryModel = m_categoryService->categoryModelWithCategoryName(category);
    m_completeList.clear();
    auto &model = m_dataListManager.dataListModel();
    model.selectedCategoryList = m_categoryModel.categoryTemplates;
    model.displayList = model.selectedCategoryList;
    setupIndexPathDictionary(model.displayList);
    if (m_thumbnailDownloader)
        m_thumbnailDownloader->abort();
    QVector<std::shared_ptr<KTThumbnailRequest>> requests;
    for (const auto &item : m_categoryModel.downloadList)
        requests.append(item);
    m_thumbnailDownloader = std::make_unique<KTCollectionViewThumbnailDownloader>(requests);
    m_thumbnailDownloader->setDelegate(this, this);
    m_thumbnailDownloader->start();
    m_thumbnailFailures.clear();
    showCatalogueState();
    m_keywordListViewController->setKeywordList(m_categoryModel.filterKeywordList);
    setupPhotoFilterNumberMenu();
    m_updatingSubCategories = true;
    m_subCategoryTableView->clear();
    m_subCategoryTableView->addItem(FavoritesRow);
    m_subCategoryTableView->item(0)->setIcon(QIcon(KTThumbnailCollectionCommonUtil::favoriteImagePath()));
    m_subCategoryTableView->addItems(m_categoryModel.subCategoryList);
    m_updatingSubCategories = false;
    m_templateSelecterDataSource->setSections(model.displayList);
    selectedSecondRowFromTableView(m_subCategoryTableView);
}

// ---- Modal run

int KTTemplateSelectorWindowController::runModal()
{
    m_labelFilePath.clear();
    m_searchTextField->clear();
    m_runModalResultCode = ResultClosed;
    // Offered only when the launch found a newer release.
    m_updateButton->setVisible(vp::UserDefaults::standard().boolForKey(QStringLiteral("NewVersionRelease")));
    if (!m_windowLoaded) {
        m_windowLoaded = true;
        startCatalogueFetch();
    }
    setupFilterControl();
    m_subCategoryTableView->setFocus();
    m_chosenPath.clear();
    const bool fromDesignView = m_isOpenFromDesignView;
    exec();
    m_isFirstDisplayTemplateSelector = false;
    m_isOpenFromDesignView = false;
    if (m_delegate && !fromDesignView) {
        if (m_runModalResultCode == ResultDesign)
            m_delegate->readDesignDocument(m_chosenPath, m_categoryType == QStringLiteral("ラベル"));
        else if (m_runModalResultCode == ResultWhitePaper)
            m_delegate->openWhitePaper(isLabelKind(m_categoryType));
    }
    return m_runModalResultCode;
}

void KTTemplateSelectorWindowController::finishModal(int code)
{
    m_runModalResultCode = code;
    m_isOpenFromDesignView = false;
    done(code);
}

void KTTemplateSelectorWindowController::closeEvent(QCloseEvent *event)
{
    m_isOpenFromDesignView = false;
    QDialog::closeEvent(event);
}

void KTTemplateSelectorWindowController::reject()
{
    m_isOpenFromDesignView = false;
    QDialog::reject();
}

void KTTemplateSelectorWindowController::closeButtonAction()
{
    reject();
}

void KTTemplateSelectorWindowController::report(const QString &function, const QString &option1)
{
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(function, kClickActionID, option1, QString());
}

// ---- Select and blank

std::shared_ptr<KTTemplateData> KTTemplateSelectorWindowController::selectedItem() const
{
    const QModelIndexList rows = m_collectionView->selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return nullptr;
    return m_templateSelecterDataSource->itemForRow(rows.first().row());
}

void KTTemplateSelectorWindowController::selectButtonAction()
{
    const auto item = selectedItem();
    if (!item)
        return;
    if (KTCommonConfig::sharedKTCommonConfig()->isNormalEdition())
        report(kTemplateSelectorFunctionNo, item->displayName());
    QString path = item->contensPath();
    if (!downloadItem(item)) {
        if (m_isCencel) {
            m_isCencel = false;
            return;
        }
        path = item->oldContentsVersionPath();
        if (path.isEmpty()) {
            const bool offline = KTThumbnailCollectionCommonUtil::contentsServerBase().isEmpty();
            std::unique_ptr<QMessageBox> alert = offline ? KTAlert::offLineAlert() : KTAlert::downloadErrorAlert();
            alert->setParent(this, alert->windowFlags() | Qt::Sheet);
            alert->setObjectName(QStringLiteral("TemplateDownloadFailure"));
            alert->setWindowModality(Qt::WindowModal);
            alert->exec();
            return;
        }
    }
    if (m_isOpenFromDesignView) {
        m_labelFilePath = path;
        finishModal(ResultDesign);
        return;
    }
    // The delegate opens the design once the selector has closed.
    m_chosenPath = path;
    finishModal(ResultDesign);
}

bool KTTemplateSelectorWindowController::downloadItem(const std::shared_ptr<KTTemplateData> &item)
{
    m_downloadWindowController->setUp(item->contentsUrl(), item->contensPath(), item->displayName());
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        QString(), item->contensPath(), item->applicationContentsPath(), true);
    if (!found.isEmpty()) {
        m_sheetCode = 0;
        m_downloadWindowController->alreadyDownloadProc();
        return true;
    }
    if (!m_downloadWindowController->prepareForDownloading())
        return false;
    m_sheetCode = 0;
    m_isCencel = false;
    m_downloadWindowController->startDownload();
    m_downloadWindowController->exec();
    if (m_sheetCode == 1)
        item->copyThumbnailToLocal();
    return m_sheetCode == 1;
}

void KTTemplateSelectorWindowController::completeDownloadProc(int code, bool isCancel)
{
    m_sheetCode = code;
    m_isCencel = isCancel;
    if (m_downloadWindowController->isVisible())
        m_downloadWindowController->done(code);
}

void KTTemplateSelectorWindowController::openWhitePaperAction()
{
    if (KTCommonConfig::sharedKTCommonConfig()->isNormalEdition())
        report(kTemplateSelectorFunctionNo, kTemplateSelectorWhitePaperOption1);
    finishModal(ResultWhitePaper);
}

// ---- Filters and search

void KTTemplateSelectorWindowController::setupFilterControl()
{
    resetFilter();
    m_searchTextField->setEnabled(true);
    const bool filters = m_categoryType == QStringLiteral("年賀状裏面") || m_categoryType == QStringLiteral("挨拶状");
    m_keywordListButton->setVisible(filters);
    m_photoTemplateFilterPopUpButton->setVisible(filters);
    didUpdateFilter();
}

void KTTemplateSelectorWindowController::resetFilter()
{
    m_dataListManager.filterManager().clearFilter();
    m_searchTextField->clear();
    m_keywordListViewController->clearSelected();
    updateKeywordListButtonTitle();
    m_photoTemplateFilterPopUpButton->setText(
        formatted("KTPhotoTemplateFilterTitle", text("KTPhotoTemplateFilterTitlePhotoNone")));
}

void KTTemplateSelectorWindowController::didUpdateFilter()
{
    updateTemplateNotFavorite();
    updateSubCategory();
    showTemplateList(true);
    if (!m_dataListManager.dataListModel().displayList.isEmpty()) {
        m_updatingSubCategories = true;
        m_subCategoryTableView->setCurrentRow(1);
        m_beforeSelectedRow = 1;
        m_updatingSubCategories = false;
        selectFirstItem();
    } else {
        m_subCategoryTableView->clearSelection();
        m_subCategoryTableView->setCurrentRow(-1);
        m_beforeSelectedRow = -1;
    }
    m_collectionView->scrollToTop();
    updateSelectButton();
}

void KTTemplateSelectorWindowController::updateTemplateNotFavorite()
{
    m_dataListManager.updateDisplayList(false);
    const auto &display = m_dataListManager.dataListModel().displayList;
    setupIndexPathDictionary(display);
    m_templateSelecterDataSource->setSections(display);
}

void KTTemplateSelectorWindowController::updateSubCategory()
{
    const auto &model = m_dataListManager.dataListModel();
    const KTTemplateSections &from = model.displayList.isEmpty() ? model.selectedCategoryList : model.displayList;
    QStringList rows{FavoritesRow};
    for (const auto &section : from)
        if (!section.isEmpty() && !rows.contains(section.first()->subCategory()))
            rows.append(section.first()->subCategory());
    m_updatingSubCategories = true;
    m_subCategoryTableView->clear();
    m_subCategoryTableView->addItems(rows);
    m_subCategoryTableView->item(0)->setIcon(QIcon(KTThumbnailCollectionCommonUtil::favoriteImagePath()));
    m_updatingSubCategories = false;
}

void KTTemplateSelectorWindowController::textFieldDidChange(const QString &value)
{
    m_dataListManager.filterManager().setSearchString(value);
    didUpdateFilter();
    setCompleteListFromSearchString(value);
    if (!m_completeList.isEmpty() && !value.isEmpty()) {
        m_completionModel->setStringList(m_completeList);
        m_completer->complete();
    }
}

void KTTemplateSelectorWindowController::setCompleteListFromSearchString(const QString &value)
{
    m_completeList = KTThumbnailCollectionCommonUtil::createCompleteListWithSearchString(
        value, m_categoryModel.completeCandidateList, m_categoryModel.searchKeywordList);
    std::sort(m_completeList.begin(), m_completeList.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

void KTTemplateSelectorWindowController::cancelButtonAction()
{
    m_searchTextField->clear();
    m_dataListManager.filterManager().clearSearchString();
    didUpdateFilter();
}

void KTTemplateSelectorWindowController::updateKeywordListButtonTitle()
{
    const QString keyword = m_dataListManager.filterManager().filterModel().keyword;
    m_keywordListButton->setText(
        formatted("KTKeywordButtonTitle", keyword.isEmpty() ? text("KTKeywordButtonTitleKeywordNone") : keyword));
    m_keywordListButton->setIsDisplayHighlighted(!keyword.isEmpty());
    m_keywordListButton->updateGeometry();
}

void KTTemplateSelectorWindowController::keywordListButtonAction()
{
    m_keywordListPopover->adjustSize();
    // Under the button, kept on the screen that holds the window.
    m_keywordListPopover->move(m_keywordListButton->mapToGlobal(QPoint(0, m_keywordListButton->height())));
    m_keywordListPopover->show();
    vp::placeOnScreen(m_keywordListPopover);
}

void KTTemplateSelectorWindowController::keywordListView_didChangedKeyword(KTKeywordListViewController *list,
                                                                           const QString &keyword)
{
    if (list != m_keywordListViewController)
        return;
    report(kTemplateKeywordFunctionNo, keyword);
    m_dataListManager.filterManager().setFilterKeyword(keyword);
    didUpdateFilter();
    updateKeywordListButtonTitle();
}

void KTTemplateSelectorWindowController::setupPhotoFilterNumberMenu()
{
    m_photoFilterSubMenu->clear();
    QAction *any = m_photoFilterSubMenu->addAction(text("KTPhotoTemplateFilterAllTitle"));
    connect(any, &QAction::triggered, this, [this, any] { photoTemplateFilterChosen(2, 0, any->text()); });
    m_photoFilterSubMenu->addSeparator();
    for (const QString &value : KTPhotoFilterCounts(m_categoryModel.categoryTemplates)) {
        QAction *a = m_photoFilterSubMenu->addAction(value + QStringLiteral("枚"));
        const int count = value.toInt();
        connect(a, &QAction::triggered, this, [this, a, count] { photoTemplateFilterChosen(1, count, a->text()); });
    }
}

void KTTemplateSelectorWindowController::photoTemplateFilterChosen(int kind, int numberPhotos, const QString &title)
{
    if (m_windowLoaded)
        report(kind == 0 ? kTemplatePhotoAllFunctionNo : kind == 3 ? kTemplateNoPhotoFunctionNo : kTemplateHasPhotoFunctionNo);
    m_photoTemplateFilterPopUpButton->setText(
        formatted("KTPhotoTemplateFilterTitle", title.isEmpty() ? text("KTPhotoTemplateFilterTitlePhotoNone") : title));
    m_dataListManager.filterManager().setPhotoFilter(kind);
    m_dataListManager.filterManager().setNumberPhotos(numberPhotos);
    if (m_windowLoaded)
        didUpdateFilter();
}

// ---- The subcategory table and the list

void KTTemplateSelectorWindowController::showTemplateList(bool shown)
{
    m_listStack->setCurrentWidget(shown ? static_cast<QWidget *>(m_collectionView) : m_nonFavoriteImage);
}

void KTTemplateSelectorWindowController::selectFirstItem()
{
    const int row = m_templateSelecterDataSource->rowForIndexPath(KTIndexPath{0, 0});
    if (row >= 0)
        m_collectionView->setCurrentIndex(m_templateSelecterDataSource->index(row));
}

void KTTemplateSelectorWindowController::updateSelectButton()
{
    m_selectButton->setEnabled(selectedItem() != nullptr);
}

void KTTemplateSelectorWindowController::didSelectSubCategory()
{
    if (m_updatingSubCategories)
        return;
    const int row = m_subCategoryTableView->currentRow();
    const int previous = m_beforeSelectedRow;
    if (row == previous && m_searchTextField->text().isEmpty())
        return;
    m_beforeSelectedRow = row;
    showTemplateList(true);
    if (row < 0)
        return;
    m_searchTextField->setEnabled(true);
    auto &model = m_dataListManager.dataListModel();
    if (row == 0) {
        m_dataListManager.updateDisplayList(true);
        m_searchTextField->setEnabled(false);
        setupIndexPathDictionary(model.displayList);
        m_templateSelecterDataSource->setSections(model.displayList);
        m_collectionView->scrollToTop();
        if (model.displayList.isEmpty())
            showTemplateList(false);
        else
            selectFirstItem();
        updateSelectButton();
        return;
    }
    if (previous <= 0) {
        m_dataListManager.updateDisplayList(false);
        setupIndexPathDictionary(model.displayList);
        m_templateSelecterDataSource->setSections(model.displayList);
    }
    const int item = m_templateSelecterDataSource->rowForIndexPath(KTIndexPath{row - 1, 0});
    // Selecting the section's first cell scrolls it into view; that scroll
    // is the program's own and must not choose a section in the sidebar.
    m_scrollingToSection = true;
    if (item >= 0)
        m_collectionView->setCurrentIndex(m_templateSelecterDataSource->index(item));
    m_scrollingToSection = false;
    scrollSelectedSection();
    updateSelectButton();
}

void KTTemplateSelectorWindowController::scrollSelectedSection()
{
    const int row = m_subCategoryTableView->currentRow();
    const int section = std::max(0, row - 1);
    const int item = m_templateSelecterDataSource->rowForIndexPath(KTIndexPath{section, 0});
    if (item < 0)
        return;
    m_scrollingToSection = true;
    // The header row sits just before the section's first item.
    m_collectionView->scrollTo(m_templateSelecterDataSource->index(item - 1), QAbstractItemView::PositionAtTop);
    m_scrollingToSection = false;
}

void KTTemplateSelectorWindowController::boundsDidChange()
{
    if (m_scrollingToSection || m_updatingSubCategories)
        return;
    const int current = m_subCategoryTableView->currentRow();
    if (current <= 0)
        return;
    const auto &display = m_dataListManager.dataListModel().displayList;
    if (display.isEmpty())
        return;
    int section = int(display.size()) - 1;
    QScrollBar *bar = m_collectionView->verticalScrollBar();
    if (bar->value() < bar->maximum()) {
        const QModelIndex top = m_collectionView->indexAt(QPoint(m_collectionView->spacing() + 2, m_collectionView->spacing() + 2));
        const QModelIndex at = top.isValid() ? top : m_collectionView->indexAt(QPoint(20, 20));
        if (!at.isValid())
            return;
        section = m_templateSelecterDataSource->indexPathForRow(at.row()).section;
    }
    if (section + 1 != current) {
        m_updatingSubCategories = true;
        m_subCategoryTableView->setCurrentRow(section + 1);
        m_beforeSelectedRow = section + 1;
        m_updatingSubCategories = false;
    }
}

void KTTemplateSelectorWindowController::sizeSliderAction(int value)
{
    if (value == int(m_resizeValue))
        return;
    m_resizeValue = value;
    applyItemSize();
}

void KTTemplateSelectorWindowController::applyItemSize()
{
    const QSize size = collectionViewItemSize(m_collectionView, float(m_resizeValue));
    m_cellDelegate->setItemSide(size.width());
    const QModelIndex current = m_collectionView->currentIndex();
    m_collectionView->doItemsLayout();
    if (current.isValid())
        m_collectionView->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

// ---- Thumbnails

quint64 KTTemplateSelectorWindowController::displayImagePathForState(const std::shared_ptr<KTTemplateData> &item)
{
    if (!m_thumbnailDownloader)
        return KTThumbnailDownloadStateUnknown;
    const quint64 state = m_thumbnailDownloader->downloadStateFromRequest(item.get());
    if (state == KTThumbnailDownloadStateDownloaded)
        return state;
    if (state == KTThumbnailDownloadStateFailed) {
        // Asked again once its wait is over, not on every redraw.
        if (!m_thumbnailFailures.isWaiting(item.get()))
            m_thumbnailDownloader->changeDownloadStateNone(item.get());
        return state;
    }
    if (state == KTThumbnailDownloadStateNone)
        m_thumbnailDownloader->addRequestHighPriority(item.get());
    return state;
}

QString KTTemplateSelectorWindowController::displayImagePathForItem(const std::shared_ptr<KTTemplateData> &item,
                                                                    bool *showsFavorite)
{
    *showsFavorite = false;
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        item->thumbnailPath(), item->localThumbnailPath(), item->applicationThumbnailPath(), false);
    if (!found.isEmpty()) {
        *showsFavorite = true;
        return found;
    }
    switch (displayImagePathForState(item)) {
    case KTThumbnailDownloadStateNone:
    case KTThumbnailDownloadStateRequested:
        return KTThumbnailCollectionCommonUtil::thumbnailLodingImagePath();
    case KTThumbnailDownloadStateDownloaded:
        *showsFavorite = true;
        return item->thumbnailPath();
    case KTThumbnailDownloadStateFailed: {
        const QString old = item->oldThumbnailVersionLocalPath();
        if (!old.isEmpty()) {
            *showsFavorite = true;
            return old;
        }
        return KTThumbnailCollectionCommonUtil::contentsServerBase().isEmpty()
            ? KTThumbnailCollectionCommonUtil::thumbnailOfflineImagePath()
            : KTThumbnailCollectionCommonUtil::thumbnailDonwloadFaileImagePath();
    }
    default:
        *showsFavorite = true;
        return {};
    }
}

void KTTemplateSelectorWindowController::didFinishDownload(KTThumbnailRequest *request)
{
    if (m_thumbnailDownloader
        && m_thumbnailDownloader->downloadStateFromRequest(request) == KTThumbnailDownloadStateFailed)
        m_thumbnailFailures.noteFailure(request, retryDelayMsecs.load());
    else
        m_thumbnailFailures.noteSuccess(request);
    // Only a cell the list shows now is drawn anew; the selection stays.
    const int row = m_templateSelecterDataSource->rowForIndexPath(indexPathOf(request));
    if (row >= 0)
        retentionSelectionAndReloadItem(m_collectionView, m_templateSelecterDataSource->index(row));
}
