// The print-order window's step screens: which one fills the window.
#include "KTNetPrint/KTNPStepScreens.h"

#include <QVBoxLayout>

// Keeps one step in the window's layout and hides the one it replaces, so that a move back finds
// it as it was. The starting size is read from the window here, so the window must have its size
// before this object is built.
KTNPStepScreens::KTNPStepScreens(QWidget &window, std::function<void()> next, std::function<void()> cancel)
    : m_window(window), m_next(std::move(next)), m_cancel(std::move(cancel)), m_startWindowSize(window.size())
{
    m_layout = new QVBoxLayout(&window);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

QWidget *KTNPStepScreens::descriptionOrDesignSelect(bool isPrintDesign) const
{
    return isPrintDesign ? description.data() : static_cast<QWidget *>(designSelect.data());
}

void KTNPStepScreens::setContent(QWidget *step)
{
    if (m_content == step)
        return;
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
    }
    m_content = step;
    // Null leaves the window empty, as replaceStep() needs before it drops the shown step.
    if (!step)
        return;
    step->setParent(&m_window);
    if (auto *view = qobject_cast<KTNPStepView *>(step))
        view->resizeViewControllerFram(m_startWindowSize);
    m_layout->addWidget(step);
    step->show();
}
