// The rendering side of the print preview: change notifications become
// render requests, merged while a render runs (a pending redraw becomes a
// layout, a pending layout absorbs every further request); each render
// runs on a worker thread over copies of the option, the print setting, the
// group and the filter taken on the main thread when it starts, and over
// what a layout prints of the contacts, read there too (the worker touches
// no object of the book), and prints
// only the current page into a private temporary PDF that is read back into
// memory and removed. Rendered pages stay cached until the next layout or
// redraw; moving to a cached page shows it without rendering.
#pragma once

#include "Classes/ContactManager/ListPrint/KTCMContactListPrintSetting.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintDocument.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintOption.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Print/PrintInfo.h"

#include <QByteArray>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

class GroupInfItem;
class KTCMAddressBook;

class KTCMPrintPreviewRenderer : public QObject {
    Q_OBJECT
public:
    // What a render prints, copied on the main thread.
    struct Snapshot {
        KTCMPrintOption option;
        KTCMContactListPrintSetting setting;
        GroupInfItem *group = nullptr;
        std::optional<KTCMPrintHistoryQuery> filter;
        vp::PrintInfo printInfo;
    };
    using SnapshotProvider = std::function<Snapshot()>;

    KTCMPrintPreviewRenderer(KTCMAddressBook *book, SnapshotProvider snapshot, QObject *parent = nullptr);
    // Waits for a render still running.
    ~KTCMPrintPreviewRenderer() override;

    // A new layout, and a redraw of the current one (colours, texts).
    void previewShouldUpdate();
    void previewShouldDisplay();
    // Shows page n (1..lastPage): from the cache or rendered.
    void movePreviewPageTo(int n);
    // While terminating no render starts.
    void setTerminating(bool terminating) { m_terminating = terminating; }

    int currentPage() const { return m_currentPage; }
    int lastPage() const { return m_lastPage; }
    bool isPreviewUpdating() const { return m_running; }
    bool hasPendingRequest() const { return m_pending != -1; }
    const std::optional<vp::Error> &error() const { return m_error; }
    // The PDF of the page shown (empty without one).
    QByteArray currentPdf() const { return m_shownPdf; }
    // Layouts made so far (each prepare of a print document).
    int layoutCount() const { return m_layouts; }

    // Called on the worker at the start of every render; tests hold a
    // render there to send changes while it runs.
    static void setRenderGate(std::function<void()> gate);

signals:
    // The page shown or the error changed.
    void pageChanged();
    void renderingChanged(bool running);

private:
    struct Result;
    void doUpdatePreview();
    void start(int mode, int page);
    void finish(const std::shared_ptr<Result> &result);

    KTCMAddressBook *m_book;
    SnapshotProvider m_snapshot;
    QThreadPool m_pool;
    std::shared_ptr<KTCMPrintDocument> m_document;
    QList<QByteArray> m_cache;
    QByteArray m_shownPdf;
    std::optional<vp::Error> m_error;
    int m_pending = -1; // -1 none, 0 layout, 1 redraw
    int m_currentPage = 1;
    int m_lastPage = 1;
    int m_layouts = 0;
    int m_runningMode = -1;
    bool m_running = false;
    bool m_terminating = false;
};
