// The rendering view of online print order images. It draws one page of the
// design into the card's whole sheet and fits it to the print service:
// the design side of ordinary paper is squeezed into the service's printable
// area, the block copy of the address side is clipped to that area, text of
// the address side on photo paper is cut back out of the service's small
// unprintable box (painted white), and thumbnails and previews show a cyan
// frame around the printable area with a red label above it.
//
// Pixel geometry is given at exportingDPIForNetPrint (the export sets 300);
// item geometry is in millimetres, the view draws in points.
#pragma once
#include "Classes/DesignEditor/Window/KTDERenderingView.h"

class KTDENetPrintRenderingView : public KTDERenderingView {
public:
    // layoutSize: the design's layout in millimetres (the view's bounds).
    KTDENetPrintRenderingView(const QList<KTDEObjectRef> &graphics, KTDEDocument *document, QSizeF layoutSize);

    bool exportingToThumnailAndPreviewForNetPrint() const { return m_preview; }
    void setExportingToThumnailAndPreviewForNetPrint(bool on) { m_preview = on; }
    bool isExportingToDesign() const { return m_design; }
    void setIsExportingToDesign(bool on) { m_design = on; }
    bool isExportingToPhoto() const { return m_photo; }
    void setIsExportingToPhoto(bool on) { m_photo = on; }
    qint64 printPage() const { return m_printPage; }
    void setPrintPage(qint64 page) { m_printPage = page; }
    qint64 exportingDPIForNetPrint() const { return m_dpi; }
    void setExportingDPIForNetPrint(qint64 dpi) { m_dpi = dpi; }

    // The view's bounds in points.
    QRectF bounds() const { return m_bounds; }

    // The service's unprintable box of a portrait (isVertical) or landscape
    // sheet, in millimetres from the sheet's top left.
    QRectF unprintableArea(bool isVertical) const;
    // Whether a movable picture, a shape or a group reaches into the box.
    bool hasObjectInUnprintableArea(bool isVertical) const;
    // Cuts a text-like item back to end where the box begins (portrait) or
    // to begin where it ends (landscape); false when too little would be left.
    bool correctObjectInUnprintableArea(KTDEObject &item, const QRectF &unprintableRect, bool isVertical) const;

    static bool shouldCorrectItem(const KTDEObject &item);
    static bool shouldAlertItem(const KTDEObject &item);
    static QRectF convertItemMM(const KTDEObject &item);
    static bool isIncludedInUnprintableArea(const KTDEObject &item, const QRectF &unprintableRect);

protected:
    QRectF settingRectProcess(const QRectF &) override { return m_bounds; }
    void beforeDrawingProcess(QPainter &painter, const QRectF &rect) override;
    QRectF clipProcess(const QRectF &rect, const KTDERenderingInfo &info, const QRectF &clip) override;
    bool correctProcess(const QRectF &rect, KTDEObject &item) override;
    void drawProcess(QPainter &painter, KTDEObject &item) override;
    void afterDrawingProcess(QPainter &painter, const QRectF &rect) override;

private:
    // The sheet's size in pixels at the view's resolution.
    QSizeF pixelSize(const QRectF &rect) const;
    void clipPrintableArea(QPainter &painter, const QRectF &rect);
    void scaleDownInsidePrintableArea(QPainter &painter, const QRectF &rect) const;
    void drawWhite(QPainter &painter, const QRectF &rect) const;
    void drawPrintableArea(QPainter &painter, const QRectF &rect) const;

    QRectF m_bounds;
    // The design's items that the box warns about, with their place in
    // millimetres, taken from the design itself (a print copy does not keep
    // whether a picture is locked).
    QList<QRectF> m_alertRects;
    bool m_preview = false;
    bool m_design = false;
    bool m_photo = false;
    qint64 m_printPage = 0;
    qint64 m_dpi = 0;
};
