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
#include "Platform/Foundation/NotificationCenter.h"

#include <memory>
#include <vector>

class KTTemplateSelectorCatalogueLoader;
class KTTemplateSelectorDownloadSheet;
class KTTemplateSelectorFilterBar;
class KTTemplateSelectorSectionList;
class KTTemplateSelectorThumbnails;
class QLabel;
class QProgressBar;
class QPushButton;

class KTTemplateSelectorWindowDelegate {
public:
    virtual ~KTTemplateSelectorWindowDelegate() = default;
    // Opens a new untitled design made from the file (the selector has closed).
    virtual void readDesignDocument(const QString &path, bool isDeployAddressItemOnLabel) = 0;
    virtual void openWhitePaper(bool labelLike) = 0;
};

// The parts: the catalogue loader, the thumbnails, the filter row, the
// subcategory table with the thumbnail list, and the design download.
class KTTemplateSelectorWindowController : public KTCollectionViewWindowController {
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

    // Catalogue loading: 0 nothing fetched, 1 catalogue fetched, 2 loaded.
    int csvDownloadState() const;
    const KTTemplateSections &displayList() { return m_dataListManager.dataListModel().displayList; }
    const KTTemplateSelectorCategoryModel &categoryModel() const { return m_categoryModel; }
    QStringList completionList() const;
    // The wait before a failed thumbnail is asked for again, doubled on
    // every further failure (a setting over the injectable clock).
    static void setThumbnailRetryDelay(qint64 msecs);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    KTTemplateSelectorWindowController();
    ~KTTemplateSelectorWindowController() override;
    void buildWindow();
    void catalogueDidLoad();
    void setupDisplay(const QString &category);
    void setupFilterControl();
    void updateSelectButton();
    void finishModal(int code);
    // Says why a category is empty or stale when the server was not reached.
    void showCatalogueState();

    KTTemplateSelectorWindowDelegate *m_delegate = nullptr;
    QString m_categoryType;
    bool m_isOpenFromDesignView = false;
    QString m_labelFilePath;
    QString m_chosenPath;
    int m_runModalResultCode = ResultClosed;
    bool m_isFirstDisplayTemplateSelector = true;
    bool m_windowLoaded = false;
    KTTemplateSelectorCategoryModel m_categoryModel;
    KTTemplateSelectorDataListManager m_dataListManager;

    std::unique_ptr<KTTemplateSelectorCatalogueLoader> m_catalogue;
    std::unique_ptr<KTTemplateSelectorThumbnails> m_thumbnails;
    std::unique_ptr<KTTemplateSelectorFilterBar> m_filterBar;
    std::unique_ptr<KTTemplateSelectorSectionList> m_sectionList;
    std::unique_ptr<KTTemplateSelectorDownloadSheet> m_downloadSheet;
    QLabel *m_statusLabel = nullptr;
    QProgressBar *m_indicator = nullptr;
    QPushButton *m_selectButton = nullptr;
    QPushButton *m_whitePaperButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_updateButton = nullptr;
    std::vector<vp::ScopedObserver> m_observers;
};
