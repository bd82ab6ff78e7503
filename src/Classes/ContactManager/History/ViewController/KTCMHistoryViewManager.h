// Makes and keeps one history view controller per view type (1 greeting ..
// 5 communication log) for one view selector bar. A controller placed into
// a window belongs to that window's widgets from then on; the manager
// deletes the ones never placed.
#pragma once

#include <QHash>
#include <QPointer>

class KTCMAbstractHistoryViewController;

class KTCMHistoryViewManager {
public:
    KTCMHistoryViewManager();
    ~KTCMHistoryViewManager();
    // The controller of the type, made on first request; null (with a
    // warning) for a type without a history view.
    KTCMAbstractHistoryViewController *controllerForViewType(int viewType);
    // The controller when it was made already.
    KTCMAbstractHistoryViewController *existingControllerForViewType(int viewType) const;
    // Stores the column layouts of every controller made so far.
    void saveViewSettings();

private:
    QHash<int, QPointer<KTCMAbstractHistoryViewController>> m_viewControllers;
};
