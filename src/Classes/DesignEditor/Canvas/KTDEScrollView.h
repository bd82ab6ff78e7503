// The scroll view of the design canvas: it holds one KTDEDesignView over its
// viewport, owns the zoom (fixed steps, a free factor from a pinch, or fit to
// window) and the horizontal and vertical scrolling, and keeps the sheet
// centred when it is smaller than the visible area.
#pragma once
#include <QAbstractScrollArea>
#include <QList>
#include <QPointF>

class KTDEDesignView;
class KTDERulerView;

class KTDEScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The stored factor of fit-to-window zoom.
    static constexpr double FitToWindow = 999;

    explicit KTDEScrollView(QWidget *parent = nullptr);
    ~KTDEScrollView() override;

    KTDEDesignView *designView() const { return m_canvas; }

    // The eight steps of the zoom list (0.5 to 4).
    static const QList<double> &scaleFactorList();
    static double minScaleFactor() { return scaleFactorList().first(); }
    static double maxScaleFactor() { return scaleFactorList().last(); }

    // 999 in fit mode.
    double scaleFactor() const { return m_scaleFactor; }
    // The factor in use.
    double adjustedScaleFactor() const;
    // f = 0 or 999 fits the sheet to the window. With adjust, f snaps to the
    // first step at least 0.99 x f; past the last step it fits to the window.
    void setScaleFactor(double f, bool adjust = false);
    // A free factor (pinch), held between the smallest and the largest step.
    void setScaleFactorForGesture(double f);
    void zoomIn();
    void zoomOut();
    // The effective factor is below the largest step (enables zoom in).
    bool availableZoomOut() const;
    // The effective factor is above the smallest step (enables zoom out).
    bool availableZoomIn() const;
    static int zoomInIndex(double x, int i);
    static int zoomOutIndex(double x, int i);
    static double nextZoomInValue(double x);
    static double nextZoomOutValue(double x);
    // Pinch zoom: increments of magnification; a short pinch (fewer than 4
    // changes) ends on the next step in its direction. Nothing in fit mode.
    void gestureStateBegin(double increment);
    void gestureStateChanged(double increment);
    void gestureStateEnded(double increment);
    // "100 %" style title of the factor in use.
    QString scaleFactorTitle() const;

    void setRulersVisible(bool on);
    bool rulersVisible() const { return m_rulersVisible; }
    KTDERulerView *horizontalRuler() const { return m_hRuler; }
    KTDERulerView *verticalRuler() const { return m_vRuler; }
    void updateRulers();

    // Widget pixel of the canvas bounds' top-left corner.
    QPointF pixelOffset() const;
    void adjustViewByWindowSizeScale();
    void updateScrollBars();
    // Scrolls so that a rectangle (sheet points) is visible.
    void scrollRectToVisible(const QRectF &r);
    // The visible part of the canvas in sheet points.
    QRectF documentVisibleRect() const;

signals:
    void scaleFactorChanged(double factor);
    // A horizontal two-finger swipe: positive to the previous addressee,
    // negative to the next.
    void pageSwiped(double amount);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    bool event(QEvent *e) override;

private:
    void applyScale(double f);
    void layoutRulers();
    int selectedIndex() const;

    KTDEDesignView *m_canvas = nullptr;
    KTDERulerView *m_hRuler = nullptr;
    KTDERulerView *m_vRuler = nullptr;
    double m_scaleFactor = FitToWindow;
    double m_fitFactor = 1;
    bool m_rulersVisible = false;
    int m_stateChangeCount = 0;
    double m_magnificationDiffSum = 0;
};
