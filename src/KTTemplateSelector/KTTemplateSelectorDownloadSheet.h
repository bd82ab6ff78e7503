// The template selector's download of a chosen design: a design on disk
// (downloaded, local or shipped) is used as it is; otherwise the download
// sheet fetches it over the window, and a cancelled sheet is told apart
// from a failed download.
#pragma once

#include "KTDesignDownloadWindowController.h"
#include "KTTemplateSelectorCatalogue.h"

#include <QPointer>

#include <memory>

class QWidget;

class KTTemplateSelectorDownloadSheet : public KTDesignDownloadDelegate {
public:
    explicit KTTemplateSelectorDownloadSheet(QWidget *window);
    ~KTTemplateSelectorDownloadSheet() override;

    // Whether the design's file is on disk now.
    bool downloadItem(const std::shared_ptr<KTTemplateData> &item);
    // Whether the last download was cancelled by the user; asking clears it.
    bool takeCancelled();
    void completeDownloadProc(int code, bool isCancel) override;

private:
    // A child of the window: it may outlive this part while the window goes.
    QPointer<KTDesignDownloadWindowController> m_downloadWindowController;
    int m_sheetCode = 0;
    bool m_isCencel = false;
};
