// The picture album of the card: the pictures of the one selected contact as
// thumbnails with editable names. Pictures are added from files (chosen or
// dropped), renamed, enlarged and removed from the list (their files stay).
// With several contacts selected it shows a notice and adding is off; with
// none it asks the card to show the address information again.
#pragma once

#include "KTCMImageRegister.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QIcon>
#include <QListWidget>
#include <QUrl>

class ContactXMLItem;
class KTCMAddressBook;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

// Posted by the album (as object) when it asks its card to show the
// address information again.
inline constexpr char KTCMImageRegisterShouldCloseNotification[] = "KTCMImageRegisterShouldCloseNotification";

// The thumbnails: takes drops of files that hold a picture (directly or
// inside a dropped folder), deletes on the Delete key; no rubber band and no
// dragging out.
class KTCMImageRegisterCollectionView : public QListWidget {
    Q_OBJECT
public:
    explicit KTCMImageRegisterCollectionView(QWidget *parent = nullptr);
    // Whether any of the URLs is an accepted picture file, searching folders.
    static bool hasImageFileInURLs(const QList<QUrl> &urls, bool shouldSearchDirectory);

signals:
    void didDropURLs(const QList<QUrl> &urls);
    void deleteKeyPressed();
    // A right click on a picture posts the thumbnail cell's right-click
    // notification (the row and the screen point) with this view as object.
    void rightClickedOutOfImage(const QPoint &globalPos);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

class KTCMImageRegisterViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int ThumbnailSide = 96;

    explicit KTCMImageRegisterViewController(QWidget *parent = nullptr);

    void setCurrentDoc(KTCMAddressBook *doc);
    // Follows the document's selection: loads the one contact's album, shows
    // the notice for several, asks to close for none. Loading waits until
    // the album is shown.
    void synchronizeWithSelection();

    void loadRegisteredImages();
    bool saveRegisteredImages();
    const QList<KTCMImageRegister::Entry> &registeredImages() const { return m_entries; }
    KTCMImageRegister::LoadStatus loadStatus() const { return m_status; }
    // The file of an entry, empty when it cannot be one of the album's.
    QString filePathOfEntry(const KTCMImageRegister::Entry &entry) const;

    // The path for the contact's next picture, creating its folder; empty
    // when the folder cannot be made (no data folder, ids that are no UUIDs).
    QString createImageFilePathForVarnoCommon();
    // Adds the pictures of the files (others are skipped); answers how many.
    int addImageByURLs(const QList<QUrl> &urls);
    void addImageByOpenPanel();
    // Opens the photo panel (the Pictures folder); a photo chosen there is added.
    void addImageByPhotoPanel();
    // Removes the selected pictures from the list after the confirmation.
    void deleteSelectedImages();
    static bool runConfirmDeleteAlert(QWidget *parent);
    void renameImage(int index, const QString &name);
    void editDisplayName();

    void expandImageAt(int index);
    void shrinkImage();
    bool isExpanded() const;
    void reloadImageRegisterCollectionView();
    // Asks the card to show the address information again.
    void closeAlbum();

    KTCMImageRegisterCollectionView *imageCollectionView() const { return m_collection; }
    QLabel *expandImageView() const { return m_expanded; }
    QLabel *multipleSelectionView() const { return m_multiple; }
    QLabel *dropHereImageView() const { return m_dropHint; }
    QLabel *messageView() const { return m_message; }
    QToolButton *addPopUpButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rightClickedImage(int row, const QPoint &globalPos);
    ContactXMLItem *albumContact() const;
    QString albumFolder() const;
    QIcon thumbnailIcon(const QString &path);
    void thumbnailDidLoad(const QString &path, const QDateTime &modified, const QImage &image);
    void updateDeleteButton();
    void showMessage(const char *key);

    KTCMAddressBook *m_doc = nullptr;
    ContactXMLItem *m_contact = nullptr;
    QList<KTCMImageRegister::Entry> m_entries;
    KTCMImageRegister::LoadStatus m_status = KTCMImageRegister::LoadStatus::Empty;
    QByteArray m_loadedData;   // the stored list as last read or written
    bool m_needsLoad = true;
    bool m_reloading = false;
    vp::ScopedObserver m_rightClickObserver;
    struct CachedThumbnail {
        QDateTime modified;
        QIcon icon;
    };
    QHash<QString, CachedThumbnail> m_thumbnails;
    QSet<QString> m_pendingThumbnails;

    QStackedWidget *m_pages = nullptr;
    KTCMImageRegisterCollectionView *m_collection = nullptr;
    QLabel *m_expanded = nullptr;
    QLabel *m_multiple = nullptr;
    QLabel *m_dropHint = nullptr;
    QLabel *m_message = nullptr;
    QToolButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_close = nullptr;
    int m_expandedIndex = -1;
};
