// The photo panel: the user's photos to pick from, by album. The album tree
// (the Pictures folder and its sub-folders) and each album's thumbnails load
// off the main thread. Shown beside the windows, a double click or Return on
// a photo hands its path to the delegate, and photos drag out onto a design;
// run modally, the Select button answers the chosen photo's path. Another
// folder or a single file can be chosen, and the shown folders are watched:
// photos added there show without reopening the panel.
#pragma once

#include "KTPhotoPanel/KTPhotoPanelModalRun.h"
#include "KTPhotoPanel/PhotoLibrary.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QSlider;
class QStandardItemModel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class KTPhotoPanelAlbumWatcher;

// The drag type of a library photo: a property list, an array holding the photo's path.
inline constexpr const char *KTPhotoPanelPasteboardType = "application/x-varno-photo-panel";

class KTPhotoPanelWindowController : public QObject {
    Q_OBJECT
public:
    static KTPhotoPanelWindowController *sharedInstance();
    ~KTPhotoPanelWindowController() override;

    // Called with the path of each photo chosen.
    using Delegate = std::function<void(const QString &imagePath)>;
    void setDelegate(Delegate delegate, const QObject *owner);
    const QObject *delegateOwner() const { return m_owner; }

    // Shows the panel without holding up the other windows.
    void showWindow();
    // Shows the panel application-modal and returns; `done` gets the chosen
    // photo's path, or an empty one when cancelled, once the panel closes.
    using ModalDone = KTPhotoPanelModalRun::Done;
    void beginModal(ModalDone done);
    QWidget *window() const { return m_window; }

    // The library shown (the Pictures folder unless tests give another); the
    // tree loads again the next time the panel shows.
    void setLibrary(std::unique_ptr<PhotoLibrary> library);
    // The user's Pictures folder, else the home folder.
    static QString picturesDirectory();
    // Hands a chosen file to the delegate (the panel's double-click and Return).
    void chooseFile(const QString &path);
    // How the panel's フォルダを選択… and ファイルを選択… ask for a folder (true) or
    // a photo file (false): the desktop's file dialog unless tests answer.
    using FileChooser = std::function<QString(bool folder)>;
    static void setFileChooser(FileChooser chooser);
    // How long the panel waits after the last change of a watched folder or
    // photo before it lists it again (a copy writes many times): 300 ms.
    static void setSettleInterval(int milliseconds);

    QTreeWidget *categoryOutlineView() const { return m_tree; }
    QListView *photoCollectionView() const { return m_grid; }
    QLabel *loadingImageLabel() const { return m_loadingLabel; }
    QLabel *noImageLabel() const { return m_noImageLabel; }
    QPushButton *selectButton() const { return m_select; }
    QSlider *resizeSlider() const { return m_slider; }
    // The paths of the photos in the grid, in order.
    QStringList displayedPhotos() const;
    bool isLoading() const { return m_pendingLoads > 0; }

signals:
    void albumsLoaded();
    void photosDisplayed();

private:
    explicit KTPhotoPanelWindowController(QObject *parent);
    void setupWindow();
    void setIsModal(bool modal);
    void startLoadPhotoData();
    void showAlbums(const std::vector<PhotoAlbum> &albums);
    void categorySelected(QTreeWidgetItem *item);
    void displaySelectedPhotos(const QString &album, const QStringList &paths, const QList<QImage> &thumbnails,
                               const QStringList &unreadable);
    void displayloadingImagelabel();
    void displayNonImageLabel();
    QString selectedPhoto() const;
    // The selected photo when its file is still there; the not-found alert and empty otherwise.
    QString existingSelectedPhoto();
    void selectButtonAction();
    void itemActivated();
    void resizeSliderAction(int value);
    void notFoundImageErrorAlert();
    void folderDidChange(const QString &dir);
    void listChangedFolders();
    // Whether the folder's sub-folders differ from the albums the tree shows under it.
    bool albumsDifferFromDisk(const QString &dir) const;
    // Loads what changed while the panel was closed (everything the first time).
    void refreshIfFoldersChanged();

    std::shared_ptr<PhotoLibrary> m_library;
    QPointer<QWidget> m_window;
    QTreeWidget *m_tree = nullptr;
    QListView *m_grid = nullptr;
    QStandardItemModel *m_model = nullptr;
    QLabel *m_loadingLabel = nullptr;
    QLabel *m_noImageLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QSlider *m_slider = nullptr;
    QWidget *m_bottomBar = nullptr;
    QPushButton *m_select = nullptr;
    bool m_needsLoad = true;
    int m_pendingLoads = 0;
    QString m_selectedAlbum;
    // The album to select again once the tree is loaded anew.
    QString m_albumToReselect;
    QStringList m_changedFolders;
    // Every photo file of the shown album at its last listing, readable or not.
    QStringList m_listedFiles;
    QTimer *m_settle = nullptr;
    KTPhotoPanelModalRun m_modalRun;
    Delegate m_delegate;
    QPointer<const QObject> m_owner;
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
    std::unique_ptr<KTPhotoPanelAlbumWatcher> m_albumWatcher;
    static inline FileChooser s_chooser;
};
