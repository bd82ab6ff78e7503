// The message window program: reads the message's window parameters from its
// launch arguments, makes the window of the given size at the given place
// (with or without a title, optionally fading in), loads the message page
// and ends once the page has left a result, or when the window is closed.
#pragma once

#include "KVMTHtmlView/KVMTMessageElement.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class KVMTHtmlWebViewController;
class QAction;

// The window controller: owns the message web view and hands its view to the window.
class KVMTHtmlWindowController {
public:
    KVMTHtmlWindowController();
    ~KVMTHtmlWindowController();
    KVMTHtmlWebViewController *contentViewController() const { return m_content.get(); }
    void setWindow(QWidget *window);
    QWidget *window() const { return m_window; }

private:
    std::unique_ptr<KVMTHtmlWebViewController> m_content;
    QPointer<QWidget> m_window;
};

class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    // Start-up with the arguments after the program path. False with fewer
    // than seven arguments: no window is made and the program ends at once.
    bool applicationDidFinishLaunching(const QStringList &arguments);
    // A quit is allowed once the page has left a readable result.
    bool applicationShouldTerminate();
    // The quit command (Ctrl+Q) and other requests to quit: refused while no
    // result is there.
    void requestTerminate();

    KVMTHtmlWindowController *windowController() const { return m_windowController.get(); }
    QWidget *htmlWindow() const { return m_htmlWindow; }
    const KVMTMessageElement *messageElement() const { return m_element ? &*m_element : nullptr; }

    static std::optional<KVMTMessageElement> instantiateKVMTMessageElementFromArgs(const QStringList &arguments);
    // The page address: the source with "id=<messageId>" added, the identifier
    // percent-encoded except for letters, marks and digits.
    static QString addMessageIdToSource(const QString &messageId, const QString &source);
    QWidget *setupWindowInfo(KVMTHtmlWebViewController *controller, const KVMTMessageElement &element);
    static void fadeInWindow(QWidget *window);
    // The fade-in's length, 1 second unless set.
    static int fadeInMilliseconds();
    static void setFadeInMilliseconds(int milliseconds);

signals:
    // The program's end: 0 with a result, 1 without one.
    void finished(int status);

private:
    void windowDidClose();

    std::unique_ptr<KVMTHtmlWindowController> m_windowController;
    QPointer<QWidget> m_htmlWindow;
    std::optional<KVMTMessageElement> m_element;
    bool m_finished = false;
};
