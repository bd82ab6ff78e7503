// A modal session: a nested event loop around one window shown
// application-modal, ended with a code by stop() or abort(). Sessions nest;
// the application's modalWindow() is the innermost one's window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QEventLoop;

namespace vp {

class ModalSession : public QObject {
    Q_OBJECT
public:
    explicit ModalSession(QWidget *window, QObject *parent = nullptr);
    ~ModalSession() override;

    QWidget *window() const;
    // Shows the window application-modal and runs until stop() or abort(),
    // or until the window is closed (ModalResponseStop) or destroyed
    // (ModalResponseAbort). The window keeps its former modality afterwards.
    int run();
    bool isRunning() const;
    // Ends the session with the code; before run() starts, the next run()
    // returns the code at once.
    void stop(int code);
    void abort();
    int responseCode() const;

signals:
    void finished(int code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    QEventLoop *m_loop = nullptr;
    bool m_stopRequested = false;
    int m_code = 0;
};

} // namespace vp
