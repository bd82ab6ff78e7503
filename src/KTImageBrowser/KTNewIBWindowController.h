// The clip-art browser: one floating window per process with the category
// tree on the left and the thumbnail grid on the right, a size slider (and
// pinch zoom), a search field with completion. It fetches the catalogue
// "image.csv" from the content server when first shown (falling back to the
// copy of an earlier run, then to the application's own), fetches
// thumbnails on demand, and hands an item to the design window by double
// click or Return (the delegate), by drag and by Copy (the clip-art
// pasteboard type).
//
// The design window's look-ups by catalogue id work whether or not the
// window was ever shown: the catalogue on disk is read when first needed.
// Offline (no content server set) the window shows what is on disk and
// says so.
#pragma once

#include "KTBackgroundDownloader/KTCollectionViewThumbnailDownloader.h"
#include "KTBackgroundDownloader/KTDownloader.h"
#include "KTImageBrowserCatalogue.h"
#include "KTThumbnailCollection/KTCollectionViewWindowController.h"
#include "KTThumbnailCollection/KTThumbnailRetryBackoff.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Commands.h"

#include <QPointer>

#include <vector>

class KTCategoryTreeDataSource;
class KTCollectionView;
class KTCollectionViewZoom;
class KTIBCategoryOutlineView;
class KTImageBrowserCollectionViewDataSource;
class KTThumbnailCollectionViewItem;
class QCompleter;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSlider;
class QStackedWidget;
class QStringListModel;

inline constexpr double kImageBrowserConstrainMinCoordinate = 100.0;
inline constexpr double kImageBrowserConstrainMaxCoordinate = 300.0;

class KTNewIBWindowControllerDelegate {
public:
    virtual ~KTNewIBWindowControllerDelegate() = default;
    // An item was chosen by double click or Return.
    virtual void doubleClickImage(const QString &uniqueId) = 0;
};

class KTNewIBWindowController : public KTCollectionViewWindowController,
                                public KTDownloaderDelegate,
                                public KTCollectionViewDownloaderDelegate,
                                public vp::CommandTarget {
    Q_OBJECT
public:
    static KTNewIBWindowController *sharedKTNewIBWindowController();
    // Releases the shared browser (at quit, and between tests).
    static void releaseShared();

    // Closes the window when it is visible, else shows it (the first
    // showing fetches the catalogue).
    void toggleImageBrowser();
    // The delegate gets double clicks while guard exists (not owned).
    void setDelegate(KTNewIBWindowControllerDelegate *delegate, QObject *guard);
    KTNewIBWindowControllerDelegate *delegate() const { return m_guard ? m_delegate : nullptr; }

    // ---- Look-ups by catalogue id (main thread).
    std::shared_ptr<KTTemplateData> templateDataFromUniqueId(const QString &uniqueId);
    // Where the item's file goes when downloaded, or "".
    QString localContentPathFromUniqueId(const QString &uniqueId);
    // The item's file on disk (the application's copy copied into place when
    // that is all there is), else "". Nothing is decoded here: the fetch
    // that hands a file over checks on a worker thread that it holds a
    // readable picture.
    QString contentsPathFromUniqueId(const QString &uniqueId);
    QUrl contentsDownloadUrlFromUniqueId(const QString &uniqueId);
    // The newest older version of the item's file on disk, else "".
    QString contentsOldVersionPathFromUniqueId(const QString &uniqueId);

    // ---- Actions.
    void doubleClickAction();
    void returnkeyDownAction() { doubleClickAction(); }
    void copy();
    // ---- Search and completion.
    void controlTextDidChange(const QString &text);
    void filteringForSearchString(const QString &text);
    void setupCompleteList(const QString &text);
    void cancelButtonAction();
    void restoreCategorySelection();
    QStringList completeList() const { return m_completeList; }
    bool completePosting() const { return m_completePosting; }

    // ---- State, for the window's own views and tests.
    bool isCatalogueLoaded() const { return m_catalogueLoaded; }
    // The catalogue came in from the server on this run.
    bool isCatalogueFromServer() const { return m_fromServer; }
    const KTImageBrowserCatalogue &catalogue() const { return m_catalogue; }
    const QVector<KTTemplateDataList> &displayList() const;
    std::shared_ptr<KTTemplateData> selectedItem() const;
    // The picture a cell shows; isThumbnail when it is the item's own.
    QString displayImagePathForItem(const std::shared_ptr<KTTemplateData> &item, bool *isThumbnail);
    // Whether the item's thumbnail is on disk as a readable picture.
    static bool hasThumbnail(const KTTemplateData &item);
    KTIBCategoryOutlineView *categoryOutlineView() const { return m_categoryOutlineView; }
    KTCollectionView *collectionView() const { return m_collectionView; }
    KTCollectionViewZoom *zoom() const { return m_zoom; }
    QLineEdit *imageSearchField() const { return m_imageSearchField; }
    QSlider *resizeSlider() const { return m_resizeSlider; }
    QLabel *noFavoriteImageView() const { return m_noFavoriteImageView; }
    QLabel *statusLabel() const { return m_statusLabel; }
    // The wait before a failed thumbnail is asked for again, doubled on
    // every further failure (a setting over the injectable clock).
    static void setThumbnailRetryDelay(qint64 msecs);

    void didFinishDownloadProc(bool ok) override;
    void didFinishDownload(KTThumbnailRequest *request) override;
    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;

private:
    KTNewIBWindowController();
    ~KTNewIBWindowController() override;
    void buildWindow();
    void startCatalogueFetch();
    // The catalogue on disk, read once when a look-up comes before the window.
    void loadCatalogueIfNeeded();
    void setupDataSourceFromCsv(KTImageBrowserCatalogue catalogue);
    void createThumbnailDownloader();
    // Notes a thumbnail's outcome (a failure waits before it is asked for
    // again) and redraws its cell.
    void finishThumbnail(KTThumbnailRequest *request, bool failed);
    void showCatalogueState();
    void categoryTreeDidChangeSelection();
    void showItems(const KTTemplateDataList &items);
    void collectionViewFirstItemSelection();
    void selectTreeIndex(const QModelIndex &index);
    void applyItemSize(int side);
    quint64 displayImagePathForState(const std::shared_ptr<KTTemplateData> &item);
    void report(const QString &function, const QString &option1);

    KTNewIBWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_guard;
    bool m_windowShown = false;
    bool m_catalogueLoaded = false;
    bool m_fromServer = false;
    bool m_fetching = false;
    bool m_selectingCategory = false;
    bool m_completePosting = false;
    KTImageBrowserCatalogue m_catalogue;
    std::shared_ptr<KTDownloader> m_csvDownloader;
    std::unique_ptr<KTCollectionViewThumbnailDownloader> m_collectionViewThumbnailDownloader;
    // Counts the thumbnail downloaders made, so that a check that ends after
    // the catalogue changed is dropped.
    quint64 m_thumbnailGeneration = 0;
    KTThumbnailRetryBackoff m_thumbnailFailures;
    // The tree node selected last (one of the two is set).
    std::shared_ptr<KTTreeCategoryData> m_beforeSelectedCategory;
    std::shared_ptr<KTTreeSubCategoryData> m_beforeSelectedSubCategory;
    QStringList m_completeList;

    KTCategoryTreeDataSource *m_treeDataSource = nullptr;
    KTImageBrowserCollectionViewDataSource *m_collectionViewDataSource = nullptr;
    KTIBCategoryOutlineView *m_categoryOutlineView = nullptr;
    KTCollectionView *m_collectionView = nullptr;
    KTThumbnailCollectionViewItem *m_cellDelegate = nullptr;
    KTCollectionViewZoom *m_zoom = nullptr;
    QStackedWidget *m_gridStack = nullptr;
    QLabel *m_noFavoriteImageView = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLineEdit *m_imageSearchField = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_completionModel = nullptr;
    QSlider *m_resizeSlider = nullptr;
    QProgressBar *m_progressIndicator = nullptr;
    std::vector<vp::ScopedObserver> m_observers;
};
