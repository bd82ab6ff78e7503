// Preview renders: request merging, the worker and the page cache.
#include "KTCMPrintPreviewRenderer.h"

#include "KTCMContactListPrintView.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Print/PrintOperation.h"

#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// The test gate, set on the main thread and copied by each worker under the lock.
QMutex &gateLock()
{
    static QMutex lock;
    return lock;
}

std::function<void()> &renderGate()
{
    static std::function<void()> gate;
    return gate;
}

std::function<void()> currentGate()
{
    const QMutexLocker locker(&gateLock());
    return renderGate();
}

// One page of a printout as a source of its own.
class SinglePage : public vp::PageSource {
public:
    SinglePage(vp::PageSource &source, int page) : m_source(source), m_page(page) {}
    int pageCount() const override { return 1; }
    bool drawPage(QPainter &painter, const vp::PageContext &context, vp::Error *error) override
    {
        vp::PageContext c = context;
        c.page = m_page;
        return m_source.drawPage(painter, c, error);
    }

private:
    vp::PageSource &m_source;
    int m_page;
};

} // namespace

struct KTCMPrintPreviewRenderer::Result {
    int mode = 0;
    int page = 1;
    int lastPage = 1;
    QByteArray pdf;
    std::optional<vp::Error> error;
};

void KTCMPrintPreviewRenderer::setRenderGate(std::function<void()> gate)
{
    const QMutexLocker locker(&gateLock());
    renderGate() = std::move(gate);
}

KTCMPrintPreviewRenderer::KTCMPrintPreviewRenderer(KTCMAddressBook *book, SnapshotProvider snapshot, QObject *parent)
    : QObject(parent), m_book(book), m_snapshot(std::move(snapshot))
{
    m_pool.setMaxThreadCount(1);
}

KTCMPrintPreviewRenderer::~KTCMPrintPreviewRenderer()
{
    m_pool.waitForDone();
}

void KTCMPrintPreviewRenderer::previewShouldUpdate()
{
    if (m_pending != 0) {
        m_pending = 0;
        doUpdatePreview();
    }
}

void KTCMPrintPreviewRenderer::previewShouldDisplay()
{
    if (m_pending == -1) {
        m_pending = 1;
        doUpdatePreview();
    }
}

void KTCMPrintPreviewRenderer::doUpdatePreview()
{
    if (m_pending == -1 || m_running || m_terminating)
        return;
    const KTCMPrintOption option = m_snapshot().option;
    // A redraw after an error, or of columns scaled onto one page, lays out again.
    const int mode = m_pending == 0 || m_error || !m_document || option.listLayout().printColumnType == 1 ? 0 : 1;
    m_pending = -1;
    start(mode, m_currentPage);
}

void KTCMPrintPreviewRenderer::movePreviewPageTo(int n)
{
    if (n < 1 || n > m_lastPage || m_running)
        return;
    m_currentPage = n;
    if (n - 1 < m_cache.size() && !m_cache.at(n - 1).isEmpty()) {
        m_shownPdf = m_cache.at(n - 1);
        emit pageChanged();
        return;
    }
    start(2, n);
}

void KTCMPrintPreviewRenderer::start(int mode, int page)
{
    // Everything the worker reads is copied here, on the main thread.
    const Snapshot snapshot = m_snapshot();
    const vp::PrintInfo info = KTCMPrintDocument::printInfoFromPrintInfo(snapshot.printInfo, &snapshot.option);
    if (mode == 0 || !m_document) {
        mode = 0;
        m_document = std::make_shared<KTCMPrintDocument>(m_book, info);
        m_document->setPrintSetting(snapshot.setting);
        m_document->setTargetGroup(snapshot.group);
        m_document->setPrintFilter(snapshot.filter);
    }
    m_document->setPrintOption(snapshot.option);
    // What the pages show of the contacts is read here, and what changes
    // them (their section keys and print caches) done here: the worker
    // touches no object of the book.
    if (mode == 0)
        m_document->gatherContacts();
    m_running = true;
    m_runningMode = mode;
    emit renderingChanged(true);
    std::shared_ptr<KTCMPrintDocument> document = m_document;
    auto result = std::make_shared<Result>();
    result->mode = mode;
    result->page = page;
    QPointer<KTCMPrintPreviewRenderer> self(this);
    vp::startOnPool(m_pool, [self, document, result, mode] {
        if (const std::function<void()> gate = currentGate())
            gate();
        if (mode == 0) {
            if (auto e = document->prepare())
                result->error = *e;
        } else if (mode == 1) {
            document->invalidatePrintOption();
        }
        if (!result->error) {
            result->lastPage = std::max<int>(1, int(document->pageCount()));
            result->page = std::min(result->page, result->lastPage);
            // A private folder of its own, removed with the file when the page is read.
            QTemporaryDir dir;
            vp::Error error;
            if (!dir.isValid()) {
                result->error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                          QStringLiteral("プレビューの一時ファイルを作れません。"));
            } else {
                const QString path = dir.filePath(QStringLiteral("preview.pdf"));
                KTCMContactListPrintView view(document);
                SinglePage one(view, result->page);
                vp::PrintInfo info = document->printInfo();
                info.margins = {};
                info.jobDisposition = vp::JobDisposition::Preview;
                vp::PrintOperation operation(one, info);
                if (!operation.runToPdf(path, &error)) {
                    result->error = error;
                } else {
                    QFile file(path);
                    if (file.open(QIODevice::ReadOnly))
                        result->pdf = file.readAll();
                    else
                        result->error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain),
                                                  vp::FileReadUnknownError, file.errorString());
                }
            }
        }
        vp::queueOnThreadOf(self.data(), [self, result] {
            if (self)
                self->finish(result);
        });
    });
}

void KTCMPrintPreviewRenderer::finish(const std::shared_ptr<Result> &result)
{
    m_running = false;
    if (result->mode == 0)
        ++m_layouts;
    if (result->error) {
        m_error = result->error;
        m_shownPdf.clear();
        m_cache.clear();
        m_document.reset();
    } else {
        m_error.reset();
        m_lastPage = result->lastPage;
        m_currentPage = result->page;
        if (result->mode != 2) {
            m_cache = QList<QByteArray>(m_lastPage);
        }
        if (m_cache.size() != m_lastPage)
            m_cache.resize(m_lastPage);
        m_cache[m_currentPage - 1] = result->pdf;
        m_shownPdf = result->pdf;
    }
    emit renderingChanged(false);
    emit pageChanged();
    // A request that came while this render ran starts now; after a page
    // change too, so that no change made meanwhile is lost.
    doUpdatePreview();
}
