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

#include <memory>
#include <vector>

class KTCollectionView;
class KTCollectionViewZoom;
class KTIBCatalogueLoader;
class KTIBCategoryGrid;
class KTIBCategoryOutlineView;
class KTIBSearch;
class KTIBThumbnails;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSlider;

inline constexpr double kImageBrowserConstrainMinCoordinate = 100.0;
inline constexpr double kImageBrowserConstrainMaxCoordinate = 300.0;

class KTNewIBWindowControllerDelegate {
public:
    virtual ~KTNewIBWindowControllerDelegate() = default;
    // An item was chosen by double click or Return.
    virtual void doubleClickImage(const QString &uniqueId) = 0;
};

// The parts: the catalogue loader, the thumbnails, the category tree with
// the grid, and the search field; Copy is a command of its own target.
class KTNewIBWindowController : public KTCollectionViewWindowController {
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
    void cancelButtonAction();
    QStringList completeList() const;
    bool completePosting() const;

    // ---- State, for the window's own views and tests.
    KTIBCategoryGrid &grid() { return *m_grid; }
    KTIBSearch &search() { return *m_search; }
    bool isCatalogueLoaded() const;
    // The catalogue came in from the server on this run.
    bool isCatalogueFromServer() const;
    const KTImageBrowserCatalogue &catalogue() const;
    const QVector<KTTemplateDataList> &displayList() const;
    KTIBCategoryOutlineView *categoryOutlineView() const;
    KTCollectionView *collectionView() const;
    KTCollectionViewZoom *zoom() const;
    QLineEdit *imageSearchField() const;
    QSlider *resizeSlider() const;
    QLabel *noFavoriteImageView() const;
    QLabel *statusLabel() const { return m_statusLabel; }
    // The wait before a failed thumbnail is asked for again, doubled on
    // every further failure (a setting over the injectable clock).
    static void setThumbnailRetryDelay(qint64 msecs);

private:
    KTNewIBWindowController();
    ~KTNewIBWindowController() override;
    void buildWindow();
    // A catalogue was taken: the tree and the thumbnails start over.
    void catalogueDidLoad(bool fetched);
    void showCatalogueState();
    void report(const QString &function, const QString &option1);

    KTNewIBWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_guard;
    bool m_windowShown = false;
    std::unique_ptr<KTIBCatalogueLoader> m_catalogue;
    std::unique_ptr<KTIBThumbnails> m_thumbnails;
    std::unique_ptr<KTIBSearch> m_search;
    std::unique_ptr<KTIBCategoryGrid> m_grid;
    vp::CommandHandlers m_commands;
    QLabel *m_statusLabel = nullptr;
    QProgressBar *m_progressIndicator = nullptr;
    std::vector<vp::ScopedObserver> m_observers;
};
