// A modal session runs a nested QEventLoop around its window, shown
// application-modal; closing the window ends the session as stopped, and
// stop() or abort() end it with their code.

#include "Platform/UI/ModalSession.h"

#include "Platform/UI/Application.h"

#include <QEvent>
#include <QEventLoop>

namespace vp {

ModalSession::ModalSession(QWidget *window, QObject *parent) : QObject(parent), m_window(window) {}

ModalSession::~ModalSession()
{
    if (m_loop)
        m_loop->exit(ModalResponseAbort);
}

QWidget *ModalSession::window() const { return m_window; }
bool ModalSession::isRunning() const { return m_loop != nullptr; }
int ModalSession::responseCode() const { return m_code; }

int ModalSession::run()
{
    if (m_loop)
        return ModalResponseAbort; // already running: a programming error
    if (m_stopRequested) {
        m_stopRequested = false;
        emit finished(m_code);
        return m_code;
    }
    if (!m_window) {
        m_code = ModalResponseAbort;
        return m_code;
    }
    QWidget *window = m_window;
    const Qt::WindowModality former = window->windowModality();
    const bool wasVisible = window->isVisible();
    if (wasVisible && former != Qt::ApplicationModal)
        window->hide(); // modality changes take effect when shown
    window->setWindowModality(Qt::ApplicationModal);
    window->installEventFilter(this);

    Application *app = Application::instance();
    if (app)
        app->pushSession(this);
    QEventLoop loop;
    m_loop = &loop;
    m_code = ModalResponseStop;
    connect(window, &QObject::destroyed, &loop, [&loop] { loop.exit(ModalResponseAbort); });
    window->show();
    window->raise();
    window->activateWindow();
    const int code = loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    if (app)
        app->popSession(this);
    m_code = code;
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->hide();
        m_window->setWindowModality(former);
    }
    emit finished(code);
    return code;
}

void ModalSession::stop(int code)
{
    m_code = code;
    if (m_loop)
        m_loop->exit(code);
    else
        m_stopRequested = true;
}

void ModalSession::abort() { stop(ModalResponseAbort); }

bool ModalSession::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && m_loop) {
        if (event->type() == QEvent::Close)
            m_loop->exit(ModalResponseStop);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vp
