// What a canvas shows besides its items, and how: whether the sheet has a
// layout, the grid spacing, the printable-area frame, the knobs hidden while
// the keyboard nudges the selection, and the export modes (JPEG, and the
// secret mode of the Quick Look images, in which the items that show
// addressee data are not drawn). A change redraws the canvas.
#pragma once
#include <QRectF>
#include <QTimer>

class KTDEDesignView;

class KTDEDesignViewDisplay {
public:
    explicit KTDEDesignViewDisplay(KTDEDesignView &view);

    bool hasLayout() const { return m_hasLayout; }
    void setHasLayout(bool on);
    double gridSpacing() const { return m_gridSpacing; }
    void setGridSpacing(double mm);
    bool isShowPrintableArea() const { return m_isShowPrintableArea; }
    void setIsShowPrintableArea(bool on);
    // The printable rectangle of the paper in sheet points (the frame drawn
    // when the printable area is shown); empty for none.
    void setPrintableAreaRect(const QRectF &r) { m_printableRect = r; }
    QRectF printableAreaRect() const { return m_printableRect; }

    bool knobsHidden() const { return m_knobsHidden; }
    void setKnobsHidden(bool on);
    // Hides the knobs without a redraw and shows them again half a second
    // after the last call.
    void hideKnobsForAWhile();

    void beginExportToJPEG() { m_exportingToJPEG = true; }
    void endExportToJPEG() { m_exportingToJPEG = false; }
    bool isExportingToJPEG() const { return m_exportingToJPEG; }
    void beginExportToQuickLookInSecret();
    void endExportToQuickLookInSecret();
    bool isExportingToQuickLookInSecret() const { return m_secret; }

private:
    KTDEDesignView &m_view;
    QTimer m_unhideKnobsTimer;
    double m_gridSpacing = 8;
    QRectF m_printableRect;
    bool m_hasLayout = false;
    bool m_isShowPrintableArea = false;
    bool m_knobsHidden = false;
    bool m_exportingToJPEG = false;
    bool m_secret = false;
};
