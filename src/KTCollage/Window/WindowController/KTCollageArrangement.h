// The collage's whole-layout settings: the number of visible frames, the
// paper ratio and the tilt, all undoable; the layouts the arrangement tab
// asks for (a template, a random mosaic or centre layout of a frame count,
// one frame per photo); and the inspector brought up to date after an undo
// or redo.
#pragma once

#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageInspectorControlStartValue.h"
#include "KTCollage/Common/KTCollageRandomTemplateGenerator.h"
#include "KTCollage/InspectorView/KTCollageInspectorDelegate.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QSizeF>

class KTCollageWindowController;

class KTCollageArrangement {
public:
    explicit KTCollageArrangement(KTCollageWindowController &controller);

    const KTCollageCollageEditAreaRatio &collageEditAreaRatio() const { return m_collageEditAreaRatio; }
    bool isFrameRotate() const { return m_isFrameRotate; }
    KTCollageInspectorControlStartValue &startInspectorControlValue() { return m_startInspectorControlValue; }

    void setCollageFrameVisibleCount(quint64 count);
    void setCollageFrameVisibleCountNoUndo(quint64 count);
    void setCollageEditAreaRatio(const KTCollageCollageEditAreaRatio &ratio);
    void setIsFrameRotate(bool on);

    void didChangeAspectRatio(QSizeF size);
    void reverseAspectRatio();
    void displayTempleteToEditView(const KTCollageTemplate &t);
    void frameCountChanged(KTCollageLayoutType layout, KTCollageChange change, double count);
    void useAllPhoto(KTCollageLayoutType layout);
    void randomRotateVisibleCollageFrames();
    void resetRotateVisibleCollageFrames();
    // The arrangement tab's "use all photos": frames then follow the photo list.
    bool isUseAllPhoto();

private:
    KTCollageRateLayout randomLayout(KTCollageLayoutType layout, qint64 count) const;
    void setupFramesUsedAllImageWithFrames(const KTCollageRateLayout &layout);
    void didChangeUndoManager();

    KTCollageWindowController &m_controller;
    bool m_isFrameRotate = false;
    // A count changed by undo or redo redraws the frames once the step is done.
    bool m_isResetEditLayerWhenChangeUndoManager = false;
    KTCollageCollageEditAreaRatio m_collageEditAreaRatio = KTCollageCollageEditAreaRatio::defaultEditAreaRatio();
    KTCollageInspectorControlStartValue m_startInspectorControlValue;
    vp::ScopedObserver m_didUndoObserver;
    vp::ScopedObserver m_didRedoObserver;
};
