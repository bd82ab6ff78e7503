// The arrangement tab ("配置"): the paper's aspect ratio and its reverse,
// the layout mode (template, mosaic, centre) with the settings panel of the
// mode, and random tilting of the frames and its reset.
#pragma once

#include "KTCollage/InspectorView/Arrangement/Mosaic/KTCollageInspectorArrangementFrameCountViewController.h"
#include "KTCollage/InspectorView/Arrangement/Template/KTCollageInspectorArrangementTemplateViewController.h"
#include "KTCollage/InspectorView/KTCollageInspectorDelegate.h"

#include <QPointer>
#include <QVariantList>
#include <QWidget>

#include <memory>

// Holds the tab's widgets and three settings panels, one for templates and two of the same
// frame-count class for mosaic and centre. The panels know nothing of this class: they report
// picks and counts through std::function callbacks given to their constructors. The delegate and
// data source are kept as raw pointers, and the layout type starts at the template layout.
class QComboBox;
class QPushButton;
class QStackedWidget;

// Inline gives the whole program one QString per key instead of one per including file.
inline const QString KTCollageInspectorArrangementAspectRatioWidthKey = QStringLiteral("width");
inline const QString KTCollageInspectorArrangementAspectRatioHeightKey = QStringLiteral("height");

class KTCollageInspectorArrangementTabViewController {
public:
    KTCollageInspectorArrangementTabViewController(KTCollageInspectorViewControllerDelegate *delegate,
                                                   KTCollageInspectorViewControllerDataSource *dataSource,
                                                   std::function<void()> didChangeUseAllPhotoState);
    ~KTCollageInspectorArrangementTabViewController();

    // Entries {title: {width, height}}, and "separator" strings.
    static const QVariantList &aspectRatioPopupMenuList();
    static const QVariantMap &aspectRatioPopupMenuDictionary();

    // Null once the view has been deleted elsewhere, for instance by its Qt parent; the control
    // getters below return raw pointers that are not cleared then.
    QWidget *view() const { return m_view; }
    QComboBox *aspectRatioPopupMenuButton() const { return m_ratioPopup; }
    QComboBox *layoutSettingPopupButton() const { return m_layoutPopup; }
    QPushButton *reverseAspectRatioButton() const { return m_reverseButton; }
    QPushButton *frameRotateButton() const { return m_rotateButton; }
    QPushButton *resetFrameRotateButton() const { return m_resetRotateButton; }
    // The three panel getters dereference their unique_ptr, so the panels must exist before a
    // call.
    KTCollageInspectorArrangementTemplateViewController &templateViewController() { return *m_template; }
    KTCollageInspectorArrangementFrameCountViewController &mosaicViewController() { return *m_mosaic; }
    KTCollageInspectorArrangementFrameCountViewController &centerViewController() { return *m_center; }
    int layoutType() const { return m_layoutType; }
    bool isAllUsePhoto() const;

    void fixControlsForEditArea();
    // The frame-count panels take 0 as off and other values as on.
    void setUseAllPhotoControlState(int state);
    void setUseAllPhotoControlEnabled(bool enabled);
    void switchDisplayLayoutSettingView(int type);

private:
    void setupAspectRatioPopupMenu();
    void selectAspectPopupMenuWidthAspectRatio(QSizeF ratio);
    void aspectRatioPopupAction();
    void layoutPopupAction();
    void setCanReverseAspectRatio(bool on);

    QPointer<QWidget> m_view;
    KTCollageInspectorViewControllerDelegate *m_delegate;
    KTCollageInspectorViewControllerDataSource *m_dataSource;
    QComboBox *m_ratioPopup = nullptr;
    QComboBox *m_layoutPopup = nullptr;
    QPushButton *m_reverseButton = nullptr;
    QPushButton *m_rotateButton = nullptr;
    QPushButton *m_resetRotateButton = nullptr;
    QStackedWidget *m_layoutSettingView = nullptr;
    // Destroyed after the destructor body has run. Each panel deletes its own view through a
    // QPointer, so it does not matter whether a parent widget has already taken that view down.
    std::unique_ptr<KTCollageInspectorArrangementTemplateViewController> m_template;
    std::unique_ptr<KTCollageInspectorArrangementFrameCountViewController> m_mosaic;
    std::unique_ptr<KTCollageInspectorArrangementFrameCountViewController> m_center;
    int m_layoutType = KTCollageLayoutTypeTemplate;
};
