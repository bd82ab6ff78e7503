/*
 * Shows one entry of a list at a time in a stacked layout, keeping the views by the identifier the
 * delegate gives. User moves run through transition(), which selects first and notifies
 * afterwards. Without a delegate the index moves but the view stays.
 */
#include "Platform/UI/PageController.h"

#include <QStackedLayout>

namespace vp {

PageController::PageController(QWidget *parent) : QWidget(parent), m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
}

void PageController::setArrangedObjects(const QStringList &objects)
{
    m_arrangedObjects = objects;
    // A shorter list can drop the selection to -1; the stack still shows the old view.
    if (m_selectedIndex >= objects.size())
        m_selectedIndex = -1;
}

void PageController::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_arrangedObjects.size())
        return;
    m_selectedIndex = index;
    if (!m_delegate)
        return;
    const QString identifier = m_delegate->pageControllerIdentifierForObject(this, m_arrangedObjects.at(index));
    QPointer<QWidget> &view = m_views[identifier];
    // Null when never made or since destroyed; either way the delegate is asked for one.
    if (!view) {
        view = m_delegate->pageControllerViewControllerForIdentifier(this, identifier);
        if (!view)
            return;
        m_stack->addWidget(view);
    }
    m_stack->setCurrentWidget(view);
}

QWidget *PageController::selectedView() const { return m_stack->currentWidget(); }

void PageController::transition(int index)
{
    if (index < 0 || index >= m_arrangedObjects.size())
        return;
    setSelectedIndex(index);
    if (!m_delegate)
        return;
    m_delegate->pageControllerDidTransitionToObject(this, m_arrangedObjects.at(index));
    m_delegate->pageControllerDidEndLiveTransition(this);
}

// From -1, back asks for -2 and is ignored, while forward asks for 0.
void PageController::navigateBack() { transition(m_selectedIndex - 1); }
void PageController::navigateForward() { transition(m_selectedIndex + 1); }
void PageController::navigateToIndex(int index) { transition(index); }

} // namespace vp
