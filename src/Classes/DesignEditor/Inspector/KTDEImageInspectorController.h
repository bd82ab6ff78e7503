// The inspector of pictures: the image well (a new picture by drop, paste
// or file), brightness, contrast, saturation and opacity, the filter and its
// strength or automatic adjustment, the mask chooser that puts pictures into
// a mask shape or takes them out again, the movable check box of template
// editing, revert, and the placement pane below. It edits every selected
// picture, and the picture of every selected mask group whose picture is
// being edited. The mask inspector builds on it.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEPlacementHostingInspector.h"

#include <functional>

class KTDEImage;
class KTDEImageView;
class KTDEInspectorValueRow;
class KTTabSegmentedControl;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

class KTDEImageInspectorController : public KTDEPlacementHostingInspector {
    Q_OBJECT
public:
    explicit KTDEImageInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEImageInspectorController() override;

    // Pictures, and mask groups whose picture is being edited.
    static bool acceptsItem(KTDEObject *item);
    static bool isItemMaskAndEditingImage(KTDEObject *item);

    // The mask chooser's entries: 0 no mask, 1 to 8 the mask shapes.
    static constexpr int kMaskCount = 9;
    // The chooser index of the item's mask: 0 for no mask group, 9 for a
    // free pen path, -1 for a mask shape the chooser does not offer.
    static int checkMask(KTDEObject *item);
    // The toolbar item whose shape masks with the entry (0 for entry 0).
    static int maskToolbarItem(int index);
    static QString maskNameKey(int index);

    // The pictures edited: the selected items with each mask group replaced
    // by its picture. originalItems() are the items as selected.
    QList<KTDEImage *> pictures() const;
    Items originalItems() const { return items(); }

    void setItems(const std::optional<Items> &items) override;
    void updateView() override;

    // Template editing shows the movable check box.
    bool isEditMode() const;
    void setEditMode(bool on);

    // Selection queries.
    bool isAllSameFilter() const;
    bool isAllAutoAdjust() const;
    bool isHaveMaskItem() const;
    bool isAllLocked() const;

    // Shows the mask tab (after a mask was set or taken off).
    void selectMaskTab();
    bool hasImageSelectionTabItem() const;
    void selectSegment(KTTabSegmentedControl *sender);

    // What the controls do.
    void takeImageFrom(const QImage &image);
    void selectFileButtonClicked();
    void revertEdit();
    void editableButtonClicked();
    void chooseMask(int index);
    void chooseFilter(const QString &filterID);

    // The file panel: given the folder to start in, answers the chosen file
    // (empty when cancelled) and leaves the folder it ended in. Tests set one.
    using OpenPanelRunner = std::function<QString(QWidget *parent, QString *directory)>;
    static void setOpenPanelRunner(OpenPanelRunner runner);

    // The controls, by their role.
    KTDEImageView *imageView() const { return m_imageView; }
    QCheckBox *editableButton() const { return m_editableButton; }
    QPushButton *selectFileButton() const { return m_selectFileButton; }
    QPushButton *imageBrowserButton() const { return m_imageBrowserButton; }
    QPushButton *revertButton() const { return m_revertButton; }
    QLabel *captionLabel() const { return m_captionLabel; }
    QStackedWidget *tabView() const { return m_tabView; }
    KTTabSegmentedControl *tabSegmentedControl() const { return m_tabSegmentedControl; }
    KTTabSegmentedControl *tabSegmentedControlForMultipleSelection() const { return m_tabSegmentedControlForMultipleSelection; }
    KTTabSegmentedControl *lowerSegmentedControl() const { return m_lowerSegmentedControl; }
    QFrame *maskHorizontalLine() const { return m_maskHorizontalLine; }
    QListWidget *maskCollectionView() const { return m_maskCollectionView; }
    QListWidget *filterThumbnailCollectionView() const { return m_filterThumbnailCollectionView; }
    KTDEInspectorValueRow *brightnessControls() const { return m_brightness; }
    KTDEInspectorValueRow *contrastControls() const { return m_contrast; }
    KTDEInspectorValueRow *saturationControls() const { return m_saturation; }
    KTDEInspectorValueRow *imageAlphaControls() const { return m_imageAlpha; }
    KTDEInspectorValueRow *filterRateControls() const { return m_filterRate; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    // The tabs of one selected item and of several.
    void updateImageSelectionTabItem();

private:
    void buildControls();
    QWidget *buildSelectPage();
    QWidget *buildMaskPage();
    QWidget *buildAdjustPage();
    QWidget *buildFilterPage();
    void updateFilterThumbnailCollection();
    void updateMaskCollection();
    void updateValueControls();
    void changePictures(const QString &undoKey, const QList<KTDEImage *> &pictures,
                        const std::function<void(KTDEImage *)> &change);
    void replaceFirstPicture(const QImage &image, bool keepAngle);
    void showReadError(const QString &path);
    QList<KTDEImage *> itemsWithoutAutoAdjust() const;

    KTDEImageView *m_imageView = nullptr;
    QCheckBox *m_editableButton = nullptr;
    QPushButton *m_selectFileButton = nullptr;
    QPushButton *m_imageBrowserButton = nullptr;
    QPushButton *m_revertButton = nullptr;
    QLabel *m_captionLabel = nullptr;
    QStackedWidget *m_tabView = nullptr;
    KTTabSegmentedControl *m_tabSegmentedControl = nullptr;
    KTTabSegmentedControl *m_tabSegmentedControlForMultipleSelection = nullptr;
    KTTabSegmentedControl *m_lowerSegmentedControl = nullptr;
    QFrame *m_maskHorizontalLine = nullptr;
    QListWidget *m_maskCollectionView = nullptr;
    QListWidget *m_filterThumbnailCollectionView = nullptr;
    KTDEInspectorValueRow *m_brightness = nullptr;
    KTDEInspectorValueRow *m_contrast = nullptr;
    KTDEInspectorValueRow *m_saturation = nullptr;
    KTDEInspectorValueRow *m_imageAlpha = nullptr;
    KTDEInspectorValueRow *m_filterRate = nullptr;
    // The picture-selection page, kept while it is out of the tab view.
    QWidget *m_imageSelectionTabItem = nullptr;
    int m_imageSelectionTabItemIndex = 0;
    bool m_settingControls = false;
};
