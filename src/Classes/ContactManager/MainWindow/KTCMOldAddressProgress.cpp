// A chooser that forwards each candidate choice to the real dialog and each
// step to the progress panel, answering false once the panel was cancelled.

#include "KTCMOldAddressProgress.h"

#include "KTCMProgressPanelController.h"

#include <QCoreApplication>

KTCMOldAddressProgress::KTCMOldAddressProgress(KTCMOldAddressChooser *chooser, KTCMProgressPanelController *panel)
    : m_chooser(chooser), m_panel(panel)
{
}

KTCMOldAddressProgress::~KTCMOldAddressProgress()
{
    if (m_panel && m_started) {
        m_panel->hide();
        m_panel->setModalRunning(false);
    }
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
    if (!m_started) {
        // The run is modal to the panel: only its cancel button takes input.
        m_started = true;
        m_panel->initProgress(count);
        m_panel->setWindowModality(Qt::ApplicationModal);
        m_panel->setModalRunning(true);
        m_panel->show();
    }
    // One pass of the panel's modal session: a click on cancel arrives here.
    QCoreApplication::processEvents();
    if (m_panel->state() == 0) {
        m_cancelled = true;
        return false;
    }
    m_panel->setCaption(QStringLiteral("%1[%2/%3]").arg(QStringLiteral("住所録の更新を実行中です..."))
                            .arg(index).arg(count));
    m_panel->setProgress(index);
    return true;
}
