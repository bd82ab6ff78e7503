// A chooser that forwards each candidate choice to the real dialog and each
// step to the progress panel, answering false once the panel was cancelled.

#include "KTCMOldAddressProgress.h"

#include "KTCMProgressPanelController.h"


KTCMOldAddressProgress::KTCMOldAddressProgress(KTCMOldAddressChooser *chooser, KTCMProgressPanelController *panel)
    : m_chooser(chooser), m_panel(panel)
{
}

KTCMOldAddressProgress::~KTCMOldAddressProgress()
{
    if (m_panel && m_started)
        m_panel->endRun();
}

int KTCMOldAddressProgress::chooseCandidate(ContactXMLItem *contact, int location, const QString &searched,
                                            const QList<KTCMUpdateAddressItem> &items)
{
    return m_chooser ? m_chooser->chooseCandidate(contact, location, searched, items) : Cancel;
}

bool KTCMOldAddressProgress::progress(int index, int count)
{
    if (m_chooser && !m_chooser->progress(index, count))
        return false;
    if (!m_panel)
        return true;
    m_started = true;
    if (!m_panel->runStep(QStringLiteral("%1[%2/%3]").arg(QStringLiteral("住所録の更新を実行中です...")).arg(index).arg(count),
                          index, count)) {
        m_cancelled = true;
        return false;
    }
    return true;
}
