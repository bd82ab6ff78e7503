// The pen tool: owns the stroke model, the drawing overlay and the settings
// panel, records strokes from the overlay's mouse events, and renders what
// was drawn as one picture penImageMagnification() times its drawn size,
// handed to the delegate on End with its top-left canvas point.
#pragma once

#include "KTHandwritingPen/KTHandwritingPenInspectorView.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutView.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutViewModel.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

class KTHandwritingPenLayoutViewControllerDelegate {
public:
    virtual ~KTHandwritingPenLayoutViewControllerDelegate() = default;
    // The picture (null when nothing lies on the overlay) and its top-left
    // point in canvas coordinates.
    virtual void didEndHandwritingPen(const QImage &image, QPointF point) = 0;
    virtual void didCancelHandwritingPen() = 0;
};

namespace KTHandwritingPenUtil {
// 6, or 3 on a high-resolution display.
double penImageMagnification();
} // namespace KTHandwritingPenUtil

class KTHandwritingPenLayoutViewController : public QObject {
    Q_OBJECT
public:
    static constexpr double KTHandwritinPenPenImageMagnification = 6.0;

    explicit KTHandwritingPenLayoutViewController(KTHandwritingPenLayoutViewControllerDelegate *delegate);
    ~KTHandwritingPenLayoutViewController() override;

    KTHandwritingPenLayoutView *view() const { return m_view; }
    KTHandwritingPenInspectorView *handwritingInspectorView() const { return m_inspector; }
    vp::UndoManager *handwritingPenUndoManager() { return &m_model.undoManager(); }
    KTHandwritingPenLayoutViewModel &model() { return m_model; }
    bool isDrawingPen() const { return m_isDrawingPen; }

    QImage createLayoutViewImage() const;
    QRectF layoutViewImageRect() const { return m_model.layoutViewImageRect(); }

    // The overlay's events, in canvas points.
    void mouseDown(QPointF point);
    void mouseDragged(QPointF point);
    void mouseUp(QPointF point);

    // The panel's buttons.
    void didClickResetButton();
    void didClickCancelButton();
    void didClickEndButton();

private:
    void redraw();
    void penChanged();

    KTHandwritingPenLayoutViewControllerDelegate *m_delegate;
    KTHandwritingPenLayoutViewModel m_model;
    // Both views may end up owned by the host's widgets, which can go first.
    QPointer<KTHandwritingPenLayoutView> m_view;
    QPointer<KTHandwritingPenInspectorView> m_inspector;
    std::optional<QPointF> m_firstDragEvent;
    bool m_isDrawingPen = false;
    bool m_isFirstDragged = false;
    std::vector<vp::ScopedObserver> m_undoObservers;
};
