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
#include "KTCommon/KTTabSegmentedControl.h"
#include "KTImageFilter/KTImageFilterCollectionView.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/UndoManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace KTDEInspectorTabs;

namespace {

const QString kSelectTab = QStringLiteral("画像");
const QString kMaskTab = QStringLiteral("マスク");
const QString kAdjustTab = QStringLiteral("調整");
const QString kFilterTab = QStringLiteral("フィルタ");
const QString kAutoCorrection = QStringLiteral("autocorrection");
const QString kEmptySelection = QStringLiteral("emptySelection");
const QString kOpenFolderKey = QStringLiteral("OPENDLG_IMG");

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
constexpr int kFreePathMask = 9;

KTDEImageInspectorController::OpenPanelRunner &openPanelRunner()
{
    static KTDEImageInspectorController::OpenPanelRunner runner = [](QWidget *parent, QString *directory) {
        QFileDialog panel(parent, QStringLiteral("画像ファイルを選択"), *directory);
        panel.setFileMode(QFileDialog::ExistingFile);
        QStringList patterns;
        for (const QString &type : KTImageUtil::filters())
            if (!type.contains(QLatin1Char('/')))
                patterns << QStringLiteral("*.") + type;
        panel.setMimeTypeFilters({});
        panel.setNameFilter(QStringLiteral("画像 (%1)").arg(patterns.join(QLatin1Char(' '))));
        const bool chosen = panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty();
        *directory = panel.directory().absolutePath();
        return chosen ? panel.selectedFiles().first() : QString();
    };
    return runner;
}

bool autoAdjustOnly(const KTDEImage *p) { return p->autoAdjust() && p->filterID().isEmpty(); }

template <typename Get>
std::optional<int> common(const QList<KTDEImage *> &list, Get get)
{
    if (list.isEmpty())
        return std::nullopt;
    const qint64 first = get(list.first());
    for (KTDEImage *p : list)
        if (get(p) != first)
            return std::nullopt;
    return int(first);
}

// A chooser of entries drawn as icons in a grid.
QListWidget *iconList(QWidget *parent, const char *name, int iconSide, QSize grid)
{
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
    return image && !image->isNull() ? QIcon(QPixmap::fromImage(image->scaled(side, side, Qt::KeepAspectRatio)))
                                     : QIcon();
}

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

KTDEImageInspectorController::~KTDEImageInspectorController()
{
    // The selection page is owned here while it is out of the tab view.
    if (m_imageSelectionTabItem && m_tabView->indexOf(m_imageSelectionTabItem) < 0)
        delete m_imageSelectionTabItem;
}

void KTDEImageInspectorController::setOpenPanelRunner(OpenPanelRunner runner)
{
    openPanelRunner() = std::move(runner);
}

bool KTDEImageInspectorController::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDEImage>(item) || isItemMaskAndEditingImage(item);
}

bool KTDEImageInspectorController::isItemMaskAndEditingImage(KTDEObject *item)
{
    return KTDEItemKinds::maskGroupMode(item) == KTDEMaskGroup::ModeImage;
}

int KTDEImageInspectorController::checkMask(KTDEObject *item)
{
    auto *group = dynamic_cast<KTDEMaskGroup *>(item);
    if (!group)
        return 0;
    const auto mask = group->maskObject();
    if (!mask)
        return -1;
    for (int i = 1; i < kMaskCount; ++i)
        if (KTDEItemKinds::isExactly(mask.get(), kMasks[i].shapeClass))
            return i;
    return KTDEItemKinds::isExactly(mask.get(), "KTDEBezierPath") ? kFreePathMask : -1;
}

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
    m_editableButton->hide();
    connect(m_editableButton, &QCheckBox::clicked, this, [this] { editableButtonClicked(); });
    top->addWidget(m_editableButton);
    content->addLayout(top);

    m_tabSegmentedControl =
        newSegments(this, {kSelectTab, kMaskTab, kAdjustTab, kFilterTab}, "tabSegmentedControl");
    m_tabSegmentedControl->setSelectedSegment(0);
    m_tabSegmentedControlForMultipleSelection =
        newSegments(this, {kMaskTab, kAdjustTab, kFilterTab}, "tabSegmentedControlForMultipleSelection");
    m_tabSegmentedControlForMultipleSelection->setSelectedSegment(0);
    m_tabSegmentedControlForMultipleSelection->hide();
    content->addWidget(m_tabSegmentedControl);
    content->addWidget(m_tabSegmentedControlForMultipleSelection);
    m_maskHorizontalLine = new QFrame(this);
    m_maskHorizontalLine->setObjectName(QStringLiteral("maskHorizontalLine"));
    m_maskHorizontalLine->setFrameShape(QFrame::HLine);
    m_maskHorizontalLine->hide();
    content->addWidget(m_maskHorizontalLine);
    // The second row of tabs, for the mask inspector.
    m_lowerSegmentedControl =
        newSegments(this, {kAdjustTab, kFilterTab, vp::localizedString(QStringLiteral("ShapeLabelInMaskInspector"))},
                    "lowerSegmentedControl");
    m_lowerSegmentedControl->hide();
    content->addWidget(m_lowerSegmentedControl);
    for (KTTabSegmentedControl *c :
         {m_tabSegmentedControl, m_tabSegmentedControlForMultipleSelection, m_lowerSegmentedControl})
        connect(c, &KTTabSegmentedControl::action, this, [this, c] { selectSegment(c); });

    m_tabView = new QStackedWidget(this);
    m_tabView->setObjectName(QStringLiteral("tabView"));
    m_imageSelectionTabItem = labelPage(buildSelectPage(), kSelectTab, QStringLiteral("select"));
    m_tabView->addWidget(m_imageSelectionTabItem);
    m_tabView->addWidget(labelPage(buildMaskPage(), kMaskTab));
    m_tabView->addWidget(labelPage(buildAdjustPage(), kAdjustTab));
    m_tabView->addWidget(labelPage(buildFilterPage(), kFilterTab));
    m_imageSelectionTabItemIndex = m_tabView->indexOf(m_imageSelectionTabItem);
    content->addWidget(m_tabView);
}

QWidget *KTDEImageInspectorController::buildSelectPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_imageView = new KTDEImageView(page);
    layout->addWidget(m_imageView);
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
        if (!m_settingControls && row >= 0)
            chooseMask(row);
    });
    return page;
}

QWidget *KTDEImageInspectorController::buildAdjustPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_brightness = new KTDEInspectorValueRow(page, QStringLiteral("brightness"), -100, 100);
    m_contrast = new KTDEInspectorValueRow(page, QStringLiteral("contrast"), -100, 100);
    m_saturation = new KTDEInspectorValueRow(page, QStringLiteral("saturation"), -100, 100);
    m_imageAlpha = new KTDEInspectorValueRow(page, QStringLiteral("imageAlpha"), 0, 100);
    form->addRow(QStringLiteral("明るさ"), m_brightness->widget());
    form->addRow(QStringLiteral("コントラスト"), m_contrast->widget());
    form->addRow(QStringLiteral("彩度"), m_saturation->widget());
    form->addRow(QStringLiteral("不透明度"), m_imageAlpha->widget());
    connect(m_brightness, &KTDEInspectorValueRow::valueChosen, this, [this](int v) {
        changePictures(QStringLiteral("ChangeImageBrightness"), pictures(), [v](KTDEImage *p) { p->setBrightness(v); });
    });
    connect(m_contrast, &KTDEInspectorValueRow::valueChosen, this, [this](int v) {
        changePictures(QStringLiteral("ChangeImageContrast"), pictures(), [v](KTDEImage *p) { p->setContrast(v); });
    });
    connect(m_saturation, &KTDEInspectorValueRow::valueChosen, this, [this](int v) {
        changePictures(QStringLiteral("ChangeImageSaturation"), pictures(), [v](KTDEImage *p) { p->setSaturation(v); });
    });
    connect(m_imageAlpha, &KTDEInspectorValueRow::valueChosen, this, [this](int v) {
        changePictures(QStringLiteral("ChangeImageAlpha"), pictures(), [v](KTDEImage *p) { p->setImageAlpha(v); });
    });
    m_revertButton = new QPushButton(QStringLiteral("元に戻す"), page);
    m_revertButton->setObjectName(QStringLiteral("revertButton"));
    connect(m_revertButton, &QPushButton::clicked, this, [this] { revertEdit(); });
    form->addRow(m_revertButton);
    return page;
}

QWidget *KTDEImageInspectorController::buildFilterPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    auto *picker = new KTImageFilterCollectionView(page);
    m_filterThumbnailCollectionView = picker;
    form->addRow(m_filterThumbnailCollectionView);
    connect(picker, &KTImageFilterCollectionView::didSelectFilterItem, this, [this](const QString &id) {
        if (!m_settingControls)
            chooseFilter(id);
    });
    m_filterRate = new KTDEInspectorValueRow(page, QStringLiteral("filterRate"), 0, 100);
    form->addRow(QStringLiteral("強さ"), m_filterRate->widget());
    connect(m_filterRate, &KTDEInspectorValueRow::valueChosen, this, [this](int v) {
        changePictures(QStringLiteral("ChangeImageFilterRate"), itemsWithoutAutoAdjust(),
                       [v](KTDEImage *p) { p->setFilterRate(v); });
    });
    return page;
}

// ---------------------------------------------------------------- items

QList<KTDEImage *> KTDEImageInspectorController::pictures() const
{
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

QList<KTDEImage *> KTDEImageInspectorController::itemsWithoutAutoAdjust() const
{
    QList<KTDEImage *> out;
    for (KTDEImage *p : pictures())
        if (!autoAdjustOnly(p))
            out.append(p);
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

bool KTDEImageInspectorController::isAllSameFilter() const
{
    const QList<KTDEImage *> list = pictures();
    return std::all_of(list.begin(), list.end(), [&](KTDEImage *p) {
        const QString a = p->filterID(), b = list.first()->filterID();
        return a.isNull() == b.isNull() && a == b;
    });
}

bool KTDEImageInspectorController::isAllAutoAdjust() const
{
    const QList<KTDEImage *> list = pictures();
    return std::all_of(list.begin(), list.end(), autoAdjustOnly);
}

bool KTDEImageInspectorController::isHaveMaskItem() const
{
    const Items list = originalItems();
    return std::any_of(list.begin(), list.end(), [](KTDEObject *o) { return checkMask(o) > 0; });
}

bool KTDEImageInspectorController::isAllLocked() const
{
    const Items list = originalItems();
    return std::all_of(list.begin(), list.end(), [](KTDEObject *o) { return o->isLocked(); });
}

bool KTDEImageInspectorController::isEditMode() const
{
    return !m_editableButton->isHidden();
}

void KTDEImageInspectorController::setEditMode(bool on)
{
    m_editableButton->setVisible(on);
    const QList<KTDEImage *> list = pictures();
    const std::optional<int> movable = common(list, [](KTDEImage *p) { return qint64(p->isMovable()); });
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
    if (isUpdatingItemsAttributes() || isAnyItemRotating())
        return;
    const QList<KTDEImage *> list = pictures();
    for (KTDEImage *p : list)
        if (p->isRotating())
            return;
    m_settingControls = true;
    const Items selected = originalItems();
    setEditMode(!selected.isEmpty() && KTDEObject::isEditMode(selected.first()->designView()));
    updateFilterThumbnailCollection();
    updateMaskCollection();
    updateValueControls();
    m_filterRate->setEnabled(!isAllAutoAdjust());
    updateImageSelectionTabItem();
    m_settingControls = false;
    updatePlacement();
}

void KTDEImageInspectorController::updateValueControls()
{
    const QList<KTDEImage *> list = pictures();
    m_brightness->showValue(common(list, [](KTDEImage *p) { return p->brightness(); }), 0);
    m_contrast->showValue(common(list, [](KTDEImage *p) { return p->contrast(); }), 0);
    m_saturation->showValue(common(list, [](KTDEImage *p) { return p->saturation(); }), 0);
    m_imageAlpha->showValue(common(list, [](KTDEImage *p) { return p->imageAlpha(); }), m_imageAlpha->maximum());
    const QList<KTDEImage *> rated = isAllAutoAdjust() ? list : itemsWithoutAutoAdjust();
    m_filterRate->showValue(common(rated, [](KTDEImage *p) { return p->filterRate(); }), m_filterRate->maximum());
}

void KTDEImageInspectorController::updateFilterThumbnailCollection()
{
    auto *picker = static_cast<KTImageFilterCollectionView *>(m_filterThumbnailCollectionView);
    const QList<KTDEImage *> list = pictures();
    KTDEImage *first = list.isEmpty() ? nullptr : list.first();
    if (first && first->image())
        picker->setImage(*first->image());
    QString id;
    if (first && !isAllSameFilter())
        id = kEmptySelection;
    else if (first && autoAdjustOnly(first))
        id = kAutoCorrection;
    else if (first)
        id = first->filterID();
    picker->setSelectionItemID(id.isEmpty() ? QString() : id);
    picker->ensureVisible();
}

void KTDEImageInspectorController::updateMaskCollection()
{
    Items unlocked;
    for (KTDEObject *item : originalItems())
        if (!item->isLocked())
            unlocked.append(item);
    // Entry 0 shows the picture that would be left without a mask.
    KTDEImage *picture = nullptr;
    if (!unlocked.isEmpty()) {
        if (auto *group = dynamic_cast<KTDEMaskGroup *>(unlocked.first()))
            picture = group->imageObject().get();
        else
            picture = dynamic_cast<KTDEImage *>(unlocked.first());
    }
    if (QListWidgetItem *none = m_maskCollectionView->item(0); none && picture && picture->image())
        none->setIcon(thumbnail(picture->image(), 40));
    m_maskCollectionView->setHidden(isAllLocked());
    int mask = unlocked.isEmpty() ? -1 : checkMask(unlocked.first());
    for (KTDEObject *item : unlocked)
        if (checkMask(item) != mask)
            mask = -1;
    if (mask >= 0 && mask < kMaskCount) {
        m_maskCollectionView->setCurrentRow(mask);
        m_maskCollectionView->scrollToItem(m_maskCollectionView->item(mask));
    } else {
        m_maskCollectionView->setCurrentRow(-1);
        m_maskCollectionView->clearSelection();
        m_maskCollectionView->scrollToItem(m_maskCollectionView->item(0));
    }
}

// ---------------------------------------------------------------- tabs

bool KTDEImageInspectorController::hasImageSelectionTabItem() const
{
    return m_imageSelectionTabItem && m_tabView->indexOf(m_imageSelectionTabItem) >= 0;
}

void KTDEImageInspectorController::updateImageSelectionTabItem()
{
    if (!m_imageSelectionTabItem)
        return;
    if (originalItems().size() < 2) {
        if (!hasImageSelectionTabItem())
            m_tabView->insertWidget(std::min(m_imageSelectionTabItemIndex, int(m_tabView->count())),
                                    m_imageSelectionTabItem);
        m_tabSegmentedControl->show();
        m_tabSegmentedControlForMultipleSelection->hide();
        const QString lower = selectedLabel(m_lowerSegmentedControl);
        selectPageWithLabel(m_tabView, lower.isEmpty() ? selectedLabel(m_tabSegmentedControl) : lower);
        const QList<KTDEImage *> list = pictures();
        const KTDEImageRef image = list.isEmpty() ? nullptr : list.first()->image();
        m_imageView->setImage(image ? *image : QImage());
    } else {
        if (hasImageSelectionTabItem())
            m_tabView->removeWidget(m_imageSelectionTabItem);
        m_tabSegmentedControl->hide();
        m_tabSegmentedControlForMultipleSelection->show();
        selectPageWithLabel(m_tabView, selectedLabel(m_tabSegmentedControlForMultipleSelection));
    }
}

void KTDEImageInspectorController::selectSegment(KTTabSegmentedControl *sender)
{
    if ((sender == m_tabSegmentedControl || sender == m_tabSegmentedControlForMultipleSelection) &&
        !m_lowerSegmentedControl->isHidden())
        m_lowerSegmentedControl->setSelectedSegment(-1);
    else if (sender == m_lowerSegmentedControl)
        m_tabSegmentedControl->setSelectedSegment(-1);
    selectPageWithLabel(m_tabView, selectedLabel(sender));
}

void KTDEImageInspectorController::selectMaskTab()
{
    if (originalItems().size() < 2) {
        selectLabel(m_tabSegmentedControl, kMaskTab);
        m_lowerSegmentedControl->setSelectedSegment(-1);
    } else {
        selectLabel(m_tabSegmentedControlForMultipleSelection, kMaskTab);
    }
    selectPageWithLabel(m_tabView, kMaskTab);
}

// ---------------------------------------------------------------- edits

void KTDEImageInspectorController::changePictures(const QString &undoKey, const QList<KTDEImage *> &list,
                                                  const std::function<void(KTDEImage *)> &change)
{
    if (m_settingControls || list.isEmpty())
        return;
    // One refresh after all pictures changed, one undo step for them all.
    setIsUpdatingItemsAttributes(true);
    changeItems(undoKey, [&] {
        for (KTDEImage *p : list)
            change(p);
    });
    setIsUpdatingItemsAttributes(false);
    updateView();
}

void KTDEImageInspectorController::editableButtonClicked()
{
    if (m_editableButton->isTristate()) {
        m_editableButton->setTristate(false);
        m_editableButton->setChecked(true);
    }
    const bool movable = m_editableButton->isChecked();
    for (KTDEImage *p : pictures())
        p->setMovable(movable);
}

void KTDEImageInspectorController::revertEdit()
{
    changePictures(QStringLiteral("RevertImageToOriginal"), pictures(), [](KTDEImage *p) { p->revertToOriginal(); });
}

void KTDEImageInspectorController::chooseFilter(const QString &filterID)
{
    const bool automatic = filterID == kAutoCorrection;
    const QString id = automatic ? QString() : filterID;
    changePictures(QStringLiteral("ChangeImageFilter"), pictures(),
                   [automatic, id](KTDEImage *p) { p->changeAutoAdjustFilterID(automatic, id); });
}

void KTDEImageInspectorController::chooseMask(int index)
{
    if (index < 0 || index >= kMaskCount || !host())
        return;
    // The items as they were: masks taken off hand their line to the new ones.
    QList<KTDEObjectRef> kept;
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
        const QList<KTDEObject *> now = design->designView()->selectedGraphics();
        for (int i = 0; i < std::min(int(kept.size()), int(now.size())); ++i) {
            auto *old = dynamic_cast<KTDEMaskGroup *>(kept[i].get());
            auto *made = dynamic_cast<KTDEMaskGroup *>(now[i]);
            if (!old || !made || !old->maskObject() || !made->maskObject())
                continue;
            const auto from = old->maskObject();
            const auto to = made->maskObject();
            to->setLineType(from->lineType());
            to->setLineStyle(from->lineStyle());
            to->setStrokeLineWidth(from->strokeLineWidth());
            to->setStrokeColor(from->strokeColor());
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

void KTDEImageInspectorController::replaceFirstPicture(const QImage &image, bool keepAngle)
{
    const QList<KTDEImage *> list = pictures();
    if (list.isEmpty())
        return;
    KTDEImage *picture = list.first();
    const double angle = picture->angle();
    const QRectF old = picture->bounds();
    setIsUpdatingItemsAttributes(true);
    changeItems(QStringLiteral("Replace Image"), [&] {
        picture->setImage(image);
        if (host())
            host()->resizeImageForReplaceMask(*picture, old);
        // The canvas draws with y growing downwards.
        picture->setBounds(KTDEUtil::adjustedCenterRectOther(picture->bounds(), old, true));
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
    defaults.setString(folder, kOpenFolderKey);
    if (path.isEmpty())
        return;
    const QImage image = KTDEImageView::readPicture(path);
    if (image.isNull()) {
        showReadError(path);
        return;
    }
    replaceFirstPicture(image, false);
}

void KTDEImageInspectorController::showReadError(const QString &path)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("VarnoPellik"),
                                vp::localizedString(QStringLiteral("KTDEImageReadFailed")).arg(QFileInfo(path).fileName()),
                                QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("imageReadFailedAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
