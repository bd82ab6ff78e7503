/*
 * Creates controllers on demand and caches them by view type in QPointers, which turn null when a
 * window destroys its controller; such an entry counts as not made, and the next request builds a
 * new one.
 */
#include "Classes/ContactManager/History/ViewController/KTCMHistoryViewManager.h"

#include "Classes/ContactManager/History/ViewController/KTCMAbstractHistoryViewController.h"

KTCMHistoryViewManager::KTCMHistoryViewManager() = default;
KTCMHistoryViewManager::~KTCMHistoryViewManager()
{
    // A controller with a parent is deleted by that parent, so only the parentless ones are
    // deleted here.
    for (const auto &c : std::as_const(m_viewControllers))
        if (c && !c->parent())
            delete c.data();
}

KTCMAbstractHistoryViewController *KTCMHistoryViewManager::controllerForViewType(int viewType)
{
    if (auto it = m_viewControllers.constFind(viewType); it != m_viewControllers.constEnd() && *it)
        return it->data();
    if (viewType < 1 || viewType > 5) {
        qWarning("KTCMHistoryViewManager: No nib name definition for viewType [%d]", viewType);
        return nullptr;
    }
    std::unique_ptr<KTCMAbstractHistoryViewController> made = KTCMAbstractHistoryViewController::create(viewType);
    if (!made) {
        qWarning("KTCMHistoryViewManager: No class definition for viewType [%d]", viewType);
        return nullptr;
    }
    // From here the manager answers for the raw pointer until the controller gets a parent.
    // insert() also replaces an entry gone null.
    KTCMAbstractHistoryViewController *c = made.release();
    m_viewControllers.insert(viewType, c);
    return c;
}

KTCMAbstractHistoryViewController *KTCMHistoryViewManager::existingControllerForViewType(int viewType) const
{
    // value() gives a null QPointer for an unknown type and adds no entry.
    return m_viewControllers.value(viewType).data();
}

void KTCMHistoryViewManager::saveViewSettings()
{
    for (const auto &c : std::as_const(m_viewControllers))
        if (c)
            c->saveViewSettings();
}
