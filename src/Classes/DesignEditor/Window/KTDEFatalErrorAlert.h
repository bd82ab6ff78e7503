// A fatal drawing error of a design window: one alert, then the window
// closes. Drawing code that knows no window posts "KTFatalErrorNotification"
// without an object; such a notice reaches the windows with addressee items.
#pragma once
#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>
#include <functional>

class KTDEDesignWindowController;

class KTDEFatalErrorAlert : public QObject {
    Q_OBJECT
public:
    explicit KTDEFatalErrorAlert(KTDEDesignWindowController &window);

    // Starts listening for this window's notices.
    void observe();
    void prv_FatalErrorNotification(const vp::Notification &notification);
    // How the alert runs (a sheet on the window by default).
    using AlertRunner = std::function<void(const QString &message, const QString &information)>;
    void setFatalErrorAlertRunner(AlertRunner runner) { m_fatalErrorAlertRunner = std::move(runner); }
    bool fatalErrorClosingFlag() const { return m_fatalErrorClosingFlag; }

private:
    KTDEDesignWindowController &m_window;
    bool m_fatalErrorClosingFlag = false;
    AlertRunner m_fatalErrorAlertRunner;
    vp::ScopedObserver m_fatalErrorObserver;
};
