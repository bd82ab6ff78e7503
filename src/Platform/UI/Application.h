// The application object: QApplication with the platform's launch order, a
// delegate, terminate-later with a bounded wait, application-modal sessions,
// window-modal sheets and the windows' front-to-back order.
//
// Launch order (finishLaunching): delegate's applicationWillFinishLaunching,
// then the launch files (command-line arguments that are not options, or the
// ones set with setLaunchFiles) through openFiles, then
// applicationDidFinishLaunching. Files that arrive later (another start of
// the program) go to openFiles as well.
#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class QDialog;

namespace vp {

class ModalSession;

// Answers of modal sessions and sheets, with the platform's values.
enum ModalResponse : int {
    ModalResponseCancel = 0,
    ModalResponseOK = 1,
    ModalResponseStop = -1000,
    ModalResponseAbort = -1001,
    ModalResponseContinue = -1002,
    AlertFirstButtonReturn = 1000,
    AlertSecondButtonReturn = 1001,
    AlertThirdButtonReturn = 1002,
};

class ApplicationDelegate {
public:
    enum class TerminateReply { Cancel, Now, Later };
    virtual ~ApplicationDelegate();
    virtual void applicationWillFinishLaunching() {}
    virtual void applicationDidFinishLaunching() {}
    // Files to open: at launch (between will- and did-finish) and from later starts.
    virtual void openFiles(const QStringList &paths) { (void)paths; }
    // Asked by Application::terminate(). Later: the delegate answers with
    // Application::replyToApplicationShouldTerminate within the reply timeout.
    virtual TerminateReply applicationShouldTerminate() { return TerminateReply::Now; }
    virtual void applicationWillTerminate() {}
    // A later start without files (the desktop's "activate"); true lets the
    // application raise its front window.
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) { (void)hasVisibleWindows; return true; }
};

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    // The running application object, or null when the QApplication is not ours.
    static Application *instance();
    // Makes the object a child of the application that is deleted when the
    // application ends, while the widget layer is still up: for shared window
    // controllers whose windows must not outlive it. Without our application
    // the object is simply parented to the running one.
    static void keepUntilExit(QObject *object);

    void setDelegate(ApplicationDelegate *delegate);
    ApplicationDelegate *delegate() const;

    // The first argument before "--" that is neither a file nor one of Qt's
    // own options (-platform NAME, -style NAME, -reverse...); empty when all
    // are. Read before the application object exists, so a wrong call ends
    // with its usage instead of starting the program.
    static QString firstUnknownOption(int argc, const char *const *argv);

    // The files delivered at launch: by default the arguments that are not options.
    QStringList launchFiles() const;
    void setLaunchFiles(const QStringList &paths);
    // Runs the launch order once (see above); later calls do nothing.
    void finishLaunching();
    bool isFinishedLaunching() const;
    // finishLaunching() then the event loop; the exit code.
    int run();
    // Files handed over by a later start of the program; before launch has
    // finished they join the launch files. While an application-modal window
    // or session is up (a question being asked) they wait, and go to the
    // delegate once the last one has ended, each hand-off on its own and in
    // the order they came; a sheet holds nothing, as the other windows take
    // input meanwhile.
    void openFiles(const QStringList &paths);
    // The hand-offs waiting for a modal window to end, oldest first.
    QList<QStringList> heldFiles() const;

    // Asks the document controller to review edited documents (the user may
    // cancel), then the delegate, and quits unless one of them cancels. With Later, the quit
    // waits for replyToApplicationShouldTerminate, at most terminateReplyTimeout
    // milliseconds; then it quits anyway.
    void terminate();
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    bool isTerminating() const;
    int terminateReplyTimeout() const;
    void setTerminateReplyTimeout(int milliseconds);

    // Application-modal sessions. beginModalForWindow shows the window
    // application-modal and returns at once; `done` gets the code given to
    // stopModal/abortModal (Stop when the window closes, Abort when it goes)
    // once the session ends.
    void beginModalForWindow(QWidget *window, std::function<void(int code)> done = {});
    void stopModal(int code = ModalResponseStop);
    void abortModal();
    // The window of the innermost modal session, else any visible
    // application-modal window (a dialog run with exec()); sheets do not count.
    QWidget *modalWindow() const;
    ModalSession *currentModalSession() const;

    // Window-modal sheets: the sheet shows modal to its parent window only; the
    // handler gets the code given to endSheet. A sheet already shown is refused.
    bool beginSheet(QWidget *sheet, QWidget *window, std::function<void(int)> completion = {});
    void endSheet(QWidget *sheet, int code = ModalResponseStop);
    // The sheet shown on a window, or null.
    QWidget *attachedSheet(QWidget *window) const;
    // Runs the dialog as the window's sheet until it is done and returns its
    // result (the code given to QDialog::done, or ModalResponseCancel when
    // closed). A window shows one sheet at a time: while another is up the
    // dialog is not raised and the answer is ModalResponseAbort. Without a
    // window the dialog runs application-modal.
    int runSheet(QDialog *dialog, QWidget *window);

    // Visible top-level windows, the most recently activated first; windows
    // never activated follow in creation order.
    QList<QWidget *> orderedWindows() const;

    // Every event passes here first: a wheel over a value widget without the
    // focus scrolls the scroll area around it instead (WheelGuard.h).
    bool notify(QObject *receiver, QEvent *event) override;

signals:
    void willFinishLaunching();
    void didFinishLaunching();
    void willTerminate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class ModalSession;
    void finishTerminate();
    // Hands the held files on, one hand-off at a time, while nothing modal is up.
    void openHeldFiles();
    // Runs openHeldFiles from the event loop once, when files are held.
    void scheduleHeldFiles();
    void pushSession(ModalSession *session);
    void popSession(ModalSession *session);

    struct Impl;
    Impl *d;
};

} // namespace vp
