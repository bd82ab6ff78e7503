// A modal session shows its window application-modal and hands back at
// once; the rest of its caller's work runs from finished(). Closing the
// window ends the session as stopped, and stop() or abort() end it with
// their code.

#include "Platform/UI/ModalSession.h"

#include "Platform/UI/Application.h"

#include <QEvent>

namespace vp {

ModalSession::ModalSession(QWidget *window, QObject *parent) : QObject(parent), m_window(window) {}

ModalSession::~ModalSession()
{
    if (m_running)
        end(ModalResponseAbort);
}

QWidget *ModalSession::window() const { return m_window; }
bool ModalSession::isRunning() const { return m_running; }
int ModalSession::responseCode() const { return m_code; }

void ModalSession::begin()
{
    if (m_running)
        return; // already running: a programming error
    if (m_stopRequested) {
        m_stopRequested = false;
        emit finished(m_code);
        return;
    }
    if (!m_window) {
        m_code = ModalResponseAbort;
        emit finished(m_code);
        return;
    }
    QWidget *window = m_window;
    m_formerModality = window->windowModality();
    m_wasVisible = window->isVisible();
    if (m_wasVisible && m_formerModality != Qt::ApplicationModal)
        window->hide(); // modality changes take effect when shown
    window->setWindowModality(Qt::ApplicationModal);
    window->installEventFilter(this);
    m_running = true;
    m_code = ModalResponseStop;
    if (Application *app = Application::instance())
        app->pushSession(this);
    m_windowGone = connect(window, &QObject::destroyed, this, [this] { end(ModalResponseAbort); });
    window->show();
    window->raise();
    window->activateWindow();
}

void ModalSession::end(int code)
{
    if (!m_running)
        return;
    m_running = false;
    m_code = code;
    disconnect(m_windowGone);
    if (Application *app = Application::instance())
        app->popSession(this);
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->hide();
        m_window->setWindowModality(m_formerModality);
        // A window that was up before (a document window run modally) stays
        // up; one the session showed goes, unless it was closed.
        if (m_wasVisible)
            m_window->show();
    }
    emit finished(code);
}

void ModalSession::stop(int code)
{
    m_code = code;
    if (m_running)
        end(code);
    else
        m_stopRequested = true;
}

void ModalSession::abort() { stop(ModalResponseAbort); }

bool ModalSession::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && m_running && event->type() == QEvent::Close) {
        m_wasVisible = false; // closing: it does not come back
        end(ModalResponseStop);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vp
