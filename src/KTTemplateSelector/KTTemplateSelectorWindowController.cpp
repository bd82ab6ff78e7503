// The template selector window: its parts put together, the category shown,
// the modal run and its end, and the select and blank-design buttons.
#include "KTTemplateSelectorWindowController.h"

#include "KTCommon/KTAlert.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTTemplateSelectorCatalogueLoader.h"
#include "KTTemplateSelectorDownloadSheet.h"
#include "KTTemplateSelectorFilterBar.h"
#include "KTTemplateSelectorReport.h"
#include "KTTemplateSelectorSectionList.h"
#include "KTTemplateSelectorStrings.h"
#include "KTTemplateSelectorThumbnails.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

using KTTemplateSelectorStrings::text;

namespace {

// Runs the selector as one shared modal dialog and joins its parts: catalogue loader, filter bar,
// section list, thumbnails and download sheet. The parts do not know each other; they call back
// through lambdas that this window routes to the right one. The first runModal starts the
// catalogue fetch, and catalogueDidLoad then fills the window for the category last set. The
// buttons store a result and a path and end the dialog, and only after exec has returned does
// runModal pass the choice to the delegate.
KTTemplateSelectorWindowController *sharedSelector = nullptr;
// Guards the creation and deletion of the shared window. It is not recursive, so neither the
// constructor nor the destructor may call back into the two functions that lock it.
QMutex sharedMutex;

// Compares whole names, so a category that merely contains one of these words does not match.
bool isLabelKind(const QString &category)
{
    return category == QStringLiteral("ラベル") || category == QStringLiteral("名刺")
        || category == QStringLiteral("CD:DVDラベル");
}

} // namespace

// Creates the window on first use and also after releaseShared has dropped it.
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
    // Set to null so that the next request makes a new window instead of returning the deleted
    // one.
    sharedSelector = nullptr;
}

void KTTemplateSelectorWindowController::setThumbnailRetryDelay(qint64 msecs)
{
    KTTemplateSelectorThumbnails::setThumbnailRetryDelay(msecs);
}

KTTemplateSelectorWindowController::KTTemplateSelectorWindowController()
    : KTCollectionViewWindowController(nullptr)
{
    setObjectName(QStringLiteral("KTTemplateSelectorWindow"));
    setWindowTitle(text("KTTemplateSelectorWindowTitle"));
    setModal(true);
    // The loader and the thumbnails are made before buildWindow, because the section list built
    // there draws its cells through m_thumbnails.
    m_catalogue = std::make_unique<KTTemplateSelectorCatalogueLoader>(this, [this] { catalogueDidLoad(); });
    m_thumbnails = std::make_unique<KTTemplateSelectorThumbnails>(this, [this](KTThumbnailRequest *request) {
        // Only a cell the list shows now is drawn anew; the selection stays.
        m_sectionList->reloadItemOfRequest(request);
    });
    buildWindow();
}

// Defaulted here, where the included headers complete the parts' types, as unique_ptr needs in
// order to delete them.
KTTemplateSelectorWindowController::~KTTemplateSelectorWindowController() = default;

int KTTemplateSelectorWindowController::csvDownloadState() const
{
    return m_catalogue->csvDownloadState();
}

QStringList KTTemplateSelectorWindowController::completionList() const
{
    return m_filterBar->completionList();
}

// Order matters: the section list takes the filter bar's search field, and the bottom row takes
// the section list's slider. The filter bar's hook names m_sectionList before it exists, which
// works because the member is read only when the hook runs.
void KTTemplateSelectorWindowController::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    m_filterBar = std::make_unique<KTTemplateSelectorFilterBar>(
        this, m_dataListManager.filterManager(), m_categoryModel,
        KTTemplateSelectorFilterBar::Hooks{[this] { m_sectionList->didUpdateFilter(); }, [this] { return m_windowLoaded; }});
    layout->addLayout(m_filterBar->filterRow());
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->hide();
    layout->addWidget(m_statusLabel);

    m_sectionList = std::make_unique<KTTemplateSelectorSectionList>(
        *this, m_dataListManager, m_filterBar->searchTextField(),
        KTTemplateSelectorSectionList::Hooks{
            [this](const std::shared_ptr<KTTemplateData> &item, bool *showsFavorite) {
                return m_thumbnails->displayImagePathForItem(item, showsFavorite);
            },
            [this] { updateSelectButton(); }});
    layout->addWidget(m_sectionList->splitter(), 1);

    auto *bottom = new QHBoxLayout;
    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("indicator"));
    // An empty range makes the progress bar a busy indicator without a percentage.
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
    bottom->addWidget(m_sectionList->sizeSlider());
    bottom->addWidget(m_indicator);
    bottom->addWidget(m_updateButton);
    bottom->addStretch();
    bottom->addWidget(m_whitePaperButton);
    bottom->addWidget(m_closeButton);
    bottom->addWidget(m_selectButton);
    layout->addLayout(bottom);
    resize(900, 620);

    m_downloadSheet = std::make_unique<KTTemplateSelectorDownloadSheet>(this);

    connect(m_selectButton, &QPushButton::clicked, this, &KTTemplateSelectorWindowController::selectButtonAction);
    connect(m_closeButton, &QPushButton::clicked, this, &KTTemplateSelectorWindowController::closeButtonAction);
    connect(m_whitePaperButton, &QPushButton::clicked, this, &KTTemplateSelectorWindowController::openWhitePaperAction);
    auto &center = vp::NotificationCenter::defaultCenter();
    KTCollectionView *list = m_sectionList->collectionView();
    // A double click on a cell acts like the select button, and so does the Return key when a
    // template is selected. The observers are kept in m_observers.
    m_observers.push_back(center.observe(KTThumbnailCollectionViewItemDoubleClick, list,
                                         [this](const vp::Notification &) { selectButtonAction(); }));
    m_observers.push_back(center.observe(KTCollectionViewReturnKeyNotificationName, list, [this](const vp::Notification &) {
        if (m_sectionList->selectedItem())
            selectButtonAction();
    }));
    m_filterBar->updateKeywordListButtonTitle();
    // Runs only now that the section list exists, since filter changes are passed on to it.
    m_filterBar->photoTemplateFilterChosen(0, 0, QString());
    // Nothing is selected yet, so this turns the select button off.
    updateSelectButton();
}

// ---- Catalogue loading

void KTTemplateSelectorWindowController::showCatalogueState()
{
    // An empty message hides the label. Being offline is checked first, as the server cannot have
    // answered then, and each case has a second text for a category without templates.
    QString message;
    const bool offline = KTThumbnailCollectionCommonUtil::contentsServerBase().isEmpty();
    const bool empty = m_categoryModel.categoryTemplates.isEmpty();
    if (offline)
        message = text(empty ? "KTTemplateSelectorOfflineEmpty" : "KTTemplateSelectorOffline");
    else if (!m_catalogue->catalogueFromServer() && !m_catalogue->serverAnswered())
        message = text(empty ? "KTTemplateSelectorServerUnreachableEmpty" : "KTTemplateSelectorServerUnreachable");
    m_statusLabel->setText(message);
    m_statusLabel->setVisible(!message.isEmpty());
}

// Shows the category that was set while the load was still running.
void KTTemplateSelectorWindowController::catalogueDidLoad()
{
    m_indicator->hide();
    setupDisplay(m_categoryType);
    // A hidden window is left alone, because runModal sets up the filter control itself before it
    // shows the dialog.
    if (isVisible())
        setupFilterControl();
}

// The name is stored in any case; if the catalogue is not ready, catalogueDidLoad picks it up from
// m_categoryType.
void KTTemplateSelectorWindowController::setCategoryType(const QString &category)
{
    m_categoryType = category;
    if (m_catalogue->csvDownloadState() == 2)
        setupDisplay(category);
}

// Puts a category on show without filters. Without a category service, nothing of the current
// display is touched.
void KTTemplateSelectorWindowController::setupDisplay(const QString &category)
{
    const KTTemplateSelectorCategoryDataServiceImpl *service = m_catalogue->categoryService();
    if (!service)
        return;
    m_categoryModel = service->categoryModelWithCategoryName(category);
    auto &model = m_dataListManager.dataListModel();
    model.selectedCategoryList = m_categoryModel.categoryTemplates;
    // Both lists start out equal; filtering later narrows the display list, while the selected
    // category's list remains as the full set.
    model.displayList = model.selectedCategoryList;
    // Must precede the download, because an arriving thumbnail finds its cell through these index
    // paths.
    setupIndexPathDictionary(model.displayList);
    // Copies the shared pointers into a vector of the base type, which is what the downloader
    // takes.
    QVector<std::shared_ptr<KTThumbnailRequest>> requests;
    for (const auto &item : m_categoryModel.downloadList)
        requests.append(item);
    // Started before the section list is filled, so that the cells ask the new downloader for
    // their state and not the previous one.
    m_thumbnails->startDownloading(requests);
    showCatalogueState();
    m_filterBar->categoryDidChange();
    m_sectionList->setupSubCategories(m_categoryModel.subCategoryList);
}

void KTTemplateSelectorWindowController::setupFilterControl()
{
    // These two categories are the ones for which the filter bar is passed true.
    m_filterBar->setupFilterControl(m_categoryType == QStringLiteral("年賀状裏面")
                                    || m_categoryType == QStringLiteral("挨拶状"));
}

// ---- Modal run

int KTTemplateSelectorWindowController::runModal()
{
    m_labelFilePath.clear();
    m_filterBar->searchTextField()->clear();
    // Closing the dialog does not touch this value, so ResultClosed stands unless finishModal
    // replaces it.
    m_runModalResultCode = ResultClosed;
    // Offered only when the launch found a newer release.
    m_updateButton->setVisible(vp::UserDefaults::standard().boolForKey(QStringLiteral("NewVersionRelease")));
    // The fetch is started once in the life of the window; later runs reuse what has been loaded.
    // The filter bar reads the same flag through its hook.
    if (!m_windowLoaded) {
        m_windowLoaded = true;
        m_indicator->show();
        m_catalogue->startCatalogueFetch();
    }
    setupFilterControl();
    m_sectionList->subCategoryTableView()->setFocus();
    m_chosenPath.clear();
    // Copied because reject, closeEvent and finishModal all clear the member before exec returns.
    const bool fromDesignView = m_isOpenFromDesignView;
    exec();
    m_isFirstDisplayTemplateSelector = false;
    m_isOpenFromDesignView = false;
    // When opened from the design view the delegate is not called; the chosen path is left in
    // m_labelFilePath instead.
    if (m_delegate && !fromDesignView) {
        // The flag passed here is true for one category only, while the blank design below accepts
        // the three that isLabelKind knows.
        if (m_runModalResultCode == ResultDesign)
            m_delegate->readDesignDocument(m_chosenPath, m_categoryType == QStringLiteral("ラベル"));
        else if (m_runModalResultCode == ResultWhitePaper)
            m_delegate->openWhitePaper(isLabelKind(m_categoryType));
    }
    return m_runModalResultCode;
}

// Stores the code before done, which ends the exec call in runModal; runModal reads the stored
// code, not the return value of exec.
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

// Also covers the Escape key, which QDialog turns into a reject.
void KTTemplateSelectorWindowController::reject()
{
    m_isOpenFromDesignView = false;
    QDialog::reject();
}

void KTTemplateSelectorWindowController::closeButtonAction()
{
    reject();
}

// ---- Select and blank

void KTTemplateSelectorWindowController::updateSelectButton()
{
    // The list reports selections from its making on, before the button exists.
    if (m_selectButton)
        m_selectButton->setEnabled(m_sectionList->selectedItem() != nullptr);
}

// Gets the design onto the disk, falls back to an older copy if that fails, and ends the dialog
// only when there is a path to hand on.
void KTTemplateSelectorWindowController::selectButtonAction()
{
    const auto item = m_sectionList->selectedItem();
    if (!item)
        return;
    // Reported before the download, so the click counts even if the download is then cancelled or
    // fails.
    if (KTCommonConfig::sharedKTCommonConfig()->isNormalEdition())
        KTTemplateSelectorReport(kTemplateSelectorFunctionNo, item->displayName());
    QString path = item->contensPath();
    if (!m_downloadSheet->downloadItem(item)) {
        // Asked before the fallback: a user who cancelled stays in the selector and is not given
        // an older version.
        if (m_downloadSheet->takeCancelled())
            return;
        path = item->oldContentsVersionPath();
        // With neither a new nor an old copy, the user gets an alert and the selector stays open
        // for another choice.
        if (path.isEmpty()) {
            const bool offline = KTThumbnailCollectionCommonUtil::contentsServerBase().isEmpty();
            std::unique_ptr<QMessageBox> alert = offline ? KTAlert::offLineAlert() : KTAlert::downloadErrorAlert();
            // setParent resets the window flags unless they are passed along; without them the
            // alert would become a plain child widget. The unique_ptr deletes the alert on return,
            // which also takes it off the parent's list of children.
            alert->setParent(this, alert->windowFlags() | Qt::Sheet);
            alert->setObjectName(QStringLiteral("TemplateDownloadFailure"));
            alert->setWindowModality(Qt::WindowModal);
            alert->exec();
            return;
        }
    }
    // finishModal clears this flag, so it has to be read before that call.
    if (m_isOpenFromDesignView) {
        m_labelFilePath = path;
        finishModal(ResultDesign);
        return;
    }
    // The delegate opens the design once the selector has closed.
    m_chosenPath = path;
    finishModal(ResultDesign);
}

// Needs no selection or download; runModal asks the delegate for the blank design once the dialog
// has ended.
void KTTemplateSelectorWindowController::openWhitePaperAction()
{
    if (KTCommonConfig::sharedKTCommonConfig()->isNormalEdition())
        KTTemplateSelectorReport(kTemplateSelectorFunctionNo, kTemplateSelectorWhitePaperOption1);
    finishModal(ResultWhitePaper);
}
