// Forwards each batch of an import to the progress panel and reads its
// cancel button back between batches.

#include "KTCMImportProgress.h"

#include "KTCMProgressPanelController.h"

#include <algorithm>
#include <climits>

KTCMImportProgress::KTCMImportProgress(KTCMProgressPanelController *panel) : m_panel(panel) {}

KTCMImportProgress::~KTCMImportProgress()
{
    if (m_panel && m_started)
        m_panel->endRun();
}

bool KTCMImportProgress::operator()(qint64 done, qint64 total)
{
    if (!m_panel)
        return true;
    m_started = true;
    const int count = int(std::min<qint64>(total, INT_MAX));
    if (!m_panel->runStep(QStringLiteral("連絡先を読み込んでいます...[%1/%2]").arg(done).arg(total),
                          int(std::min<qint64>(done, count)), count)) {
        m_cancelled = true;
        return false;
    }
    return true;
}
