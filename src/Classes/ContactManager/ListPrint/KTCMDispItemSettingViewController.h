// The display-item editor: the items of one category that a setting can
// display (名前, 住所, 連絡先, その他, 挨拶状, and the history items of an
// event view or preset) beside the items it displays, in order. Items move
// over by double click, drag and drop and the add buttons (the one a row
// shows under the mouse, and 追加 for the selected rows), leave by the delete
// key and the remove buttons, are reordered by dragging within the list and
// renamed in place. For print settings a pop-up chooses the preset, with
// "save to preset" and a button that removes the user's preset.
//
// Notifications (object: the editor): "KTCMDispItemSettingViewAddPresetSheetWillBegin",
// "KTCMDispItemSettingViewAddPresetSheetDidEnd", "KTCMDispItemSettingViewWillAddPreset",
// "KTCMDispItemSettingViewDidAddPreset", "KTCMDispItemSettingViewWillRemovePreset",
// "KTCMDispItemSettingViewDidRemovePreset".
#pragma once

#include "Classes/ContactManager/ListPrint/KTCMBaseDispItemSetting.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class KTCMAvailableDispItemModel;
class KTCMContactListPrintSetting;
class KTCMContactListPrintSettingPreset;
class KTCMDispItemListModel;
class KTCMDispItemPresetBar;
class KTCMDispItemTableView;
class QListView;
class QMimeData;
class QPushButton;
class QStackedWidget;
namespace vp {
class SegmentedControl;
}

// What the hosting window hears of the editor's changes; every call is optional.
class KTCMDispItemSettingViewDelegate {
public:
    virtual ~KTCMDispItemSettingViewDelegate() = default;
    virtual void dispItemSettingWillAddItems(KTCMBaseDispItemSetting &, const QList<KTCMDispItem> &) {}
    virtual void dispItemSettingDidAddItems(KTCMBaseDispItemSetting &, const QList<KTCMDispItem> &) {}
    virtual void dispItemSettingWillInsertItems(KTCMBaseDispItemSetting &, const QList<KTCMDispItem> &) {}
    virtual void dispItemSettingDidInsertItems(KTCMBaseDispItemSetting &, const QList<KTCMDispItem> &) {}
    virtual void dispItemSettingWillRemoveItems(KTCMBaseDispItemSetting &, const QList<KTCMDispItem> &) {}
    virtual void dispItemSettingDidRemoveItems(KTCMBaseDispItemSetting &, const QList<KTCMDispItem> &) {}
    virtual void dispItemSettingWillMoveItems(KTCMBaseDispItemSetting &, const QList<KTCMDispItem> &) {}
    virtual void dispItemSettingDidMoveItems(KTCMBaseDispItemSetting &, const QList<KTCMDispItem> &) {}
    // The preset about to be selected; then the one selected before (null: none).
    virtual void dispItemSettingWillPresetChange(KTCMBaseDispItemSetting &, const KTCMContactListPrintSettingPreset &) {}
    virtual void dispItemSettingDidPresetChange(KTCMBaseDispItemSetting &, const KTCMContactListPrintSettingPreset *) {}
};

class KTCMDispItemSettingViewController : public QWidget {
    Q_OBJECT
public:
    explicit KTCMDispItemSettingViewController(QWidget *parent = nullptr);
    ~KTCMDispItemSettingViewController() override;

    // The setting edited (not owned) and set up at once.
    void setDispItemSetting(KTCMBaseDispItemSetting *setting);
    KTCMBaseDispItemSetting *dispItemSetting() const { return m_setting; }
    void setDelegate(KTCMDispItemSettingViewDelegate *delegate) { m_delegate = delegate; }
    // Fills the category lists and the preset pop-up from the setting.
    void setup();
    void reloadData();

    // The preset row (label, pop-up, remove button, name sheet).
    KTCMDispItemPresetBar &presetBar() const { return *m_presetBar; }
    // A user's preset is selected.
    bool canRemovePreset() const;

    // The editing operations of the setting, with the list kept in step.
    void addToDisplayItems(const QList<KTCMDispItem> &items);
    void insertIntoDisplayItems(const QList<KTCMDispItem> &items, qsizetype index);
    void removeFromDisplayItems(const QList<KTCMDispItem> &items);
    void moveDisplayItems(const QList<KTCMDispItem> &items, qsizetype index);

    // Presets (print settings): applies the preset at an index; saves the
    // items shown as a new user preset under a name asked for; removes the
    // selected user preset.
    void selectPreset(qsizetype presetIndex);
    void addPresetClicked();
    void removePresetButtonClicked();

    // Takes a drop at a row of the displayed list: a move from the list
    // itself, an insertion from an available list.
    bool acceptDrop(const QMimeData *mime, int row);
    // The available item at a row of a category list is appended unless shown.
    void availableItemDoubleClicked(int category, int row);

    vp::SegmentedControl *categorySegmentedControl() const { return m_category; }
    QListView *availableTableView(int category) const;
    KTCMAvailableDispItemModel *availableModel(int category) const;
    // The list of the category shown (the event list while a history preset is chosen).
    QListView *currentCategoryTableView() const;
    KTCMDispItemTableView *displayItemsTableView() const { return m_displayed; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }

private:
    using ItemsCallback = void (KTCMDispItemSettingViewDelegate::*)(KTCMBaseDispItemSetting &,
                                                                     const QList<KTCMDispItem> &);
    // One edit of the displayed items between the delegate's will and did calls;
    // the edited items are selected afterwards.
    void changeDisplayItems(const QList<KTCMDispItem> &items, ItemsCallback will, const std::function<void()> &change,
                            ItemsCallback did);
    KTCMContactListPrintSetting *printSetting() const;
    void fillCategory(int category);
    void presetSelected(int popUpIndex);
    void presetSelectionDidChange();
    void selectRowsOf(const QList<KTCMDispItem> &items);
    void updateControls();
    void post(const char *name);
    KTCMDispItem itemForIdentifier(const QString &identifier);

    KTCMBaseDispItemSetting *m_setting = nullptr;
    KTCMDispItemSettingViewDelegate *m_delegate = nullptr;
    vp::SegmentedControl *m_category = nullptr;
    QStackedWidget *m_tabs = nullptr;
    std::array<QListView *, 6> m_tables{};
    std::array<KTCMAvailableDispItemModel *, 6> m_models{};
    KTCMDispItemTableView *m_displayed = nullptr;
    KTCMDispItemListModel *m_displayedModel = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    std::unique_ptr<KTCMDispItemPresetBar> m_presetBar;
    qsizetype m_lastSelectedPresetIndex = 0;
    vp::ScopedObserver m_presetObserver;
};
