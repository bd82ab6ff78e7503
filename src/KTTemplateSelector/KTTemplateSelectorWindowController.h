// The template selector: the one modal window a new design starts from. It
// shows the templates of one category of the content server's catalogue in
// subcategory sections, filtered by search text, keyword and photo count,
// with the favourites row first; the chosen template is fetched when it is
// not on disk (behind the download sheet) and handed to the delegate, or a
// blank design is asked for.
#pragma once

#include "KTBackgroundDownloader/KTCollectionViewThumbnailDownloader.h"
#include "KTBackgroundDownloader/KTDownloader.h"
#include "KTDesignDownloadWindowController.h"
#include "KTTemplateSelectorDataSource.h"
#include "KTTemplateSelectorFilter.h"
#include "KTThumbnailCollection/KTCollectionViewWindowController.h"
#include "KTThumbnailCollection/KTKeywordListViewController.h"
#include "KTThumbnailCollection/KTThumbnailRetryBackoff.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QDateTime>

#include <vector>

class KTCollectionView;
class KTKeywordListButton;
class KTThumbnailCollectionViewItem;
class QCompleter;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QStringListModel;
class QToolButton;

inline constexpr double kTemplateSelectorConstrainMinCoordinate = 100.0;
inline constexpr double kTemplateSelectorConstrainMaxCoordinate = 300.0;
inline const QString KTPhotoTemplateFilterAllIdentifier = QStringLiteral("KTPhotoTemplateFilterAllIdentifier");
inline const QString KTPhotoTemplateFilterHasPhotoIdentifier = QStringLiteral("KTPhotoTemplateFilterHasPhotoIdentifier");
inline const QString KTPhotoTemplateFilterNoneIdentifier = QStringLiteral("KTPhotoTemplateFilterNoneIdentifier");

class KTTemplateSelectorWindowDelegate {
public:
    virtual ~KTTemplateSelectorWindowDelegate() = default;
    // Opens a new untitled design made from the file (the selector has closed).
    virtual void readDesignDocument(const QString &path, bool isDeployAddressItemOnLabel) = 0;
    virtual void openWhitePaper(bool labelLike) = 0;
};

class KTTemplateSelectorWindowController : public KTCollectionViewWindowController,
                                           public KTDownloaderDelegate,
                                           public KTCollectionViewDownloaderDelegate,
                                           public KTDesignDownloadDelegate,
                                           public KTKeywordListViewControllerDelegate {
    Q_OBJECT
public:
    enum RunModalResult { ResultClosed = 129, ResultDesign = 1, ResultWhitePaper = 2 };

    static KTTemplateSelectorWindowController *sharedKTTemplateSelecterWindowController();
    // Releases the shared selector (at quit, and between tests).
    static void releaseShared();

    void setCategoryType(const QString &category);
    QString categoryType() const { return m_categoryType; }
    void setIsOpenFromDesignView(bool flag) { m_isOpenFromDesignView = flag; }
    QString labelFilePath() const { return m_labelFilePath; }
    void setDelegate(KTTemplateSelectorWindowDelegate *delegate) { m_delegate = delegate; }
    KTTemplateSelectorWindowDelegate *delegate() const { return m_delegate; }
    int runModal();

    // Actions of the window.
    void selectButtonAction();
    void closeButtonAction();
    void openWhitePaperAction();
    void cancelButtonAction();
    void sizeSliderAction(int value);
    // The keyword list button shows the keyword list under itself.
    void keywordListButtonAction();
    void keywordListView_didChangedKeyword(KTKeywordListViewController *list, const QString &keyword) override;
    // kind: 0 all, 1 count, 2 any photo, 3 no photo.
    void photoTemplateFilterChosen(int kind, int numberPhotos, const QString &title);
    void didSelectSubCategory();

    // Catalogue loading: 0 nothing fetched, 1 catalogue fetched, 2 loaded.
    int csvDownloadState() const { return m_csvDownloadState; }
    const KTTemplateSections &displayList() { return m_dataListManager.dataListModel().displayList; }
    const KTTemplateSelectorCategoryModel &categoryModel() const { return m_categoryModel; }
    QStringList completionList() const { return m_completeList; }
    QString displayImagePathForItem(const std::shared_ptr<KTTemplateData> &item, bool *showsFavorite);
    // The wait before a failed thumbnail is asked for again, doubled on
    // every further failure (a setting over the injectable clock).
    static void setThumbnailRetryDelay(qint64 msecs);

    void didFinishDownloadProc(bool ok) override;
    void didFinishDownload(KTThumbnailRequest *request) override;
    void completeDownloadProc(int code, bool isCancel) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    KTTemplateSelectorWindowController();
    ~KTTemplateSelectorWindowController() override;
    void buildWindow();
    void startCatalogueFetch();
    void setUpCategoryDataService();
    // Says that a catalogue was refused for holding too many rows.
    void showCatalogueTooLong();
    void setupDisplay(const QString &category);
    void setupFilterControl();
    void resetFilter();
    void didUpdateFilter();
    void updateTemplateNotFavorite();
    void updateSubCategory();
    void updateKeywordListButtonTitle();
    void setupPhotoFilterNumberMenu();
    void setCompleteListFromSearchString(const QString &text);
    void textFieldDidChange(const QString &text);
    bool downloadItem(const std::shared_ptr<KTTemplateData> &item);
    std::shared_ptr<KTTemplateData> selectedItem() const;
    void selectFirstItem();
    void updateSelectButton();
    void scrollSelectedSection();
    void boundsDidChange();
    void applyItemSize();
    void showTemplateList(bool shown);
    void report(const QString &function, const QString &option1 = QString());
    quint64 displayImagePathForState(const std::shared_ptr<KTTemplateData> &item);
    void finishModal(int code);
    // Says why a category is empty or stale when the server was not reached.
    void showCatalogueState();

    KTTemplateSelectorWindowDelegate *m_delegate = nullptr;
    QString m_categoryType;
    bool m_isOpenFromDesignView = false;
    QString m_labelFilePath;
    QString m_chosenPath;
    int m_runModalResultCode = ResultClosed;
    bool m_isCencel = false;
    bool m_isFirstDisplayTemplateSelector = true;
    bool m_windowLoaded = false;
    int m_csvDownloadState = 0;
    // Whether the catalogue shown came from the content server this time.
    bool m_catalogueFromServer = false;
    bool m_loadingCatalogue = false;
    // Set by the catalogue check on the network thread when a downloaded
    // catalogue held more rows than the limit.
    std::shared_ptr<std::atomic<bool>> m_catalogueTooLong = std::make_shared<std::atomic<bool>>(false);
    int m_sheetCode = 0;
    bool m_scrollingToSection = false;
    bool m_updatingSubCategories = false;
    int m_beforeSelectedRow = -1;
    double m_resizeValue = 160;

    std::shared_ptr<KTDownloader> m_csvDownloader;
    std::shared_ptr<KTDownloader> m_keywordExclusionListDownloader;
    std::unique_ptr<KTTemplateSelectorTemlpateCSVServiceImpl> m_templateCSVService;
    std::unique_ptr<KTTemplateSelectorKeywordExclusionListCSVServiceImpl> m_keywordExclusionCSVService;
    std::unique_ptr<KTTemplateSelectorCategoryDataServiceImpl> m_categoryService;
    KTTemplateSelectorCategoryModel m_categoryModel;
    KTTemplateSelectorDataListManager m_dataListManager;
    std::unique_ptr<KTCollectionViewThumbnailDownloader> m_thumbnailDownloader;
    KTThumbnailRetryBackoff m_thumbnailFailures;
    QStringList m_completeList;

    KTTemplateSelectorDataSource *m_templateSelecterDataSource;
    KTCollectionView *m_collectionView;
    KTThumbnailCollectionViewItem *m_cellDelegate;
    QListWidget *m_subCategoryTableView;
    QStackedWidget *m_listStack;
    QLabel *m_nonFavoriteImage;
    QLabel *m_statusLabel;
    QLineEdit *m_searchTextField;
    QCompleter *m_completer;
    QStringListModel *m_completionModel;
    KTKeywordListButton *m_keywordListButton;
    QWidget *m_keywordListPopover;
    KTKeywordListViewController *m_keywordListViewController;
    QToolButton *m_photoTemplateFilterPopUpButton;
    QMenu *m_photoFilterMenu;
    QMenu *m_photoFilterSubMenu;
    QSlider *m_sizeSlider;
    QProgressBar *m_indicator;
    QPushButton *m_selectButton;
    QPushButton *m_whitePaperButton;
    QPushButton *m_closeButton;
    QPushButton *m_updateButton;
    KTDesignDownloadWindowController *m_downloadWindowController;
    std::vector<vp::ScopedObserver> m_observers;
};
