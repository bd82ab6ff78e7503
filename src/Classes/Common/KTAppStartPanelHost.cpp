// The start panel's showing, closing and the file chosen in it.
#include "Classes/Common/KTAppStartPanelHost.h"

#include "Classes/Common/KTDocumentController.h"
#include "KTLog/KTLog.h"
#include "KTStartPanel/KTStartPanel.h"
#include "Platform/UI/Document.h"

void KTAppStartPanelHost::showStartPanel(int displayType)
{
    // A null pointer means no panel is alive, so the connections are made once per panel; a later
    // call just shows the existing one again.
    if (!m_startPanel) {
        m_startPanel = new KTStartPanel(m_owner);
        QObject::connect(m_startPanel, &KTStartPanel::fileSelected, m_owner,
                         [this](const QString &path) { didSelectFileFromStartPanel(path); });
        QObject::connect(m_startPanel, &KTStartPanel::windowClosed, m_owner, [this] { didCloseStartPanelWindow(); });
    }
    m_startPanel->showStartPanel(displayType);
}

void KTAppStartPanelHost::closeStartPanel()
{
    if (m_startPanel)
        m_startPanel->closeStartPanel();
}

void KTAppStartPanelHost::didSelectFileFromStartPanel(const QString &path)
{
    KTDocumentController *dc = KTDocumentController::sharedController();
    if (!dc)
        return;
    dc->setIsOpenStartPanel(true);
    // A failed open leaves the panel up, so another file can be chosen.
    dc->openDocument(path, true, [this](vp::Document *, bool, const vp::Error &error) {
        if (error.isNull())
            closeStartPanel();
        else
            KTAppLogError(QStringLiteral("Error File Open: %1").arg(error.localizedDescription()));
    });
}

void KTAppStartPanelHost::didCloseStartPanelWindow()
{
    // The signal comes from the panel itself, so its deletion waits for the event loop; the
    // pointer is cleared at once so that the next showing builds a new panel.
    if (m_startPanel)
        m_startPanel->deleteLater();
    m_startPanel = nullptr;
}
