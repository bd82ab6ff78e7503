// The window controller: it makes or takes its QMainWindow, shows it with the
// document's name and edited marker in the title, answers commands from its
// own handlers, and watches the window's close: the window may refuse it, and
// the last window of a document closes the document.

#include "Platform/UI/WindowController.h"

#include "Platform/UI/Document.h"

#include <QCloseEvent>
#include <QMainWindow>

namespace vp {

namespace {
// Ties a window, its controller and a document together for as long as the window is open. A
// window is either handed in or made at the first window() call, and attachWindow() then leaves
// the controller's address on it under this property, where forWindow() finds it. The close event
// passes through eventFilter(), which queues the actual closing. After close() the controller has
// neither window nor document and makes no new window.
constexpr const char *ControllerProperty = "vpWindowController";
} // namespace

WindowController::WindowController(QMainWindow *window, QObject *parent) : QObject(parent)
{
    // A null window waits for window(), because a virtual call from this constructor would not
    // reach a subclass's makeWindow().
    if (window)
        attachWindow(window);
}

WindowController::~WindowController()
{
    if (m_document)
        m_document->removeWindowController(this);
    if (m_window) {
        // The filter goes first, so that events sent during the window's destruction do not reach
        // a controller being destroyed.
        m_window->removeEventFilter(this);
        delete m_window.data();
    }
}

QMainWindow *WindowController::window()
{
    if (!m_window && !m_closing)
        attachWindow(makeWindow());
    return m_window;
}

bool WindowController::isWindowLoaded() const { return m_window != nullptr; }

QMainWindow *WindowController::makeWindow() { return new QMainWindow; }

void WindowController::attachWindow(QMainWindow *window)
{
    if (!window)
        return;
    // Stored first because the title update returns early without m_window; windowDidLoad() comes
    // last and finds the menu bar in place.
    m_window = window;
    window->setProperty(ControllerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    window->installEventFilter(this);
    CommandRouter::shared().installMenuBar(window);
    synchronizeWindowTitleWithDocumentName();
    windowDidLoad();
}

Document *WindowController::document() const { return m_document; }

void WindowController::setDocument(Document *document)
{
    if (m_document == document)
        return;
    // The old document is left before the new one is joined. The early return above keeps the same
    // document from being joined twice.
    if (m_document)
        m_document->removeWindowController(this);
    m_document = document;
    if (document)
        document->addWindowController(this);
    synchronizeWindowTitleWithDocumentName();
}

void WindowController::showWindow()
{
    QMainWindow *w = window();
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

void WindowController::close()
{
    // Never reset, so window() returns null from here on instead of making another window.
    m_closing = true;
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->hide();
        // Deletion waits for the event loop, as the call may come from one of the window's own
        // events.
        m_window->deleteLater();
        m_window = nullptr;
    }
    if (m_document)
        setDocument(nullptr);
}

QString WindowController::windowTitleForDocumentDisplayName(const QString &displayName) const
{
    return displayName;
}

void WindowController::synchronizeWindowTitleWithDocumentName()
{
    if (!m_window || !m_document)
        return;
    // Qt shows "[*]" as the edited marker where the platform would.
    m_window->setWindowTitle(windowTitleForDocumentDisplayName(m_document->displayName()) + QStringLiteral("[*]"));
    // Qt expects the "[*]" placeholder in the title before the modified flag is set, hence this
    // order.
    m_window->setWindowModified(m_document->isDocumentEdited());
    m_window->setWindowFilePath(m_document->filePath());
}

WindowController *WindowController::forWindow(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    // A widget inside a dialog resolves to the dialog, which gives null unless it carries the
    // property itself.
    const QWidget *w = widget->window();
    const QVariant v = w->property(ControllerProperty);
    return v.isValid() ? reinterpret_cast<WindowController *>(v.value<quintptr>()) : nullptr;
}

CommandHandlers &WindowController::commands() { return m_commands; }

CommandResponse WindowController::validateCommand(const QString &command, QAction *action)
{
    return m_commands.validateCommand(command, action);
}

bool WindowController::performCommand(const QString &command, QAction *action)
{
    return m_commands.performCommand(command, action);
}

bool WindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        if (!windowShouldClose()) {
            event->ignore();
            // Returning true keeps the refused event from the window, which stays open.
            return true;
        }
        // The last window of a document closes the document with it.
        QMetaObject::invokeMethod(this, [this] {
            // Queued, this runs after the window has handled its close event, and counts the
            // controllers at that time: with two, only this one closes; with one, the document
            // does.
            if (m_document && m_document->windowControllers().size() <= 1)
                m_document->close();
            else
                close();
        }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vp
