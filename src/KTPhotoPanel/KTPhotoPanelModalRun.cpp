// The photo panel's modal run.
#include "KTPhotoPanel/KTPhotoPanelModalRun.h"

#include <QWidget>

void KTPhotoPanelModalRun::begin(Done done)
{
    m_isModal = true;
    m_photoPath.clear();
    m_done = std::move(done);
}

void KTPhotoPanelModalRun::end(QWidget *window)
{
    if (!m_done)
        return;
    // Taken first: the answer may begin the next run.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (window) {
        window->hide();
        window->setWindowModality(Qt::NonModal);
    }
    done(m_photoPath);
}
