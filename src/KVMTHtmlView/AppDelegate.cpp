// The message window program's start-up, window and end.
#include "KVMTHtmlView/AppDelegate.h"

#include "Common/KVMTCommon.h"
#include "Common/KVMTHtmlViewOutputFile.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "KVMTHtmlView/KVMTHtmlWebViewController.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

#include <atomic>
#include <functional>

namespace {

std::atomic<int> g_fadeInMilliseconds{1000};

// The message window: its closing ends the program.
class MessageWindow : public QWidget {
public:
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The close is accepted first and onClosed is queued, so the handler runs after this event
        // has returned and not inside the window's own close. If the window is destroyed before
        // then, Qt drops the queued call.
        event->accept();
        if (onClosed)
            QMetaObject::invokeMethod(this, onClosed, Qt::QueuedConnection);
    }
};

QSizeF mainScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the size is 0 by 0, and the callers go on with that instead of a null
    // pointer.
    return screen ? QSizeF(screen->geometry().size()) : QSizeF(0, 0);
}

} // namespace

KVMTHtmlWindowController::KVMTHtmlWindowController() : m_content(std::make_unique<KVMTHtmlWebViewController>()) {}

KVMTHtmlWindowController::~KVMTHtmlWindowController()
{
    // The window holds the controller's view: it goes first.
    delete m_window;
}

void KVMTHtmlWindowController::setWindow(QWidget *window)
{
    m_window = window;
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the view to the layout makes the window its Qt parent, hence the order of deletion in
    // the destructor.
    layout->addWidget(m_content->view());
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

int AppDelegate::fadeInMilliseconds() { return g_fadeInMilliseconds; }

void AppDelegate::setFadeInMilliseconds(int milliseconds) { g_fadeInMilliseconds = milliseconds; }

std::optional<KVMTMessageElement> AppDelegate::instantiateKVMTMessageElementFromArgs(const QStringList &arguments)
{
    return KVMTMessageElement::fromArguments(arguments, mainScreenSize());
}

QString AppDelegate::addMessageIdToSource(const QString &messageId, const QString &source)
{
    KVMTLogInfo(QStringLiteral("Start addMessageIdToSource:messageId=%1,source=%2").arg(messageId, source));
    const QString encoded = QString::fromUtf8(KVMTCommon::percentEncodeNonAlphanumeric(messageId));
    KVMTLogDebug(QStringLiteral("messageId_encode=%1").arg(encoded));
    // The separator depends on whether the source already has a query: with the id 7, page.html
    // becomes page.html?id=7, and page.html?x=1 becomes page.html?x=1&id=7.
    const QString formatted = source + (source.contains(QLatin1Char('?')) ? QStringLiteral("&id=") : QStringLiteral("?id=")) + encoded;
    KVMTLogInfo(QStringLiteral("End addMessageIdToSource:formattedSource=%1").arg(formatted));
    return formatted;
}

bool AppDelegate::applicationDidFinishLaunching(const QStringList &arguments)
{
    KVMTLogger::setup();
    m_element = instantiateKVMTMessageElementFromArgs(arguments);
    // Arguments that give no message end the start-up before a window exists. The caller learns it
    // from the return value, as finished() is not emitted.
    if (!m_element)
        return false;
    m_windowController = std::make_unique<KVMTHtmlWindowController>();
    KVMTHtmlWebViewController *content = m_windowController->contentViewController();
    // The address has to be set before loadPageWkWebView() is called below.
    content->setHtmlUrlStr(addMessageIdToSource(m_element->messageId, m_element->source));
    QWidget *window = setupWindowInfo(content, *m_element);
    m_htmlWindow = window;
    content->loadPageWkWebView();
    m_windowController->setWindow(window);
    // The page's end behaviours close the window; so does its close button.
    connect(content, &KVMTHtmlWebViewController::windowShouldClose, window, &QWidget::close);
    connect(content, &KVMTHtmlWebViewController::pageTitleChanged, window, &QWidget::setWindowTitle);
    // The cast relies on setupWindowInfo() creating a MessageWindow; returning another widget type
    // from there would make it undefined behaviour.
    static_cast<MessageWindow *>(window)->onClosed = [this] { windowDidClose(); };
    // Made transparent before show(), so the window does not flash at full opacity before
    // fadeInWindow() starts.
    if (m_element->animation == 1)
        window->setWindowOpacity(0);
    window->show();
    // Where there is a frame, the given size is the whole window's.
    const QRect frame = window->frameGeometry(), client = window->geometry();
    // The frame's size is known once the window is shown. With a given width of 600 and a frame 8
    // wider than the client area, the client becomes 592 and the whole window 600. The lower bound
    // of 0 covers sizes smaller than the frame.
    if (frame.size() != client.size() && !frame.isEmpty())
        window->resize(std::max(0, int(m_element->width) - (frame.width() - client.width())),
                       std::max(0, int(m_element->height) - (frame.height() - client.height())));
    window->raise();
    window->activateWindow();
    if (m_element->animation == 1)
        fadeInWindow(window);
    return true;
}

QWidget *AppDelegate::setupWindowInfo(KVMTHtmlWebViewController *controller, const KVMTMessageElement &element)
{
    auto *window = new MessageWindow;
    window->setObjectName(QStringLiteral("KVMTHtmlWindow"));
    // KVMTHtmlWindowController deletes the window in its destructor, so closing must not delete it
    // as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Without a title the page reaches the window's top edge.
    if (!element.hasWindowTitle)
        window->setWindowFlag(Qt::FramelessWindowHint, true);
    if (controller)
        controller->view()->resize(int(element.width), int(element.height));
    // Screen points count from the lower left; the window's are from the upper left.
    const QSizeF screen = mainScreenSize();
    const int x = int(element.placement.x());
    // On a screen 1080 high, a window 300 high placed at y 100 from the bottom gets its top edge
    // at 1080 - 100 - 300 = 680.
    const int y = int(screen.height() - element.placement.y() - element.height);
    window->resize(int(element.width), int(element.height));
    window->move(x, y);
    auto *quit = new QAction(window);
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence::Quit);
    // The application context lets the shortcut work whichever of the program's windows is active.
    quit->setShortcutContext(Qt::ApplicationShortcut);
    window->addAction(quit);
    // Quitting goes through requestTerminate(), which can refuse, instead of ending the program
    // directly.
    connect(quit, &QAction::triggered, this, &AppDelegate::requestTerminate);
    return window;
}

void AppDelegate::fadeInWindow(QWidget *window)
{
    window->setWindowOpacity(0);
    // The window is the animation's parent, so the animation goes with it if the window is deleted
    // in mid-fade; otherwise it deletes itself when it ends.
    auto *fade = new QPropertyAnimation(window, "windowOpacity", window);
    fade->setObjectName(QStringLiteral("fadeIn"));
    fade->setDuration(fadeInMilliseconds());
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool AppDelegate::applicationShouldTerminate()
{
    const KVMTHtmlViewResult result = KVMTHtmlViewOutputFile::loadHtmlViewResultFileAndDelete(false);
    // Result code 3 stands for no result yet: requestTerminate() then refuses to quit, and
    // windowDidClose() finishes with 1 instead of 0.
    return result.resultCode != 3;
}

void AppDelegate::requestTerminate()
{
    if (!applicationShouldTerminate()) {
        KVMTLogInfo(QStringLiteral("terminate cancelled: no result yet"));
        return;
    }
    // With a window, closing it is enough: its close event queues windowDidClose(), which emits
    // finished(). Without one that signal would not come, so it is emitted here.
    if (m_htmlWindow)
        m_htmlWindow->close();
    else if (!m_finished) {
        m_finished = true;
        emit finished(0);
    }
}

void AppDelegate::windowDidClose()
{
    KVMTLogDebug(QStringLiteral("END"));
    // A window can be closed more than once, and finished() must not be emitted again.
    if (m_finished)
        return;
    m_finished = true;
    // Closed with no result (its close button, or a result that could not be
    // written): the program ends all the same, and the command tool reads no result.
    emit finished(applicationShouldTerminate() ? 0 : 1);
}
