// The inspector of pictures: the image well (a new picture by drop, paste
// or file), brightness, contrast, saturation and opacity, the filter and its
// strength or automatic adjustment, the mask chooser that puts pictures into
// a mask shape or takes them out again, the movable check box of template
// editing, revert, and the placement pane below. It edits every selected
// picture, and the picture of every selected mask group whose picture is
// being edited. The rows of tabs with their pages (pages()) and the
// adjustment and filter values (values()) are parts of their own. The mask
// inspector builds on it.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorPages.h"
#include "Classes/DesignEditor/Inspector/KTDEImageInspectorValues.h"
#include "Classes/DesignEditor/Inspector/KTDEPlacementHostingInspector.h"

#include <functional>

class KTDEImage;
class KTDEImageView;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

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
    bool isHaveMaskItem() const;
    bool isAllLocked() const;

    // Shows the mask tab (after a mask was set or taken off).
    void selectMaskTab() { m_pages.selectMaskTab(); }

    // What the controls do.
    void takeImageFrom(const QImage &image);
    void selectFileButtonClicked();
    void editableButtonClicked();
    void chooseMask(int index);

    // One undo step changing the pictures, then one refresh; nothing while
    // the controls are being set from the pictures.
    void changePictures(const QString &undoKey, const QList<KTDEImage *> &pictures,
                        const std::function<void(KTDEImage *)> &change);
    bool isSettingControls() const { return m_settingControls; }

    // The file panel: given the folder to start in, answers the chosen file
    // (empty when cancelled) and leaves the folder it ended in. Tests set one.
    using OpenPanelRunner = std::function<QString(QWidget *parent, QString *directory)>;
    static void setOpenPanelRunner(OpenPanelRunner runner);

    // The controls, by their role.
    KTDEImageView *imageView() const { return m_imageView; }
    QCheckBox *editableButton() const { return m_editableButton; }
    QPushButton *selectFileButton() const { return m_selectFileButton; }
    QPushButton *imageBrowserButton() const { return m_imageBrowserButton; }
    QLabel *captionLabel() const { return m_captionLabel; }
    QListWidget *maskCollectionView() const { return m_maskCollectionView; }
    // The rows of tabs and the pages; the adjustment and filter values.
    KTDEImageInspectorPages &pages() { return m_pages; }
    KTDEImageInspectorValues &values() { return m_values; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }

private:
    void buildControls();
    QWidget *buildSelectPage();
    QWidget *buildMaskPage();
    void updateMaskCollection();
    void replaceFirstPicture(const QImage &image, bool keepAngle);
    void showReadError(const QString &path);

    KTDEImageView *m_imageView = nullptr;
    QCheckBox *m_editableButton = nullptr;
    QPushButton *m_selectFileButton = nullptr;
    QPushButton *m_imageBrowserButton = nullptr;
    QLabel *m_captionLabel = nullptr;
    QListWidget *m_maskCollectionView = nullptr;
    KTDEImageInspectorPages m_pages{*this};
    KTDEImageInspectorValues m_values{*this};
    bool m_settingControls = false;
};
