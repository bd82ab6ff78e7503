// The template selector's design download behind the download sheet.
#include "KTTemplateSelectorDownloadSheet.h"

#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"

KTTemplateSelectorDownloadSheet::KTTemplateSelectorDownloadSheet(QWidget *window)
    : m_downloadWindowController(new KTDesignDownloadWindowController(window))
{
    m_downloadWindowController->setDelegate(this);
}

KTTemplateSelectorDownloadSheet::~KTTemplateSelectorDownloadSheet()
{
    // The pointer is already null if the window deleted the controller first. Otherwise the
    // controller lives on and must not keep calling a delegate that is gone.
    if (m_downloadWindowController)
        m_downloadWindowController->setDelegate(nullptr);
}

bool KTTemplateSelectorDownloadSheet::downloadItem(const std::shared_ptr<KTTemplateData> &item)
{
    // Set up before the disk check, because both the already-downloaded path and the download path
    // below use the controller.
    m_downloadWindowController->setUp(item->contentsUrl(), item->contensPath(), item->displayName());
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        QString(), item->contensPath(), item->applicationContentsPath(), true);
    if (!found.isEmpty()) {
        m_sheetCode = 0;
        m_downloadWindowController->alreadyDownloadProc();
        return true;
    }
    if (!m_downloadWindowController->prepareForDownloading())
        return false;
    // Cleared before the start, so that a result left from an earlier design is not read once exec
    // returns.
    m_sheetCode = 0;
    m_isCencel = false;
    m_downloadWindowController->startDownload();
    m_downloadWindowController->exec();
    if (m_sheetCode == 1)
        item->copyThumbnailToLocal();
    // Only code 1, passed in through completeDownloadProc while the sheet ran, counts as success.
    return m_sheetCode == 1;
}

bool KTTemplateSelectorDownloadSheet::takeCancelled()
{
    return std::exchange(m_isCencel, false);
}

void KTTemplateSelectorDownloadSheet::completeDownloadProc(int code, bool isCancel)
{
    m_sheetCode = code;
    m_isCencel = isCancel;
    // The result is stored above before done ends the exec loop in downloadItem, which reads it
    // straight afterwards.
    if (m_downloadWindowController->isVisible())
        m_downloadWindowController->done(code);
}
