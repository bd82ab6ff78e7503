// The page side of the contact-list print preview: the page navigation
// (first, previous, next, last), the page number, the zoom, the progress of
// a render, and the shown page as a PDF or the render's error in its place.
#pragma once

#include <QWidget>

class KTCMPrintPreviewRenderer;
class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QProgressBar;
class QStackedWidget;
namespace vp {
class SegmentedControl;
}

class KTCMPrintPreviewPageView : public QWidget {
    Q_OBJECT
public:
    // Navigation moves the renderer's page; the progress follows its renders.
    KTCMPrintPreviewPageView(KTCMPrintPreviewRenderer *renderer, QWidget *parent);

    // Shows the renderer's current page (or its error) and the page controls that fit it.
    void showCurrentPage();

private:
    void buildNavigation();
    void buildPageArea();

    KTCMPrintPreviewRenderer *m_renderer;
    QPdfView *m_pdfView = nullptr;
    QPdfDocument *m_pdf = nullptr;
    QBuffer *m_pdfBuffer = nullptr;
    QStackedWidget *m_previewStack = nullptr;
    QWidget *m_errorView = nullptr;
    QLabel *m_errorTitle = nullptr;
    QLabel *m_errorRecoverySuggestion = nullptr;
    QLabel *m_pageNumberField = nullptr;
    vp::SegmentedControl *m_backwardControl = nullptr;
    vp::SegmentedControl *m_forwardControl = nullptr;
    vp::SegmentedControl *m_zoomControl = nullptr;
    QProgressBar *m_progressIndicator = nullptr;
};
