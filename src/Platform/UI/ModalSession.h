// A modal session: one window shown application-modal from begin(), which
// returns at once; the session ends with a code by stop() or abort(), or
// when the window is closed or destroyed, and then says finished(code).
// Sessions nest; the application's modalWindow() is the innermost one's
// window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vp {

class ModalSession : public QObject {
    Q_OBJECT
public:
    explicit ModalSession(QWidget *window, QObject *parent = nullptr);
    // A session still running ends as aborted.
    ~ModalSession() override;

    QWidget *window() const;
    // Shows the window application-modal and returns. The session ends on
    // stop() or abort(), or when the window is closed (ModalResponseStop) or
    // destroyed (ModalResponseAbort); the window keeps its former modality
    // afterwards, and is hidden unless it was shown before and not closed.
    void begin();
    bool isRunning() const;
    // Ends the session with the code; before begin(), the next begin() ends
    // it at once with the code.
    void stop(int code);
    void abort();
    int responseCode() const;

signals:
    void finished(int code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void end(int code);

    QPointer<QWidget> m_window;
    QMetaObject::Connection m_windowGone;
    Qt::WindowModality m_formerModality = Qt::NonModal;
    bool m_running = false;
    bool m_wasVisible = false;
    bool m_stopRequested = false;
    int m_code = 0;
};

} // namespace vp
