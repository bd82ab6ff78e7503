// The design window's fatal-error alert.
#include "Classes/DesignEditor/Window/KTDEFatalErrorAlert.h"

#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

KTDEFatalErrorAlert::KTDEFatalErrorAlert(KTDEDesignWindowController &window) : m_window(window) {}

void KTDEFatalErrorAlert::observe()
{
    // The canvas is kept as a key: a notice about it may come after it went.
    const void *canvas = m_window.designView();
    m_fatalErrorObserver = vp::ScopedObserver(QStringLiteral("KTFatalErrorNotification"), nullptr,
                                              [this, canvas](const vp::Notification &n) {
                                                  // Drawing code that knows no window posts without an object.
                                                  if (n.object == m_window.window() || n.object == canvas ||
                                                      (!n.object && m_window.hasKTDEItemOnDesign()))
                                                      prv_FatalErrorNotification(n);
                                              });
}

void KTDEFatalErrorAlert::prv_FatalErrorNotification(const vp::Notification &notification)
{
    if (m_fatalErrorClosingFlag)
        return;
    m_fatalErrorClosingFlag = true;
    const QString message = notification.userInfo.value(QStringLiteral("Message1")).toString();
    const QString information = notification.userInfo.value(QStringLiteral("Message2")).toString();
    // The alert runs after the drawing that posted it has finished.
    QTimer::singleShot(0, this, [this, message, information] {
        if (m_fatalErrorAlertRunner) {
            m_fatalErrorAlertRunner(message, information);
        } else {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("VarnoPellik"), message, QMessageBox::Ok, m_window.window());
            box.setInformativeText(information);
            box.setWindowModality(Qt::WindowModal);
            box.exec();
        }
        if (QMainWindow *w = m_window.window())
            w->close();
    });
}
