// Fetching a clip-art item by its catalogue id before it is placed: the
// item's file when the clip-art browser has it on disk, else a download to
// the item's local path behind a progress sheet on the sender's window; a
// failed download falls back to the newest older version on disk, and
// without one the user sees the offline or download-error alert.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

// What the clip-art browser tells about a catalogue item (the browser
// installs one; without one nothing can be fetched).
class KTImageBrowserCatalog {
public:
    virtual ~KTImageBrowserCatalog() = default;
    // The item's file when it is on disk, else empty (whether it holds a
    // readable picture is checked by the fetch, off the window's thread).
    virtual QString contentPathForItem(const QString &catalogueId) = 0;
    // Where a download of the item goes, and where it comes from.
    virtual QString localContentPathForItem(const QString &catalogueId) = 0;
    virtual QUrl downloadURLForItem(const QString &catalogueId) = 0;
    // The newest older version of the item on disk, else empty.
    virtual QString newestOlderLocalVersionForItem(const QString &catalogueId) = 0;
};

class KTImageBrowseritemDownload {
public:
    static void setCatalog(std::shared_ptr<KTImageBrowserCatalog> catalog);
    static std::shared_ptr<KTImageBrowserCatalog> catalog();

    // Calls callBack with the path of the item's file on the main thread
    // once a worker thread found it a readable picture (the file on disk,
    // else a download, else the newest older version); never when nothing
    // could be had.
    static void downloadImageProc(const QString &catalogueId, QWidget *sender,
                                  std::function<void(const QString &path)> callBack);

    // How the alert is shown (a sheet on the sender's window by default).
    using AlertPresenter = std::function<void(std::unique_ptr<QMessageBox> alert, QWidget *sender)>;
    static void setAlertPresenter(AlertPresenter presenter);
    // Whether the network is reachable (the system's answer by default).
    static void setReachability(std::function<bool()> reachable);
};
