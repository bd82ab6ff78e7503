// The picture inspector.
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEImageView.h"
#include "Platform/UI/Commands.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorTabs.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorValueRow.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTImageUtil.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/UndoManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>


namespace {

// User defaults key for the folder the file panel opens in; selectFileButtonClicked reads it
// before the panel runs and writes it afterwards.
const QString kOpenFolderKey = QStringLiteral("OPENDLG_IMG");

// One entry of the mask chooser. Its index in kMasks is also its row in the list widget, the
// result of checkMask and the argument of chooseMask, so the order of the table ties all of these
// together.
struct MaskEntry {
    const char *nameKey;
    const char *preview;
    int toolbarItem;
    const char *shapeClass;
};

// The mask chooser: its name, preview, the toolbar item that makes the mask
// and the class of the mask shape that stands for the entry.
const MaskEntry kMasks[KTDEImageInspectorController::kMaskCount] = {
    {"NotMask", "", 0, ""},
    {"MaskRect", "deTB_Item_Shape_Rect", 9, "KTDERectangle"},
    {"MaskRoundRect", "deTB_Item_Shape_RoundRect", 10, "KTDERoundedRectangle"},
    {"MaskPolygon", "deTB_Item_Shape_Polygon", 8, "KTDEPolygon"},
    {"MaskOval", "deTB_Item_Shape_Oval", 11, "KTDECircle"},
    {"MaskArrow", "deTB_Item_Shape_Arrow", 21, "KTDEArrowPath"},
    {"MaskCalloutOval", "deTB_Item_Shape_CalloutOval", 22, "KTDECircleBalloon"},
    {"MaskCalloutRect", "deTB_Item_Shape_CalloutRect", 23, "KTDERoundedRectangleBalloon"},
    {"MaskStar", "deTB_Item_Shape_Star", 24, "KTDEStar"},
};
// The number checkMask gives a mask of class KTDEBezierPath, for which the table above has no
// entry. Being above 0, it still counts as a mask in isHaveMaskItem.
constexpr int kFreePathMask = 9;

// Holds the one runner shared by all picture inspectors; it is returned by reference so that
// setOpenPanelRunner can replace it. A runner gets the start folder through the pointer, writes
// back the folder the panel ended in, and returns the chosen path, or an empty string when nothing
// was chosen.
KTDEImageInspectorController::OpenPanelRunner &openPanelRunner()
{
    static KTDEImageInspectorController::OpenPanelRunner runner = [](QWidget *parent, QString *directory) {
        QFileDialog panel(parent, QStringLiteral("画像ファイルを選択"), *directory);
        panel.setFileMode(QFileDialog::ExistingFile);
        QStringList patterns;
        // Entries with a slash are MIME types, not file suffixes, and cannot form a pattern: "png"
        // gives "*.png", while "image/png" is left out.
        for (const QString &type : KTImageUtil::filters())
            if (!type.contains(QLatin1Char('/')))
                patterns << QStringLiteral("*.") + type;
        panel.setMimeTypeFilters({});
        panel.setNameFilter(QStringLiteral("画像 (%1)").arg(patterns.join(QLatin1Char(' '))));
        // The folder is written back after a cancelled panel too, so browsing without choosing
        // still moves the start folder.
        const bool chosen = panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty();
        *directory = panel.directory().absolutePath();
        return chosen ? panel.selectedFiles().first() : QString();
    };
    return runner;
}

// A chooser of entries drawn as icons in a grid.
QListWidget *iconList(QWidget *parent, const char *name, int iconSide, QSize grid)
{
    // Static movement keeps the user from dragging entries about, and Adjust lays the grid out
    // again when the list is resized.
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(iconSide, iconSide));
    list->setGridSize(grid);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setWordWrap(true);
    return list;
}

// The picture as a chooser icon; none without a picture.
QIcon thumbnail(const KTDEImageRef &image, int side)
{
    // The side is a limit for both directions, and the proportions are kept: an 80 by 40 picture
    // with side 40 becomes 40 by 20.
    return image && !image->isNull() ? QIcon(QPixmap::fromImage(image->scaled(side, side, Qt::KeepAspectRatio)))
                                     : QIcon();
}

// When no resource is found the icon is empty, and the chooser entry shows its name alone.
QIcon previewIcon(const char *name)
{
    const QString path =
        vp::Bundle::mainBundle().pathForResource(QString::fromLatin1(name), QStringLiteral("svg"), QStringLiteral("images"));
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace

KTDEImageInspectorController::KTDEImageInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEPlacementHostingInspector(host, parent)
{
    setObjectName(QStringLiteral("KTDEImageInspector"));
    buildControls();
}

KTDEImageInspectorController::~KTDEImageInspectorController() = default;

// The replacement applies to every picture inspector from the next click on, and must keep the
// contract of the default runner: folder in and out, empty path for no choice.
void KTDEImageInspectorController::setOpenPanelRunner(OpenPanelRunner runner)
{
    openPanelRunner() = std::move(runner);
}

// A mask group is accepted only while its mode is the image one.
bool KTDEImageInspectorController::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDEImage>(item) || isItemMaskAndEditingImage(item);
}

bool KTDEImageInspectorController::isItemMaskAndEditingImage(KTDEObject *item)
{
    return KTDEItemKinds::maskGroupMode(item) == KTDEMaskGroup::ModeImage;
}

// The result is 0 for an item that is no mask group, the table index for a listed mask shape,
// kFreePathMask for a free path, and -1 for a group with no mask shape or one of another class. A
// group masked by a KTDECircle gives 4.
int KTDEImageInspectorController::checkMask(KTDEObject *item)
{
    auto *group = dynamic_cast<KTDEMaskGroup *>(item);
    if (!group)
        return 0;
    const auto mask = group->maskObject();
    if (!mask)
        return -1;
    // The search starts at 1 because entry 0 stands for no mask and names no shape class. Classes
    // must match exactly, so a class derived from a listed one does not take its parent's index.
    for (int i = 1; i < kMaskCount; ++i)
        if (KTDEItemKinds::isExactly(mask.get(), kMasks[i].shapeClass))
            return i;
    return KTDEItemKinds::isExactly(mask.get(), "KTDEBezierPath") ? kFreePathMask : -1;
}

// An index outside the table gives 0, the same as the entry for no mask; index 4 gives 11.
int KTDEImageInspectorController::maskToolbarItem(int index)
{
    return index >= 0 && index < kMaskCount ? kMasks[index].toolbarItem : 0;
}

QString KTDEImageInspectorController::maskNameKey(int index)
{
    return index >= 0 && index < kMaskCount ? QString::fromLatin1(kMasks[index].nameKey) : QString();
}

// ---------------------------------------------------------------- controls

void KTDEImageInspectorController::buildControls()
{
    QVBoxLayout *content = contentLayout();
    auto *top = new QHBoxLayout;
    m_captionLabel = new QLabel(QStringLiteral("画像"), this);
    m_captionLabel->setObjectName(QStringLiteral("captionLabel"));
    top->addWidget(m_captionLabel, 1);
    m_editableButton = new QCheckBox(QStringLiteral("移動可能"), this);
    m_editableButton->setObjectName(QStringLiteral("editableButton"));
    // An explicit hide keeps the box hidden when the pane around it is shown. isEditMode reads
    // this same hidden flag.
    m_editableButton->hide();
    connect(m_editableButton, &QCheckBox::clicked, this, [this] { editableButtonClicked(); });
    top->addWidget(m_editableButton);
    content->addLayout(top);

    // The pages are handed over in the order select, mask, adjust, filter. The last two are built
    // by m_values, which also refreshes its controls in updateView.
    m_pages.buildTabs(content);
    m_pages.buildPages(content, buildSelectPage(), buildMaskPage(), m_values.buildAdjustPage(this),
                       m_values.buildFilterPage(this));
}

QWidget *KTDEImageInspectorController::buildSelectPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_imageView = new KTDEImageView(page);
    layout->addWidget(m_imageView);
    // A picture taken by the well keeps the angle of the one it replaces; one chosen through the
    // file button does not have the angle set again.
    connect(m_imageView, &KTDEImageView::imageTaken, this, [this](const QImage &image) { takeImageFrom(image); });
    auto *buttons = new QHBoxLayout;
    m_selectFileButton = new QPushButton(QStringLiteral("ファイルを選択…"), page);
    m_selectFileButton->setObjectName(QStringLiteral("selectFileButton"));
    connect(m_selectFileButton, &QPushButton::clicked, this, [this] { selectFileButtonClicked(); });
    m_imageBrowserButton = new QPushButton(QStringLiteral("素材集…"), page);
    m_imageBrowserButton->setObjectName(QStringLiteral("imageBrowserButton"));
    // It opens the clip-art browser, as the Stamp command does.
    connect(m_imageBrowserButton, &QPushButton::clicked, this,
            [] { vp::CommandRouter::shared().perform(QStringLiteral("toggleImageBrowser:")); });
    buttons->addWidget(m_selectFileButton);
    buttons->addWidget(m_imageBrowserButton);
    layout->addLayout(buttons);
    return page;
}

QWidget *KTDEImageInspectorController::buildMaskPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_maskCollectionView = iconList(page, "maskCollectionView", 40, QSize(72, 72));
    for (int i = 0; i < kMaskCount; ++i) {
        auto *entry = new QListWidgetItem(previewIcon(kMasks[i].preview),
                                          vp::localizedString(QString::fromLatin1(kMasks[i].nameKey)));
        entry->setData(Qt::UserRole, i);
        m_maskCollectionView->addItem(entry);
    }
    layout->addWidget(m_maskCollectionView);
    // Only the user's choice applies a mask; the refresh selects quietly.
    connect(m_maskCollectionView, &QListWidget::currentRowChanged, this, [this](int row) {
        // The refresh changes the current row too, with m_settingControls on, and sets it to -1
        // when there is no common mask. Neither may reach chooseMask, or merely showing a
        // selection would edit it.
        if (!m_settingControls && row >= 0)
            chooseMask(row);
    });
    return page;
}

// ---------------------------------------------------------------- items

QList<KTDEImage *> KTDEImageInspectorController::pictures() const
{
    // A mask group contributes the picture inside it, and a group without one contributes nothing,
    // so the result can be shorter than items() and the indexes need not match. The raw pointers
    // do not keep the pictures alive.
    QList<KTDEImage *> out;
    for (KTDEObject *item : items()) {
        if (auto *group = dynamic_cast<KTDEMaskGroup *>(item)) {
            if (auto picture = group->imageObject())
                out.append(picture.get());
        } else if (auto *picture = dynamic_cast<KTDEImage *>(item)) {
            out.append(picture);
        }
    }
    return out;
}

void KTDEImageInspectorController::setItems(const std::optional<Items> &list)
{
    // A file still being written was meant for the pictures shown so far.
    m_imageView->cancelPromisedFile();
    KTDEPlacementHostingInspector::setItems(list);
    if (!list)
        m_imageView->setImage(QImage()); // a detached pane keeps no picture
}

// Only results above 0 count, so a mask group for which checkMask gives -1 is not reported as
// having a mask.
bool KTDEImageInspectorController::isHaveMaskItem() const
{
    const Items list = originalItems();
    return std::any_of(list.begin(), list.end(), [](KTDEObject *o) { return checkMask(o) > 0; });
}

// True for an empty selection as well, which makes updateMaskCollection hide the chooser when
// nothing is selected.
bool KTDEImageInspectorController::isAllLocked() const
{
    const Items list = originalItems();
    return std::all_of(list.begin(), list.end(), [](KTDEObject *o) { return o->state().isLocked(); });
}

// isHidden tells whether the box itself was hidden, so the answer holds even while the whole pane
// is off screen; isVisible would then be false.
bool KTDEImageInspectorController::isEditMode() const
{
    return !m_editableButton->isHidden();
}

// Shows the box in edit mode and fills it from the pictures. Pictures that differ make it
// tristate, which editableButtonClicked later reads as the sign of a mixed state. Setting the
// state here emits no clicked signal, so nothing is written back. The box is disabled when the
// first selected item is a mask group.
void KTDEImageInspectorController::setEditMode(bool on)
{
    m_editableButton->setVisible(on);
    const QList<KTDEImage *> list = pictures();
    const std::optional<int> movable = KTDEImageInspectorValues::commonValue(list, [](KTDEImage *p) { return qint64(p->isMovable()); });
    if (movable) {
        m_editableButton->setTristate(false);
        m_editableButton->setChecked(*movable != 0);
    } else {
        m_editableButton->setTristate(true);
        m_editableButton->setCheckState(Qt::PartiallyChecked);
    }
    const Items selected = originalItems();
    m_editableButton->setEnabled(on && !selected.isEmpty() && !KTDEItemKinds::isKindOf<KTDEMaskGroup>(selected.first()));
}

// ---------------------------------------------------------------- refresh

void KTDEImageInspectorController::updateView()
{
    // changePictures and replaceFirstPicture raise the updating flag so that refreshes set off by
    // their single steps end here; they call this method once when done.
    if (isUpdatingItemsAttributes() || isAnyItemRotating())
        return;
    const QList<KTDEImage *> list = pictures();
    // A picture inside a mask group has a rotating state of its own, so it is asked separately
    // from the selected items.
    for (KTDEImage *p : list)
        if (p->state().isRotating())
            return;
    // While this is on, the mask list's handler and changePictures do nothing, so filling the
    // controls does not edit the items. It is set after the early returns, which therefore cannot
    // leave it on.
    m_settingControls = true;
    const Items selected = originalItems();
    setEditMode(!selected.isEmpty() && KTDEItemDrawing::isEditMode(selected.first()->link().designView()));
    m_values.update();
    updateMaskCollection();
    m_pages.updateImageSelectionTabItem();
    // With two or more items selected the well is not touched and keeps the picture it had.
    if (originalItems().size() < 2) {
        const QList<KTDEImage *> list = pictures();
        const KTDEImageRef image = list.isEmpty() ? nullptr : list.first()->image();
        m_imageView->setImage(image ? *image : QImage());
    }
    m_settingControls = false;
    updatePlacement();
}

void KTDEImageInspectorController::updateMaskCollection()
{
    // Locked items take no part in the choice of the shown mask: a locked oval beside an unlocked
    // rectangle shows the rectangle.
    Items unlocked;
    for (KTDEObject *item : originalItems())
        if (!item->state().isLocked())
            unlocked.append(item);
    // Entry 0 shows the picture that would be left without a mask.
    KTDEImage *picture = nullptr;
    if (!unlocked.isEmpty()) {
        if (auto *group = dynamic_cast<KTDEMaskGroup *>(unlocked.first()))
            picture = group->imageObject().get();
        else
            picture = dynamic_cast<KTDEImage *>(unlocked.first());
    }
    // Without a picture the entry keeps the icon it had.
    if (QListWidgetItem *none = m_maskCollectionView->item(0); none && picture && picture->image())
        none->setIcon(thumbnail(picture->image(), 40));
    m_maskCollectionView->setHidden(isAllLocked());
    // One differing item is enough for -1: masks 1 and 4 together have no common entry. With no
    // unlocked item the result is -1 from the start.
    int mask = unlocked.isEmpty() ? -1 : checkMask(unlocked.first());
    for (KTDEObject *item : unlocked)
        if (checkMask(item) != mask)
            mask = -1;
    if (mask >= 0 && mask < kMaskCount) {
        m_maskCollectionView->setCurrentRow(mask);
        m_maskCollectionView->scrollToItem(m_maskCollectionView->item(mask));
    } else {
        // Also reached for a mask number beyond the table. Clearing the current row is not enough
        // to drop the highlight in every case, so the selection is cleared as well, and the list
        // scrolls back to its top.
        m_maskCollectionView->setCurrentRow(-1);
        m_maskCollectionView->clearSelection();
        m_maskCollectionView->scrollToItem(m_maskCollectionView->item(0));
    }
}

// ---------------------------------------------------------------- edits

void KTDEImageInspectorController::changePictures(const QString &undoKey, const QList<KTDEImage *> &list,
                                                  const std::function<void(KTDEImage *)> &change)
{
    // Values that a refresh puts into the controls come back through here and must not be written
    // to the pictures again.
    if (m_settingControls || list.isEmpty())
        return;
    // One refresh after all pictures changed, one undo step for them all.
    setIsUpdatingItemsAttributes(true);
    changeItems(undoKey, [&] {
        for (KTDEImage *p : list)
            change(p);
    });
    // The flag has to be down before updateView, which would otherwise return at once and leave
    // the controls stale.
    setIsUpdatingItemsAttributes(false);
    updateView();
}

void KTDEImageInspectorController::editableButtonClicked()
{
    // A click on the mixed state makes all pictures movable, whatever state the click moved the
    // box to.
    if (m_editableButton->isTristate()) {
        m_editableButton->setTristate(false);
        m_editableButton->setChecked(true);
    }
    const bool movable = m_editableButton->isChecked();
    for (KTDEImage *p : pictures())
        p->setMovable(movable);
}

// Changing a mask means removing the old one and creating a new one, both through the host, which
// works on the selection. Index 0 stops after the removal. When a mask was replaced, the line
// type, style, width and colour of the old mask shape are then copied to the new one.
void KTDEImageInspectorController::chooseMask(int index)
{
    if (index < 0 || index >= kMaskCount || !host())
        return;
    // The items as they were: masks taken off hand their line to the new ones.
    QList<KTDEObjectRef> kept;
    // Shared references keep the old groups and their mask shapes alive after removeMask has taken
    // them out of the document; their line is read further down.
    for (KTDEObject *item : originalItems())
        kept.append(item->shared_from_this());
    KTDEDocument *design = document();
    KTDESettingViewHost *window = host();
    const bool removed = isHaveMaskItem();
    if (removed)
        window->removeMask();
    if (index > 0)
        window->createMask(kMasks[index].toolbarItem);
    if (removed && index > 0 && design && design->designView()) {
        // Old and new groups are paired by their place in the selection, and the shorter list sets
        // the limit: three old items and two new ones give two pairs.
        const QList<KTDEObject *> now = design->designView()->selectedGraphics();
        for (int i = 0; i < std::min(int(kept.size()), int(now.size())); ++i) {
            auto *old = dynamic_cast<KTDEMaskGroup *>(kept[i].get());
            auto *made = dynamic_cast<KTDEMaskGroup *>(now[i]);
            // A pair is skipped unless both sides are mask groups with a mask shape, as when a
            // plain picture was selected among the masked ones.
            if (!old || !made || !old->maskObject() || !made->maskObject())
                continue;
            const auto from = old->maskObject();
            const auto to = made->maskObject();
            to->setLineType(from->lineType());
            to->setLineStyle(from->lineStyle());
            to->style().setStrokeLineWidth(from->style().strokeLineWidth());
            to->style().setStrokeColor(from->style().strokeColor());
        }
    }
    window->selectMaskTabInInspector(index > 0);
}

void KTDEImageInspectorController::takeImageFrom(const QImage &image)
{
    if (image.isNull()) {
        // Nothing readable came: the well shows the picture again.
        const QList<KTDEImage *> list = pictures();
        const KTDEImageRef current = list.isEmpty() ? nullptr : list.first()->image();
        m_imageView->setImage(current ? *current : QImage());
        return;
    }
    replaceFirstPicture(image, true);
}

// Only the first picture is replaced, even when several are selected. The new image is fitted to
// the old frame in a single undo step.
void KTDEImageInspectorController::replaceFirstPicture(const QImage &image, bool keepAngle)
{
    const QList<KTDEImage *> list = pictures();
    if (list.isEmpty())
        return;
    KTDEImage *picture = list.first();
    // Angle and frame are read before setImage, so they describe the picture being replaced
    // whatever the steps below do to them.
    const double angle = picture->angle();
    const QRectF old = picture->bounds();
    setIsUpdatingItemsAttributes(true);
    changeItems(QStringLiteral("Replace Image"), [&] {
        picture->setImage(image);
        if (host())
            host()->resizeImageForReplaceMask(*picture, old);
        // The canvas draws with y growing downwards.
        picture->setBounds(KTDEUtil::adjustedCenterRectOther(picture->bounds(), old, true));
        // The angle goes on last, after the bounds have their final value.
        if (keepAngle)
            picture->setBoundsRotation(angle);
    });
    setIsUpdatingItemsAttributes(false);
    updateView();
}

void KTDEImageInspectorController::selectFileButtonClicked()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    QString folder = defaults.stringForKey(kOpenFolderKey);
    const QString path = openPanelRunner()(window(), &folder);
    // Stored before the path is checked, so the folder is remembered after a cancelled panel too.
    defaults.setString(folder, kOpenFolderKey);
    if (path.isEmpty())
        return;
    // Decoded on a worker thread; the pane takes it while it lives.
    vp::runInBackground(this, [this, path]() -> std::function<void()> {
        // The worker only reads the file. Everything that touches widgets or items is left to the
        // returned function.
        const QImage image = KTDEImageView::readPicture(path);
        return [this, path, image] {
            if (image.isNull())
                showReadError(path);
            else
                replaceFirstPicture(image, false);
        };
    });
}

void KTDEImageInspectorController::showReadError(const QString &path)
{
    // open() returns at once, so the box must outlive this method: it lives on the heap and
    // deletes itself when closed. The message names the file without its folder.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("VarnoPellik"),
                                vp::localizedString(QStringLiteral("KTDEImageReadFailed")).arg(QFileInfo(path).fileName()),
                                QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("imageReadFailedAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
