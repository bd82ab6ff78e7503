#include "KTPhotoPanel/KTPhotoPanelWindowController.h"

#include "KTPhotoPanel/KTPhotoPanelAlbumWatcher.h"

#include "KTThumbnailCollection/KTCollectionViewZoom.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UI/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kThumbnailSide = 256;
constexpr int kAlbumRole = Qt::UserRole;
int s_settleInterval = 300;
constexpr int kPathRole = Qt::UserRole + 1;

// The panel's window: closing it ends a modal run.
class PhotoPanelWindow : public QWidget {
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        QWidget::closeEvent(event);
        if (onClose)
            onClose();
    }
};

// The grid's photos: drags carry the photo's path under the panel's type.
class PhotoModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QStringList mimeTypes() const override { return {QString::fromLatin1(KTPhotoPanelPasteboardType)}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        if (indexes.isEmpty())
            return nullptr;
        const QString path = indexes.first().data(kPathRole).toString();
        if (!QFileInfo::exists(path))
            return nullptr;
        const vp::Result<QByteArray> plist = vp::PropertyList::write(QVariantList{path});
        if (!plist.ok())
            return nullptr;
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(KTPhotoPanelPasteboardType), plist.value());
        return data;
    }
};

void addAlbum(QTreeWidgetItem *parent, QTreeWidget *tree, const PhotoAlbum &album)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, album.name);
    item->setData(0, kAlbumRole, album.identifier);
    item->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    if (!parent) {
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
    }
    for (const PhotoAlbum &child : album.children)
        addAlbum(item, tree, child);
}

} // namespace

KTPhotoPanelWindowController *KTPhotoPanelWindowController::sharedInstance()
{
    static QPointer<KTPhotoPanelWindowController> shared;
    if (!shared) {
        shared = new KTPhotoPanelWindowController(nullptr);
        vp::Application::keepUntilExit(shared);
    }
    return shared;
}

KTPhotoPanelWindowController::KTPhotoPanelWindowController(QObject *parent)
    : QObject(parent), m_library(std::make_shared<PicturesFolderLibrary>())
{
}

KTPhotoPanelWindowController::~KTPhotoPanelWindowController()
{
    ++*m_generation;
    delete m_window.data();
}

void KTPhotoPanelWindowController::setDelegate(Delegate delegate, const QObject *owner)
{
    m_delegate = std::move(delegate);
    m_owner = owner;
}

void KTPhotoPanelWindowController::setLibrary(std::unique_ptr<PhotoLibrary> library)
{
    m_library = std::move(library);
    m_needsLoad = true;
}

QString KTPhotoPanelWindowController::picturesDirectory()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void KTPhotoPanelWindowController::setupWindow()
{
    auto *w = new PhotoPanelWindow;
    w->setObjectName(QStringLiteral("KTPhotoPanelWindow"));
    w->setWindowTitle(QStringLiteral("写真"));
    w->setWindowFlag(Qt::Tool);
    w->onClose = [this] { m_modalRun.end(m_window); };
    auto *layout = new QVBoxLayout(w);
    auto *split = new QSplitter(w);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName(QStringLiteral("categoryOutlineView"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(100);
    m_tree->setMaximumWidth(300);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { categorySelected(item); });
    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QListView(right);
    m_grid->setObjectName(QStringLiteral("photoCollectionView"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setDragEnabled(true);
    m_grid->setDragDropMode(QAbstractItemView::DragOnly);
    m_model = new PhotoModel(this);
    m_grid->setModel(m_model);
    connect(m_grid, &QListView::activated, this, [this] { itemActivated(); });
    rightLayout->addWidget(m_grid, 1);
    m_loadingLabel = new QLabel(QStringLiteral("読み込み中…"), right);
    m_loadingLabel->setObjectName(QStringLiteral("loadingImageLabel"));
    m_noImageLabel = new QLabel(QStringLiteral("写真がありません"), right);
    m_noImageLabel->setObjectName(QStringLiteral("noImageLabel"));
    for (QLabel *label : {m_loadingLabel, m_noImageLabel}) {
        label->setAlignment(Qt::AlignCenter);
        label->hide();
        rightLayout->addWidget(label, 1);
    }
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    auto *bar = new QHBoxLayout;
    m_progress = new QProgressBar(w);
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(120);
    m_progress->hide();
    bar->addWidget(m_progress);
    // Photos kept elsewhere: another folder as the library, or one file.
    auto *folder = new QPushButton(QStringLiteral("フォルダを選択…"), w);
    folder->setObjectName(QStringLiteral("chooseFolderButton"));
    connect(folder, &QPushButton::clicked, this, [this] {
        const QString dir = s_chooser ? s_chooser(true)
                                      : QFileDialog::getExistingDirectory(m_window, QStringLiteral("写真のフォルダを選択"),
                                                                          picturesDirectory());
        if (dir.isEmpty())
            return;
        setLibrary(std::make_unique<PicturesFolderLibrary>(dir));
        startLoadPhotoData();
    });
    bar->addWidget(folder);
    auto *file = new QPushButton(QStringLiteral("ファイルを選択…"), w);
    file->setObjectName(QStringLiteral("chooseFileButton"));
    connect(file, &QPushButton::clicked, this, [this] {
        const QString path = s_chooser ? s_chooser(false)
                                       : QFileDialog::getOpenFileName(
                                             m_window, QStringLiteral("写真を選択"), picturesDirectory(),
                                             QStringLiteral("画像 (*.%1)").arg(PhotoLibraryImages::acceptedExtensions().join(QStringLiteral(" *."))));
        if (path.isEmpty() || !PhotoLibraryImages::isPhotoFile(path))
            return;
        if (m_modalRun.isModal()) {
            m_modalRun.choose(path);
            m_window->close();
        } else {
            chooseFile(path);
        }
    });
    bar->addWidget(file);
    bar->addStretch(1);
    m_slider = new QSlider(Qt::Horizontal, w);
    m_slider->setObjectName(QStringLiteral("resizeSlider"));
    m_slider->setRange(48, kThumbnailSide);
    m_slider->setValue(128);
    m_slider->setMaximumWidth(160);
    // The slider and a pinch on the grid zoom it around the middle photo.
    new KTCollectionViewZoom(m_grid, m_slider, [this](int value) { resizeSliderAction(value); });
    bar->addWidget(m_slider);
    layout->addLayout(bar);
    resizeSliderAction(m_slider->value());

    m_bottomBar = new QWidget(w);
    auto *buttons = new QHBoxLayout(m_bottomBar);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), m_bottomBar);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, w, &QWidget::close);
    m_select = new QPushButton(QStringLiteral("選択"), m_bottomBar);
    m_select->setObjectName(QStringLiteral("selectButton"));
    m_select->setDefault(true);
    m_select->setEnabled(false);
    connect(m_select, &QPushButton::clicked, this, &KTPhotoPanelWindowController::selectButtonAction);
    buttons->addWidget(cancel);
    buttons->addWidget(m_select);
    m_bottomBar->hide();
    layout->addWidget(m_bottomBar);
    w->resize(760, 520);
    m_window = w;
    // Photos added to or removed from a shown folder show at once.
    m_albumWatcher = std::make_unique<KTPhotoPanelAlbumWatcher>(this, [this](const QString &dir) { folderDidChange(dir); });
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    connect(m_settle, &QTimer::timeout, this, &KTPhotoPanelWindowController::listChangedFolders);
}

void KTPhotoPanelWindowController::folderDidChange(const QString &dir)
{
    if (!m_window)
        return;
    // Changes come in bursts while a file is copied: the folders are listed
    // again once they have been quiet for a moment.
    if (!m_changedFolders.contains(dir))
        m_changedFolders << dir;
    m_settle->start(s_settleInterval);
}

bool KTPhotoPanelWindowController::albumsDifferFromDisk(const QString &dir) const
{
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    const QTreeWidgetItem *shown = nullptr;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (QFileInfo((*it)->data(0, kAlbumRole).toString()).canonicalFilePath() == canonical)
            shown = *it;
    if (!shown)
        return true;
    QStringList children;
    for (int i = 0; i < shown->childCount(); ++i)
        children << QFileInfo(shown->child(i)->data(0, kAlbumRole).toString()).fileName();
    QStringList onDisk;
    for (const QFileInfo &sub : QDir(dir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!sub.fileName().startsWith(QLatin1Char('.')) && !sub.isSymLink())
            onDisk << sub.fileName();
    return children != onDisk;
}

void KTPhotoPanelWindowController::listChangedFolders()
{
    const QStringList changed = std::exchange(m_changedFolders, {});
    // A folder that came or went, anywhere among the albums: the tree again,
    // the album shown before selected again.
    for (const QString &dir : changed) {
        if (albumsDifferFromDisk(dir)) {
            m_albumToReselect = m_selectedAlbum;
            startLoadPhotoData();
            return;
        }
    }
    // The shown album's photos again, the tree as it is.
    const QString selected = QFileInfo(m_selectedAlbum).canonicalFilePath();
    for (const QString &dir : changed)
        if (!m_selectedAlbum.isEmpty() && QFileInfo(dir).canonicalFilePath() == selected) {
            m_selectedAlbum.clear();
            categorySelected(m_tree->currentItem());
            return;
        }
}

void KTPhotoPanelWindowController::refreshIfFoldersChanged()
{
    if (m_needsLoad) {
        startLoadPhotoData();
        return;
    }
    // Shown again: what changed while the panel was closed is listed anew.
    QStringList changed;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (albumsDifferFromDisk((*it)->data(0, kAlbumRole).toString()))
            changed << (*it)->data(0, kAlbumRole).toString();
    if (!m_selectedAlbum.isEmpty() && m_library->photosInAlbum(m_selectedAlbum) != m_listedFiles)
        changed << m_selectedAlbum;
    for (const QString &dir : changed)
        if (!m_changedFolders.contains(dir))
            m_changedFolders << dir;
    if (!m_changedFolders.isEmpty())
        listChangedFolders();
}

void KTPhotoPanelWindowController::setFileChooser(FileChooser chooser) { s_chooser = std::move(chooser); }

void KTPhotoPanelWindowController::setSettleInterval(int milliseconds) { s_settleInterval = std::max(0, milliseconds); }

void KTPhotoPanelWindowController::setIsModal(bool modal)
{
    if (!modal)
        m_modalRun.setNonModal();
    m_bottomBar->setVisible(modal);
}

void KTPhotoPanelWindowController::showWindow()
{
    if (!m_window)
        setupWindow();
    setIsModal(false);
    m_window->setWindowModality(Qt::NonModal);
    if (!m_window->isVisible())
        refreshIfFoldersChanged();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void KTPhotoPanelWindowController::beginModal(ModalDone done)
{
    if (!m_window)
        setupWindow();
    m_modalRun.end(m_window); // a run still open ends as it would on closing
    m_modalRun.begin(std::move(done));
    setIsModal(true);
    if (!m_window->isVisible())
        refreshIfFoldersChanged();
    m_window->hide();
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void KTPhotoPanelWindowController::startLoadPhotoData()
{
    m_needsLoad = false;
    m_tree->clear();
    m_model->clear();
    m_selectedAlbum.clear();
    m_progress->show();
    m_slider->setEnabled(false);
    ++m_pendingLoads;
    const int generation = ++*m_generation;
    const std::shared_ptr<int> current = m_generation;
    const std::shared_ptr<PhotoLibrary> library = m_library;
    QPointer<KTPhotoPanelWindowController> self(this);
    vp::startOnPool(vp::workerPool(), [=] {
        std::vector<PhotoAlbum> albums = library->albums();
        QMetaObject::invokeMethod(qApp, [self, current, generation, albums = std::move(albums)] {
            if (!self)
                return;
            --self->m_pendingLoads;
            if (*current == generation)
                self->showAlbums(albums);
        }, Qt::QueuedConnection);
    });
}

void KTPhotoPanelWindowController::showAlbums(const std::vector<PhotoAlbum> &albums)
{
    m_progress->hide();
    m_slider->setEnabled(true);
    m_albumWatcher->watchAlbums(albums);
    for (const PhotoAlbum &album : albums)
        addAlbum(nullptr, m_tree, album);
    emit albumsLoaded();
    if (m_tree->topLevelItemCount() == 0) {
        displayNonImageLabel();
        return;
    }
    // The first root opens, its albums stay closed; its photos show at once.
    // After a reload the album shown before is shown again, if it is still there.
    m_tree->topLevelItem(0)->setExpanded(true);
    QTreeWidgetItem *current = m_tree->topLevelItem(0);
    const QString reselect = std::exchange(m_albumToReselect, {});
    for (QTreeWidgetItemIterator it(m_tree); *it && !reselect.isEmpty(); ++it)
        if ((*it)->data(0, kAlbumRole).toString() == reselect)
            current = *it;
    for (QTreeWidgetItem *up = current->parent(); up; up = up->parent())
        up->setExpanded(true);
    m_tree->setCurrentItem(current);
}

void KTPhotoPanelWindowController::categorySelected(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString album = item->data(0, kAlbumRole).toString();
    if (album == m_selectedAlbum)
        return;
    m_selectedAlbum = album;
    displayloadingImagelabel();
    ++m_pendingLoads;
    const std::shared_ptr<PhotoLibrary> library = m_library;
    QPointer<KTPhotoPanelWindowController> self(this);
    vp::startOnPool(vp::workerPool(), [=] {
        const QStringList found = library->photosInAlbum(album);
        const std::vector<QImage> decoded = PhotoLibraryImages::thumbnails(found, kThumbnailSide);
        QStringList paths;
        QStringList unreadable;
        QList<QImage> thumbnails;
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (decoded[size_t(i)].isNull()) {
                unreadable << found.at(i);
                continue;
            }
            paths << found.at(i);
            thumbnails << decoded[size_t(i)];
        }
        QMetaObject::invokeMethod(qApp, [self, album, found, paths, thumbnails, unreadable] {
            if (!self)
                return;
            --self->m_pendingLoads;
            // An answer for an album the user left meanwhile is dropped.
            if (album == self->m_selectedAlbum) {
                self->m_listedFiles = found;
                self->displaySelectedPhotos(album, paths, thumbnails, unreadable);
            }
        }, Qt::QueuedConnection);
    });
}

void KTPhotoPanelWindowController::displayloadingImagelabel()
{
    m_noImageLabel->hide();
    m_grid->hide();
    m_loadingLabel->show();
}

void KTPhotoPanelWindowController::displayNonImageLabel()
{
    m_loadingLabel->hide();
    m_grid->hide();
    m_noImageLabel->show();
    m_select->setEnabled(false);
}

void KTPhotoPanelWindowController::displaySelectedPhotos(const QString &, const QStringList &paths,
                                                         const QList<QImage> &thumbnails, const QStringList &unreadable)
{
    // A photo that could not be read may still be being written: it is
    // listed again once it changes.
    m_albumWatcher->watchFiles(unreadable);
    m_model->clear();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        auto *item = new QStandardItem(QIcon(QPixmap::fromImage(thumbnails.at(i))), QFileInfo(paths.at(i)).fileName());
        item->setData(paths.at(i), kPathRole);
        item->setToolTip(paths.at(i));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        m_model->appendRow(item);
    }
    if (paths.isEmpty()) {
        displayNonImageLabel();
    } else {
        m_loadingLabel->hide();
        m_noImageLabel->hide();
        m_grid->show();
        m_select->setEnabled(true);
        m_grid->setCurrentIndex(m_model->index(0, 0));
        m_grid->scrollToTop();
    }
    emit photosDisplayed();
}

QStringList KTPhotoPanelWindowController::displayedPhotos() const
{
    QStringList paths;
    if (m_model)
        for (int row = 0; row < m_model->rowCount(); ++row)
            paths << m_model->item(row)->data(kPathRole).toString();
    return paths;
}

QString KTPhotoPanelWindowController::selectedPhoto() const
{
    const QModelIndex index = m_grid ? m_grid->currentIndex() : QModelIndex();
    return index.isValid() ? index.data(kPathRole).toString() : QString();
}

void KTPhotoPanelWindowController::notFoundImageErrorAlert()
{
    QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("写真が見つかりません。"), QMessageBox::Ok, m_window);
    box.setInformativeText(QStringLiteral("写真のファイルが移動されたか削除されました。"));
    box.exec();
}

QString KTPhotoPanelWindowController::existingSelectedPhoto()
{
    const QString path = selectedPhoto();
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    notFoundImageErrorAlert();
    return {};
}

void KTPhotoPanelWindowController::selectButtonAction()
{
    const QString path = existingSelectedPhoto();
    if (path.isEmpty())
        return;
    m_modalRun.choose(path);
    m_window->close();
}

void KTPhotoPanelWindowController::itemActivated()
{
    if (m_modalRun.isModal())
        return;
    // A double click or Return in a modal run does nothing: Select decides there.
    const QString path = existingSelectedPhoto();
    if (!path.isEmpty())
        chooseFile(path);
}

void KTPhotoPanelWindowController::resizeSliderAction(int value)
{
    m_grid->setIconSize(QSize(value, value));
    m_grid->setGridSize(QSize(value + 16, value + 32));
    // Laid out now, so the zoom can keep its middle photo in view.
    m_grid->doItemsLayout();
}

void KTPhotoPanelWindowController::chooseFile(const QString &path)
{
    if (!path.isEmpty() && m_delegate && m_owner)
        m_delegate(path);
}
