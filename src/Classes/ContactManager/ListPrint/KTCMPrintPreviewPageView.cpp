// The preview's page side: navigation, zoom, progress, the page or the error.
#include "KTCMPrintPreviewPageView.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCMPrintPreviewRenderer.h"

#include "Platform/Foundation/Error.h"
#include "Platform/UI/SegmentedControl.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a page widget with a navigation row above a stack that holds either a PDF view or an
// error text. Page clicks go to the renderer as page numbers, while zoom clicks act on the PDF
// view alone. The widget keeps no page state of its own: showCurrentPage() reads the error, the
// PDF bytes and the page numbers from the renderer each time. Its owner has to call that method
// whenever the renderer reports a changed page, because the constructor connects just the progress
// bar.
constexpr double kMinZoom = 0.25, kMaxZoom = 4.0;

// The array references fix both text lists at two entries, so the loop below cannot run past them.
// The control belongs to the parent, but the caller still has to put it into a layout.
vp::SegmentedControl *twoSegments(QWidget *parent, const char *name, const QString (&labels)[2],
                                  const QString (&toolTips)[2])
{
    auto *control = new vp::SegmentedControl(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setSegmentCount(2);
    for (int i = 0; i < 2; ++i) {
        control->setLabel(labels[i], i);
        control->setToolTip(toolTips[i], i);
    }
    return control;
}

} // namespace

KTCMPrintPreviewPageView::KTCMPrintPreviewPageView(KTCMPrintPreviewRenderer *renderer, QWidget *parent)
    : QWidget(parent), m_renderer(renderer)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The order matters twice: buildPageArea() connects m_zoomControl, which buildNavigation()
    // creates, and the layout stacks its items in the order they are added, so the navigation ends
    // up on top.
    buildNavigation();
    buildPageArea();
    connect(m_renderer, &KTCMPrintPreviewRenderer::renderingChanged, this,
            [this](bool running) { m_progressIndicator->setVisible(running); });
}

void KTCMPrintPreviewPageView::buildNavigation()
{
    auto *navigation = new QHBoxLayout;
    // The cast relies on the constructor having installed a QVBoxLayout on this widget.
    static_cast<QVBoxLayout *>(layout())->addLayout(navigation);
    m_backwardControl = twoSegments(this, "backwardControl", {QStringLiteral("|◀"), QStringLiteral("◀")},
                                    {QStringLiteral("最初のページ"), QStringLiteral("前のページ")});
    m_pageNumberField = new QLabel(QStringLiteral("-/-"), this);
    m_pageNumberField->setObjectName(QStringLiteral("pageNumberField"));
    m_pageNumberField->setAlignment(Qt::AlignCenter);
    m_pageNumberField->setMinimumWidth(60);
    m_forwardControl = twoSegments(this, "forwardControl", {QStringLiteral("▶"), QStringLiteral("▶|")},
                                   {QStringLiteral("次のページ"), QStringLiteral("最後のページ")});
    m_zoomControl = twoSegments(this, "zoomControl", {QStringLiteral("−"), QStringLiteral("+")},
                                {QStringLiteral("縮小"), QStringLiteral("拡大")});
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // An empty range makes the bar a busy indicator; the renderer reports just start and end, no
    // steps in between.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setMaximumWidth(120);
    m_progressIndicator->hide();
    navigation->addWidget(m_backwardControl);
    navigation->addWidget(m_pageNumberField);
    navigation->addWidget(m_forwardControl);
    navigation->addStretch(1);
    navigation->addWidget(m_progressIndicator);
    navigation->addWidget(m_zoomControl);

    // No range check is needed here. The renderer refuses numbers outside 1 to lastPage and any
    // move while a render runs: on page 3 of 3 a step forward asks for 4 and is ignored.
    connect(m_forwardControl, &vp::SegmentedControl::segmentClicked, this, [this](int segment) {
        m_renderer->movePreviewPageTo(segment == 0 ? m_renderer->currentPage() + 1 : m_renderer->lastPage());
    });
    // The segments mirror the forward control: 0 is the outer jump to page 1, 1 is the single step
    // back.
    connect(m_backwardControl, &vp::SegmentedControl::segmentClicked, this, [this](int segment) {
        m_renderer->movePreviewPageTo(segment == 0 ? 1 : m_renderer->currentPage() - 1);
    });
}

void KTCMPrintPreviewPageView::buildPageArea()
{
    m_previewStack = new QStackedWidget(this);
    m_pdf = new QPdfDocument(this);
    m_pdfView = new QPdfView(m_previewStack);
    m_pdfView->setObjectName(QStringLiteral("pdfView"));
    m_pdfView->setPageMode(QPdfView::PageMode::SinglePage);
    // The view draws its page on this thread. Its own worker thread could
    // still be drawing the page of the file shown before when the next file
    // comes, and would put that picture up for it: every preview page is the
    // first page of a file of its own. Here the file changes between two
    // drawings, never during one.
    if (auto *renderer = m_pdfView->findChild<QPdfPageRenderer *>())
        renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitInView);
    m_pdfView->setContextMenuPolicy(Qt::NoContextMenu);
    m_pdfView->setMinimumSize(420, 480);
    m_errorView = new QWidget(m_previewStack);
    m_errorView->setObjectName(QStringLiteral("errorView"));
    auto *errorLayout = new QVBoxLayout(m_errorView);
    m_errorTitle = new QLabel(m_errorView);
    m_errorTitle->setObjectName(QStringLiteral("errorTitle"));
    m_errorTitle->setWordWrap(true);
    QFont bold = m_errorTitle->font();
    bold.setBold(true);
    m_errorTitle->setFont(bold);
    m_errorRecoverySuggestion = new QLabel(m_errorView);
    m_errorRecoverySuggestion->setObjectName(QStringLiteral("errorRecoverySuggestion"));
    m_errorRecoverySuggestion->setWordWrap(true);
    errorLayout->addStretch(1);
    errorLayout->addWidget(m_errorTitle, 0, Qt::AlignHCenter);
    errorLayout->addWidget(m_errorRecoverySuggestion, 0, Qt::AlignHCenter);
    errorLayout->addStretch(1);
    m_previewStack->addWidget(m_pdfView);
    m_previewStack->addWidget(m_errorView);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_previewStack, 1);

    connect(m_zoomControl, &vp::SegmentedControl::segmentClicked, this, [this](int segment) {
        // The view applies its zoom factor in Custom mode, so the mode has to leave FitInView for
        // the buttons to have an effect.
        m_pdfView->setZoomMode(QPdfView::ZoomMode::Custom);
        // Each click multiplies or divides by 1.25. From 1.0, six clicks up give about 3.81, and
        // the seventh would give 4.77 but is clamped to 4.0.
        const double factor = segment == 1 ? m_pdfView->zoomFactor() * 1.25 : m_pdfView->zoomFactor() / 1.25;
        m_pdfView->setZoomFactor(std::clamp(factor, kMinZoom, kMaxZoom));
    });
    // The clamp above returns the exact limits, so these strict comparisons switch off just the
    // segment that has reached its end.
    connect(m_pdfView, &QPdfView::zoomFactorChanged, this, [this](qreal factor) {
        m_zoomControl->setEnabled(factor > kMinZoom, 0);
        m_zoomControl->setEnabled(factor < kMaxZoom, 1);
    });
}

// Works in three steps: choose the error or PDF side of the stack, replace the loaded document,
// then fit the controls to the result. It can run before the first render, when there are no PDF
// bytes, and then shows "-/-" with the controls off.
void KTCMPrintPreviewPageView::showCurrentPage()
{
    const std::optional<vp::Error> &error = m_renderer->error();
    if (error) {
        m_errorTitle->setText(vp::presentableDescription(*error));
        // An error without a suggestion yields an empty string, which also clears the text of an
        // earlier error.
        m_errorRecoverySuggestion->setText(
            error->userInfo().value(QString::fromLatin1(vp::LocalizedRecoverySuggestionKey)).toString());
        m_previewStack->setCurrentWidget(m_errorView);
    } else {
        m_previewStack->setCurrentWidget(m_pdfView);
    }
    const QByteArray pdf = m_renderer->currentPdf();
    // The document reads from the buffer for as long as it shows it.
    m_pdf->close();
    // On the first call the pointer is null, which delete accepts. Resetting it afterwards keeps
    // the next call from deleting the same buffer twice when no new page is loaded.
    delete m_pdfBuffer;
    m_pdfBuffer = nullptr;
    if (!pdf.isEmpty() && !error) {
        m_pdfBuffer = new QBuffer(this);
        // The data has to be set before the buffer is opened, since QBuffer refuses setData()
        // while open. The buffer keeps its own reference to the bytes, so they outlive the local
        // variable.
        m_pdfBuffer->setData(pdf);
        m_pdfBuffer->open(QIODevice::ReadOnly);
        m_pdf->load(m_pdfBuffer);
    }
    // Bytes that do not load as a PDF are treated like no document at all.
    const bool hasDocument = m_pdf->status() == QPdfDocument::Status::Ready && m_pdf->pageCount() > 0;
    m_pdfView->setDocument(hasDocument ? m_pdf : nullptr);
    const int current = m_renderer->currentPage(), last = m_renderer->lastPage();
    if (!hasDocument) {
        m_pageNumberField->setText(QStringLiteral("-/-"));
        // The base class is named because the control has its own setEnabled() for a single
        // segment; here the whole control is switched.
        m_forwardControl->QWidget::setEnabled(false);
        m_backwardControl->QWidget::setEnabled(false);
        m_zoomControl->QWidget::setEnabled(false);
    } else {
        m_pageNumberField->setText(QStringLiteral("%1/%2").arg(current).arg(last));
        // On page 1 of 3 the forward control is on and the backward one off, on page 3 of 3 the
        // reverse, and with a single page both are off.
        const bool single = current == 0 || last <= 1;
        m_forwardControl->QWidget::setEnabled(!single && current < last);
        m_backwardControl->QWidget::setEnabled(!single && current > 1);
        m_zoomControl->QWidget::setEnabled(true);
    }
}
