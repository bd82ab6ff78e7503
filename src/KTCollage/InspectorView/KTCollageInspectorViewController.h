// The collage window's inspector: the tabs "配置", "写真枠" and "効果",
// chosen by label. It brings the effect tab forward when a frame with a
// photo becomes selected, lets undoable actions bring their tab forward
// again on undo and redo, and keeps the effect tab's remove-photo button
// off while the arrangement uses all photos.
#pragma once

#include "KTCollage/InspectorView/Arrangement/KTCollageInspectorArrangementTabViewController.h"
#include "KTCollage/InspectorView/EffectTab/KTCollageInspectorEffectTabViewController.h"
#include "KTCollage/InspectorView/PhotoFrameTab/KTCollageInspectorPhotoFrameTabViewController.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QPointer>
#include <QStringList>
#include <QTabWidget>

#include <memory>



const QStringList &KTCollageInspectorTabLabelList();
QString KTCollageInspectorTabLabel(qsizetype index);

class KTCollageInspectorViewController {
public:
    KTCollageInspectorViewController(KTCollageInspectorViewControllerDelegate *delegate,
                                     KTCollageInspectorViewControllerDataSource *dataSource);
    ~KTCollageInspectorViewController();

    QWidget *view() const { return m_tabView; }
    QTabWidget *tabView() const { return m_tabView; }
    KTCollageInspectorArrangementTabViewController &arrangementTabViewController() { return *m_arrangement; }
    KTCollageInspectorPhotoFrameTabViewController &photoFrameTabViewController() { return *m_photoFrame; }
    KTCollageInspectorEffectTabViewController &effectTabViewController() { return *m_effect; }

    // Registers itself for undo, then shows the tab of that index.
    void selectTabForUndo(qsizetype index);
    void selectTabWithLabel(const QString &label);
    void updateRemoveImageButtonEnabled();

private:
    QPointer<QTabWidget> m_tabView;
    std::unique_ptr<KTCollageInspectorArrangementTabViewController> m_arrangement;
    std::unique_ptr<KTCollageInspectorPhotoFrameTabViewController> m_photoFrame;
    std::unique_ptr<KTCollageInspectorEffectTabViewController> m_effect;
    vp::ScopedObserver m_selectObserver;
};
