// The picture album of the card.
#include "KTCMImageRegisterViewController.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCollage/Common/KTCollageDraggingOperation.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTThumbnailCollection/KTThumbnailCollectionViewItem.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/Image.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

#include "KTPhotoPanel/KTPhotoPanelWindowController.h"
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key) { return vp::localizedString(QLatin1String(key)); }

// The album takes the photo types the collage takes.
bool isAcceptedImageFile(const QFileInfo &file)
{
    return file.isFile() && KTCollageDraggingOperation::isAcceptedURL(QUrl::fromLocalFile(file.filePath()));
}

// The thumbnail of a listed file that is gone: an empty frame with a cross.
QIcon noDataIcon()
{
    // Built at the first call, when the application already runs as a pixmap needs, and then
    // shared by each missing picture. With a side of 96 the frame is 80 wide from point 8, 8 and
    // the cross runs from 32 to 64.
    static const QIcon icon = [] {
        const int side = KTCMImageRegisterViewController::ThumbnailSide;
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setPen(QPen(Qt::gray, 2));
        p.drawRect(QRect(8, 8, side - 16, side - 16));
        p.drawLine(QPoint(side / 3, side / 3), QPoint(side * 2 / 3, side * 2 / 3));
        p.drawLine(QPoint(side * 2 / 3, side / 3), QPoint(side / 3, side * 2 / 3));
        return QIcon(pixmap);
    }();
    return icon;
}

// The album's pages.
enum Page { CollectionPage = 0, ExpandedPage = 1, MultiplePage = 2 };

} // namespace

// ---------------------------------------------------------------------------

KTCMImageRegisterCollectionView::KTCMImageRegisterCollectionView(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("imageCollectionView"));
    // The view mode comes first and the movement after it, because both reset drag and drop
    // settings in QListView. The explicit drag and drop calls further down therefore have to stay
    // last.
    setViewMode(QListView::IconMode);
    setIconSize(QSize(KTCMImageRegisterViewController::ThumbnailSide, KTCMImageRegisterViewController::ThumbnailSide));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setWrapping(true);
    setUniformItemSizes(true);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the platform's edit key opens the name editor from the view itself. A double click
    // stays free for enlarging the picture, and the menus start the editor through editItem.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setDragEnabled(false);
    setAcceptDrops(true);
    // Static movement switches off drops on the viewport, which is where drag events arrive, so
    // they are switched on again here. Moving this above setMovement would end dropping.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool KTCMImageRegisterCollectionView::hasImageFileInURLs(const QList<QUrl> &urls, bool shouldSearchDirectory)
{
    // Remote URLs are dropped before the search, since addImageByURLs takes local files only and
    // the cursor should not promise a copy for them.
    QList<QUrl> local;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            local << url;
    return KTCollageDraggingOperation::hasImageFileInURLsShouldSearchDirectory(local, shouldSearchDirectory);
}

void KTCMImageRegisterCollectionView::dragEnterEvent(QDragEnterEvent *event)
{
    // The search may read whole folders, so it runs when the drag enters and not on each move. An
    // ignored enter event means that Qt sends no move or drop events for this drag.
    if (isEnabled() && event->mimeData()->hasUrls() && hasImageFileInURLs(event->mimeData()->urls(), true)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KTCMImageRegisterCollectionView::dragMoveEvent(QDragMoveEvent *event)
{
    // Only the cheap tests are repeated here, because dragEnterEvent has already looked for a
    // picture. The base class is not called, as it would judge the drop by the item model and
    // could refuse it between items.
    if (isEnabled() && event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KTCMImageRegisterCollectionView::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->hasUrls() ? event->mimeData()->urls() : QList<QUrl>();
    // The full test runs once more, so didDropURLs is emitted only for an enabled view and a drop
    // in which a picture was found. An event without URLs gives an empty list and is handled by
    // the same test.
    if (!isEnabled() || !hasImageFileInURLs(urls, true)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit didDropURLs(urls);
}

void KTCMImageRegisterCollectionView::keyPressEvent(QKeyEvent *event)
{
    // While a name is being edited these keys belong to the text, so they must not ask for a
    // deletion. The signal is handled before the base class sees the key, and by then the
    // confirmation is over and the list may have been rebuilt.
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && state() != EditingState)
        emit deleteKeyPressed();
    QListWidget::keyPressEvent(event);
}

void KTCMImageRegisterCollectionView::mousePressEvent(QMouseEvent *event)
{
    // On macOS Qt reports the Control key as MetaModifier, so a Control click counts as a right
    // click there.
    const bool rightClick = event->button() == Qt::RightButton ||
                            (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
    if (!rightClick) {
        QListWidget::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const QPoint global = event->globalPosition().toPoint();
    // A right click beside the pictures drops the selection, so the menu that follows offers
    // adding only and no old selection stays behind it.
    if (!index.isValid()) {
        clearSelection();
        emit rightClickedOutOfImage(global);
        return;
    }
    setFocus();
    // The clicked row becomes the only selected one before the notification goes out, because the
    // rename and delete entries of the menu work on the current and selected rows. With rows 1, 2
    // and 3 selected, a right click on row 2 leaves just row 2, and deleting removes one picture.
    setCurrentRow(index.row(), QItemSelectionModel::ClearAndSelect);
    vp::NotificationCenter::defaultCenter().postNotification(
        KTThumbnailCollectionViewItemRightClickNotification, this,
        {{KTThumbnailCollectionViewItemUserInfoKeyItem, index.row()},
         {KTThumbnailCollectionViewItemUserInfoKeyGlobalPosition, global}});
}

void KTCMImageRegisterCollectionView::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging in the album neither selects a band nor drags pictures out.
    event->accept();
}

// ---------------------------------------------------------------------------

KTCMImageRegisterViewController::KTCMImageRegisterViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KTCMImageRegisterView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_pages = new QStackedWidget(this);
    auto *collectionPage = new QWidget(m_pages);
    auto *collectionColumn = new QVBoxLayout(collectionPage);
    collectionColumn->setContentsMargins(0, 0, 0, 0);
    m_collection = new KTCMImageRegisterCollectionView(collectionPage);
    m_dropHint = new QLabel(text("ImageRegisterDropHere"), collectionPage);
    m_dropHint->setObjectName(QStringLiteral("dropHereImageView"));
    m_dropHint->setAlignment(Qt::AlignCenter);
    // The hint takes no drops: they reach the collection.
    m_dropHint->setAcceptDrops(false);
    m_dropHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    collectionColumn->addWidget(m_dropHint);
    collectionColumn->addWidget(m_collection, 1);
    m_expanded = new QLabel(m_pages);
    m_expanded->setObjectName(QStringLiteral("expandImageView"));
    m_expanded->setAlignment(Qt::AlignCenter);
    m_expanded->setContextMenuPolicy(Qt::CustomContextMenu);
    m_multiple = new QLabel(text("ImageRegisterMultipleSelection"), m_pages);
    m_multiple->setObjectName(QStringLiteral("multipleSelectionView"));
    m_multiple->setAlignment(Qt::AlignCenter);
    // The pages must be added in the order of the Page enum, whose values are used directly as
    // stack indexes: 0 for the thumbnails, 1 for the enlarged picture, 2 for the notice.
    m_pages->addWidget(collectionPage);
    m_pages->addWidget(m_expanded);
    m_pages->addWidget(m_multiple);
    column->addWidget(m_pages, 1);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("messageView"));
    m_message->setWordWrap(true);
    m_message->hide();
    column->addWidget(m_message);

    auto *bar = new QHBoxLayout;
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addPopUpButton"));
    m_add->setText(QStringLiteral("＋"));
    m_add->setPopupMode(QToolButton::InstantPopup);
    auto *addMenu = new QMenu(m_add);
    addMenu->addAction(QStringLiteral("ファイルから追加..."), this, &KTCMImageRegisterViewController::addImageByOpenPanel);
    addMenu->addAction(QStringLiteral("写真から追加..."), this, &KTCMImageRegisterViewController::addImageByPhotoPanel);
    m_add->setMenu(addMenu);
    m_delete = new QPushButton(QStringLiteral("−"), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    bar->addWidget(m_add);
    bar->addWidget(m_delete);
    bar->addStretch();
    bar->addWidget(m_close);
    column->addLayout(bar);

    // The button also works on the enlarged picture: expandImageAt has selected its row, so going
    // back to the thumbnails first leaves exactly that picture to be deleted.
    connect(m_delete, &QPushButton::clicked, this, [this] {
        shrinkImage();
        deleteSelectedImages();
    });
    connect(m_close, &QPushButton::clicked, this, &KTCMImageRegisterViewController::closeAlbum);
    connect(m_collection, &KTCMImageRegisterCollectionView::didDropURLs, this,
            [this](const QList<QUrl> &urls) { addImageByURLs(urls); });
    connect(m_collection, &KTCMImageRegisterCollectionView::deleteKeyPressed, this,
            &KTCMImageRegisterViewController::deleteSelectedImages);
    connect(m_collection, &QListWidget::itemSelectionChanged, this, &KTCMImageRegisterViewController::updateDeleteButton);
    connect(m_collection, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { expandImageAt(m_collection->row(item)); });
    // itemChanged comes for each change of an item's data, also for icons and texts set by code.
    // m_reloading marks those changes; without the test an arriving thumbnail would be taken for a
    // rename by the user.
    connect(m_collection, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_reloading)
            renameImage(m_collection->row(item), item->text());
    });
    connect(m_collection, &KTCMImageRegisterCollectionView::rightClickedOutOfImage, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("ファイルから追加..."), this, &KTCMImageRegisterViewController::addImageByOpenPanel)
            ->setEnabled(m_add->isEnabled());
        menu.addAction(QStringLiteral("写真から追加..."), this, &KTCMImageRegisterViewController::addImageByPhotoPanel)
            ->setEnabled(m_add->isEnabled());
        menu.exec(at);
    });
    // The collection is given as the object to observe, matching the object it posts with, because
    // the notification name is shared with other thumbnail views.
    m_rightClickObserver = vp::NotificationCenter::defaultCenter().observe(
        KTThumbnailCollectionViewItemRightClickNotification, m_collection, [this](const vp::Notification &n) {
            rightClickedImage(n.userInfo.value(KTThumbnailCollectionViewItemUserInfoKeyItem).toInt(),
                              n.userInfo.value(KTThumbnailCollectionViewItemUserInfoKeyGlobalPosition).toPoint());
        });
    connect(m_expanded, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("縮小表示"), this, &KTCMImageRegisterViewController::shrinkImage);
        menu.addAction(QStringLiteral("名前を変更"), this, &KTCMImageRegisterViewController::editDisplayName);
        menu.exec(m_expanded->mapToGlobal(at));
    });
    // A plain QLabel has no signal for a double click, so the controller watches its events in
    // eventFilter.
    m_expanded->installEventFilter(this);
    updateDeleteButton();
}

void KTCMImageRegisterViewController::rightClickedImage(int row, const QPoint &at)
{
    // Only enlarging uses the row passed in. Renaming and deleting rely on the selection that the
    // mouse press made just before, so a caller has to select the row first.
    QMenu menu(this);
    menu.addAction(QStringLiteral("拡大表示"), this, [this, row] { expandImageAt(row); });
    menu.addAction(QStringLiteral("名前を変更"), this, &KTCMImageRegisterViewController::editDisplayName);
    menu.addAction(QStringLiteral("削除..."), this, &KTCMImageRegisterViewController::deleteSelectedImages);
    menu.exec(at);
}

void KTCMImageRegisterViewController::setCurrentDoc(KTCMAddressBook *doc)
{
    m_doc = doc;
    // Forces a fresh read, even if the new document should hand out the contact and data that were
    // shown last.
    m_needsLoad = true;
    synchronizeWithSelection();
}

ContactXMLItem *KTCMImageRegisterViewController::albumContact() const
{
    if (!m_doc)
        return nullptr;
    const QList<ContactXMLItem *> contacts = m_doc->selectedContacts();
    // Null stands for no document, no selection and several contacts alike. Callers that must tell
    // these apart, such as synchronizeWithSelection, count the selection themselves.
    return contacts.size() == 1 ? contacts.first() : nullptr;
}

QString KTCMImageRegisterViewController::albumFolder() const
{
    const ContactXMLItem *contact = albumContact();
    const ContactXML *root = m_doc ? m_doc->root() : nullptr;
    if (!contact || !root)
        return {};
    return KTCMImageRegister::albumFolderPath(KTCommonConfig::sharedKTCommonConfig()->varnoCommonPath(),
                                              root->uniqueID(), contact->uniqueID());
}

QString KTCMImageRegisterViewController::filePathOfEntry(const KTCMImageRegister::Entry &entry) const
{
    return KTCMImageRegister::resolvedPath(KTCommonConfig::sharedKTCommonConfig()->varnoCommonPath(), entry.path);
}

void KTCMImageRegisterViewController::synchronizeWithSelection()
{
    const int n = m_doc ? int(m_doc->selectedContacts().size()) : 0;
    if (n == 0) {
        m_contact = nullptr;
        m_entries.clear();
        m_needsLoad = true;
        vp::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(KTCMImageRegisterShouldCloseNotification), this);
        return;
    }
    if (n > 1) {
        m_contact = nullptr;
        // Coming back to one contact must pass through loadRegisteredImages even when it is the
        // same contact, since that is what replaces the notice page and enables adding again.
        m_needsLoad = true;
        m_pages->setCurrentIndex(MultiplePage);
        m_dropHint->hide();
        m_add->setEnabled(false);
        m_delete->setEnabled(false);
        return;
    }
    // One contact: its album, read once it is shown (the card refreshes
    // often). A refresh after the album's own write, or after a change of
    // something else, finds the list as shown and leaves it alone.
    ContactXMLItem *contact = albumContact();
    // All three conditions are needed: a pending load, another contact or other stored bytes each
    // make the shown list stale. The bytes are compared, so a change made elsewhere to the same
    // contact is noticed too.
    if (!m_needsLoad && contact == m_contact && contact->imageRegisterData() == m_loadedData)
        return;
    m_needsLoad = true;
    // A hidden album only keeps the mark, and showEvent does the reading when the album appears.
    if (isVisible())
        loadRegisteredImages();
}

void KTCMImageRegisterViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_needsLoad && albumContact())
        loadRegisteredImages();
}

void KTCMImageRegisterViewController::loadRegisteredImages()
{
    ContactXMLItem *contact = albumContact();
    // From here on m_contact, m_loadedData and m_entries describe the same album. Saving, adding
    // and the early return in synchronizeWithSelection depend on these three staying together.
    m_needsLoad = false;
    m_contact = contact;
    m_loadedData = contact ? contact->imageRegisterData() : QByteArray();
    // Without a contact the comma expression empties the list and then yields Empty, so no entries
    // of an earlier album remain.
    m_status = contact ? KTCMImageRegister::load(m_loadedData, &m_entries)
                       : (m_entries.clear(), KTCMImageRegister::LoadStatus::Empty);
    if (m_pages->currentIndex() != ExpandedPage || m_expandedIndex >= m_entries.size())
        m_pages->setCurrentIndex(CollectionPage);
    // An unreadable list is kept as stored: nothing may write over it.
    m_add->setEnabled(contact && m_status != KTCMImageRegister::LoadStatus::Unreadable);
    // Disabling the view also refuses drops and key presses, as its drag handlers test isEnabled.
    m_collection->setEnabled(m_add->isEnabled());
    if (m_status == KTCMImageRegister::LoadStatus::Unreadable)
        showMessage("ImageRegisterUnreadable");
    else
        m_message->hide();
    reloadImageRegisterCollectionView();
}

bool KTCMImageRegisterViewController::saveRegisteredImages()
{
    ContactXMLItem *contact = albumContact();
    // m_entries belongs to m_contact. If the selection has moved on and the new album is not
    // loaded yet, saving would write one contact's pictures into another contact, so nothing is
    // written.
    if (!contact || contact != m_contact || m_status == KTCMImageRegister::LoadStatus::Unreadable)
        return false;
    const QByteArray data = KTCMImageRegister::archive(m_entries);
    // An empty archive counts as a failure and leaves the stored list as it was. The callers
    // ignore the result and keep their change in m_entries.
    if (data.isEmpty())
        return false;
    // Set before the contact is written: a refresh set off by that write then finds equal bytes in
    // synchronizeWithSelection and leaves the list alone. In the other order the album would
    // reload in the middle of its own change.
    m_loadedData = data;
    contact->setImageRegisterData(data);
    m_status = KTCMImageRegister::LoadStatus::Loaded;
    return true;
}

QString KTCMImageRegisterViewController::createImageFilePathForVarnoCommon()
{
    const QString folder = albumFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    // The entries are passed along with the folder, so a listed picture whose file is gone still
    // holds its number. With files up to 3 and a listed number 5 the next name is
    // Picture0006.jpeg. The name is not reserved: the caller has to write the file before asking
    // for another.
    return QDir(folder).filePath(
        KTCMImageRegister::pictureFileName(KTCMImageRegister::nextPictureNumber(folder, m_entries)));
}

int KTCMImageRegisterViewController::addImageByURLs(const QList<QUrl> &urls)
{
    // The same conditions as in saveRegisteredImages, tested before any file is written, so that
    // no pictures are copied for an album that could not record them.
    if (!albumContact() || albumContact() != m_contact || m_status == KTCMImageRegister::LoadStatus::Unreadable)
        return 0;
    const QString common = KTCommonConfig::sharedKTCommonConfig()->varnoCommonPath();
    QList<int> added;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile() || !isAcceptedImageFile(QFileInfo(url.toLocalFile())))
            continue;   // folders and other files add nothing
        const QString target = createImageFilePathForVarnoCommon();
        if (target.isEmpty()) {
            showMessage("ImageRegisterNoFolder");
            // The folder is the same for all the files, so the next one would fail as well.
            // Pictures added before this point are still saved below.
            break;
        }
        vp::Error error;
        if (!KTCMImageRegister::saveImage(url.toLocalFile(), target, &error)) {
            // A picture too large to decode says so; other unreadable files add nothing.
            if (error.code() == vp::ImageIO::FileReadTooLargeError) {
                m_message->setText(vp::presentableDescription(error));
                m_message->show();
            }
            continue;
        }
        // The entry is appended only after its file exists, and before the next number is asked
        // for, so each picture in a batch gets its own number.
        m_entries.append({KTCMImageRegister::storedPath(common, target), text("ImageRegisterDefaultDisplayName")});
        // The row in the list equals the index of the entry. In an album of three pictures the
        // first one added is row 3.
        added << int(m_entries.size()) - 1;
    }
    if (added.isEmpty())
        return 0;
    // One write covers the whole batch, and a batch that added nothing has returned above without
    // touching the stored list.
    saveRegisteredImages();
    reloadImageRegisterCollectionView();
    // The reload restores the earlier selection by row, so it is cleared here to leave only the
    // new pictures selected.
    m_collection->clearSelection();
    for (int row : std::as_const(added))
        if (QListWidgetItem *item = m_collection->item(row))
            item->setSelected(true);
    if (QListWidgetItem *last = m_collection->item(added.last()))
        m_collection->scrollToItem(last, QAbstractItemView::PositionAtBottom);
    return int(added.size());
}

void KTCMImageRegisterViewController::addImageByOpenPanel()
{
    if (!m_add->isEnabled())
        return;
    QStringList patterns;
    for (const QString &ext : KTCollageDraggingOperation::acceptImageExtentions())
        patterns << QStringLiteral("*.") + ext;
    // Sorted so that the filter text does not depend on the order in which the extensions are
    // supplied.
    patterns.sort();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QStringList files = QFileDialog::getOpenFileNames(window(), QString(), pictures,
                                                            QStringLiteral("画像 (%1)").arg(patterns.join(QLatin1Char(' '))));
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    // A cancelled dialog returns no files and ends here.
    if (!urls.isEmpty())
        addImageByURLs(urls);
}

void KTCMImageRegisterViewController::addImageByPhotoPanel()
{
    if (!m_add->isEnabled())
        return;
    // The photo panel browses the user's Pictures folder; each photo chosen
    // there joins the album shown now.
    KTPhotoPanelWindowController *panel = KTPhotoPanelWindowController::sharedInstance();
    // The panel is shared and stays open while the user works elsewhere, so the state is tested
    // again for each photo. A photo chosen while the notice for several contacts is shown, or for
    // an unreadable list, is ignored.
    panel->setDelegate([this](const QString &path) {
        if (m_add->isEnabled())
            addImageByURLs({QUrl::fromLocalFile(path)});
    }, this);
    panel->showWindow();
}

bool KTCMImageRegisterViewController::runConfirmDeleteAlert(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, QString(), text("ImageRegisterDeleteAlertMessage"), QMessageBox::NoButton,
                    parent);
    box.setInformativeText(text("ImageRegisterDeleteAlertInfoText"));
    QPushButton *remove = box.addButton(text("Delete"), QMessageBox::DestructiveRole);
    box.addButton(text("Cancel"), QMessageBox::RejectRole);
    // The deleting button is the default, so the Return key confirms.
    box.setDefaultButton(remove);
    box.exec();
    // The value of exec says nothing useful for custom buttons, so the clicked button is compared.
    // Cancel and the Escape key both answer false.
    return box.clickedButton() == remove;
}

void KTCMImageRegisterViewController::deleteSelectedImages()
{
    QList<int> rows;
    for (const QModelIndex &index : m_collection->selectionModel()->selectedIndexes())
        rows << index.row();
    if (rows.isEmpty() || m_status == KTCMImageRegister::LoadStatus::Unreadable)
        return;
    if (!runConfirmDeleteAlert(window()))
        return;
    // Removed from the highest row down, so that a removal does not shift the rows still to come.
    // For rows 1 and 3, taking 1 first would turn the old row 4 into row 3 and remove the wrong
    // picture.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : std::as_const(rows))
        if (row >= 0 && row < m_entries.size())
            m_entries.removeAt(row);
    saveRegisteredImages();
    // Must come before the reload, which restores the selection by row number and would otherwise
    // select the pictures that moved up into the freed rows.
    m_collection->clearSelection();
    reloadImageRegisterCollectionView();
}

void KTCMImageRegisterViewController::renameImage(int index, const QString &name)
{
    if (index < 0 || index >= m_entries.size())
        return;
    KTCMImageRegister::Entry &entry = m_entries[index];
    // The result may differ from what was typed: an empty name gives back the old one and a name
    // of 25 characters is cut to 20.
    const QString stored = KTCMImageRegister::validatedDisplayName(name, entry.displayName);
    // An unchanged name writes nothing, so leaving the editor without a change does not touch the
    // contact.
    if (stored != entry.displayName) {
        entry.displayName = stored;
        saveRegisteredImages();
    }
    // Only when the typed text was cut or refused does the item still show something else. It is
    // corrected under m_reloading, as setText would otherwise come back here through itemChanged.
    if (QListWidgetItem *item = m_collection->item(index); item && item->text() != stored) {
        m_reloading = true;
        item->setText(stored);
        m_reloading = false;
    }
}

void KTCMImageRegisterViewController::editDisplayName()
{
    // The editor opens inside the thumbnail list, which is hidden while a picture is enlarged.
    shrinkImage();
    QListWidgetItem *item = m_collection->currentItem();
    if (!item && !m_collection->selectedItems().isEmpty())
        item = m_collection->selectedItems().first();
    if (item)
        m_collection->editItem(item);
}

void KTCMImageRegisterViewController::expandImageAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const KTCMImageRegister::Entry &entry = m_entries.at(index);
    // The enlarged picture fits the album's area; read within the memory limit.
    const QImage image = KTCMImageRegister::thumbnail(filePathOfEntry(entry),
                                                      std::max(m_pages->width(), m_pages->height()));
    // A missing or unreadable file leaves the page blank but still opens it. The minimum of one
    // pixel covers an area that has no size yet.
    m_expanded->setPixmap(image.isNull() ? QPixmap()
                                         : QPixmap::fromImage(image.scaled(m_pages->size().expandedTo(QSize(1, 1)),
                                                                           Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_expanded->setToolTip(entry.displayName);
    m_expandedIndex = index;
    m_pages->setCurrentIndex(ExpandedPage);
    // Selecting the row enables the delete button and lets both deleting and renaming act on the
    // enlarged picture.
    m_collection->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void KTCMImageRegisterViewController::shrinkImage()
{
    // Only the enlarged page is left, so a call while several contacts are selected does not
    // replace the notice.
    if (m_pages->currentIndex() == ExpandedPage)
        m_pages->setCurrentIndex(CollectionPage);
    m_expandedIndex = -1;
}

bool KTCMImageRegisterViewController::isExpanded() const { return m_pages->currentIndex() == ExpandedPage; }

QIcon KTCMImageRegisterViewController::thumbnailIcon(const QString &path)
{
    const QFileInfo info(path);
    // The missing state is not cached, so a file that comes back is decoded at the next reload.
    if (path.isEmpty() || !info.isFile())
        return noDataIcon();
    const QDateTime modified = info.lastModified();
    auto it = m_thumbnails.constFind(path);
    // A file changed since its thumbnail was made has another modification time, fails this test
    // and is decoded again. The new icon then replaces the old one under the same path.
    if (it != m_thumbnails.constEnd() && it->modified == modified)
        return it->icon;
    // Decoded on the thread pool (a full album takes a while); the icon
    // arrives on the main thread and the item shows it then.
    if (!m_pendingThumbnails.contains(path)) {
        // Reloads can come faster than the decoding, and this set keeps it to one job for a path
        // at a time. The job under way serves the later items as well.
        m_pendingThumbnails.insert(path);
        QPointer<KTCMImageRegisterViewController> self(this);
        // The worker handles only copies and a QImage, because a QPixmap belongs to the main
        // thread.
        vp::startOnPool(vp::workerPool(), [self, path, modified] {
            const QImage image = KTCMImageRegister::thumbnail(path, ThumbnailSide);
            // Queued to the application object, which outlives the album. The guarded pointer is
            // tested only on the main thread, where the album is also destroyed, so the test and
            // the call cannot be separated by a deletion.
            QMetaObject::invokeMethod(
                qApp, [self, path, modified, image] {
                    if (self)
                        self->thumbnailDidLoad(path, modified, image);
                },
                Qt::QueuedConnection);
        });
    }
    // A blank icon for now; thumbnailDidLoad puts the real one on the item.
    return QIcon();
}

void KTCMImageRegisterViewController::thumbnailDidLoad(const QString &path, const QDateTime &modified,
                                                       const QImage &image)
{
    m_pendingThumbnails.remove(path);
    const QIcon icon = image.isNull() ? noDataIcon() : QIcon(QPixmap::fromImage(image));
    // The time is the one read before decoding. If the file changed meanwhile, the next
    // thumbnailIcon call sees a different time and decodes it again.
    m_thumbnails.insert(path, {modified, icon});
    // The list may have been rebuilt since the job started, so items are found by path and not by
    // a remembered row. The loop runs to the end because two entries can name the same file.
    for (int row = 0; row < m_collection->count(); ++row)
        if (QListWidgetItem *item = m_collection->item(row); item->data(Qt::UserRole).toString() == path) {
            m_reloading = true;
            item->setIcon(icon);
            m_reloading = false;
        }
}

void KTCMImageRegisterViewController::reloadImageRegisterCollectionView()
{
    // The selection is kept as row numbers, since clear destroys the items. It fits only when the
    // rows have not shifted; a caller that removes entries clears the selection first.
    QList<int> selected;
    for (const QModelIndex &index : m_collection->selectionModel()->selectedIndexes())
        selected << index.row();
    m_reloading = true;
    m_collection->clear();
    for (const KTCMImageRegister::Entry &entry : std::as_const(m_entries)) {
        const QString path = filePathOfEntry(entry);
        auto *item = new QListWidgetItem(thumbnailIcon(path), entry.displayName);
        // thumbnailDidLoad compares this path to find the items that wait for their icon.
        item->setData(Qt::UserRole, path);
        // List items are not editable by default, and without this flag editItem would open no
        // editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setToolTip(entry.displayName);
        m_collection->addItem(item);
    }
    // Rows past the end of a shorter list give a null item and are passed over.
    for (int row : std::as_const(selected))
        if (QListWidgetItem *item = m_collection->item(row))
            item->setSelected(true);
    m_reloading = false;
    m_dropHint->setVisible(m_entries.isEmpty() && m_pages->currentIndex() == CollectionPage);
    updateDeleteButton();
}

void KTCMImageRegisterViewController::updateDeleteButton()
{
    m_delete->setEnabled(m_status != KTCMImageRegister::LoadStatus::Unreadable &&
                         !m_collection->selectedItems().isEmpty());
}

void KTCMImageRegisterViewController::showMessage(const char *key)
{
    m_message->setText(text(key));
    m_message->show();
}

bool KTCMImageRegisterViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the enlarged picture shows the thumbnails again.
    if (watched == m_expanded && event->type() == QEvent::MouseButtonDblClick) {
        shrinkImage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KTCMImageRegisterViewController::closeAlbum()
{
    // Leaves the thumbnail page ready for the next time the album is shown. The album does not
    // hide itself: it only posts the request and whoever observes it switches the view.
    shrinkImage();
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTCMImageRegisterShouldCloseNotification), this);
}
