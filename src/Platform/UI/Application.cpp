// The application object. Terminating asks the delegate and waits for its
// reply on a single-shot timer (terminateReplyTimeout) so a delegate that never
// answers cannot keep the program from quitting; modal sessions nest on a
// stack, sheets remember the modality they replaced, and an event filter keeps
// the windows' activation order, most recent first. Wheels over value
// widgets without the focus scroll their scroll area instead.

#include "Platform/UI/Application.h"
#include "Platform/UI/WindowPlacement.h"

#include "Platform/UI/DocumentController.h"
#include "Platform/UI/ModalSession.h"
#include "Platform/UI/WheelGuard.h"
#include "Platform/Foundation/QtTranslations.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/FreedMemory.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

namespace vp {

ApplicationDelegate::~ApplicationDelegate() = default;

namespace {

struct SheetState {
    QPointer<QWidget> window;
    std::function<void(int)> completion;
    Qt::WindowModality formerModality = Qt::NonModal;
};

} // namespace

struct Application::Impl {
    ApplicationDelegate *delegate = nullptr;
    QStringList launchFiles;
    bool launchFilesSet = false;
    // The working folder at start: relative file arguments are taken against
    // it, also after the launch has made the documents folder the working one.
    QString startFolder = QDir::currentPath();
    // Hand-offs that came while a modal window was up, oldest first.
    QList<QStringList> heldFiles;
    bool heldFilesScheduled = false;
    bool openingHeldFiles = false;
    bool launched = false;
    bool terminating = false;
    bool awaitingReply = false;
    bool reviewing = false;
    int replyTimeout = 15000;
    QTimer *replyTimer = nullptr;
    QList<ModalSession *> sessions;
    QHash<QWidget *, SheetState> sheets;
    // Most recently activated first.
    QList<QPointer<QWidget>> activation;
    // Shared controllers deleted before the widget layer goes, latest first.
    QList<QPointer<QObject>> keptUntilExit;
};

Application::Application(int &argc, char **argv) : QApplication(argc, argv), d(new Impl)
{
    d->replyTimer = new QTimer(this);
    d->replyTimer->setSingleShot(true);
    connect(d->replyTimer, &QTimer::timeout, this, [this] {
        if (d->awaitingReply) {
            d->awaitingReply = false;
            finishTerminate();
        }
    });
    installEventFilter(this);
    installQtTranslations(this);
    mergeFreedMemoryAsFreed();
}

QString Application::firstUnknownOption(int argc, const char *const *argv)
{
    // Qt's own options, which QGuiApplication takes out of the arguments
    // (with one dash or two); those in the first list take a value.
    static const QStringList withValue{
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("session"), QStringLiteral("display"),
        QStringLiteral("geometry"), QStringLiteral("style"), QStringLiteral("stylesheet"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("name"), QStringLiteral("title")};
    static const QStringList flags{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                   QStringLiteral("dograb"), QStringLiteral("sync")};
    for (int i = 1; i < argc && argv[i]; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--"))
            break;
        if (!a.startsWith(QLatin1Char('-')) || a == QLatin1String("-"))
            continue;
        QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0)
            name.truncate(equals);
        if (withValue.contains(name)) {
            if (equals < 0)
                ++i;
            continue;
        }
        if (!flags.contains(name))
            return a;
    }
    return {};
}

Application::~Application()
{
    removeEventFilter(this);
    // Documents left open or closed but not yet deleted, and the shared
    // panels, take their windows with them while the widget layer is still
    // up: a widget deleted after it reads freed memory.
    delete findChild<DocumentController *>(QString(), Qt::FindDirectChildrenOnly);
    while (!d->keptUntilExit.isEmpty())
        delete d->keptUntilExit.takeLast().data();
    // The worker pool's tasks end while the application is still there to
    // take their hand-backs, as Qt's own pool's do.
    workerPool().waitForDone();
    delete d;
}

void Application::keepUntilExit(QObject *object)
{
    if (!object)
        return;
    object->setParent(QCoreApplication::instance());
    if (Application *app = instance())
        app->d->keptUntilExit.append(object);
}

Application *Application::instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

void Application::setDelegate(ApplicationDelegate *delegate) { d->delegate = delegate; }
ApplicationDelegate *Application::delegate() const { return d->delegate; }

QStringList Application::launchFiles() const
{
    if (d->launchFilesSet)
        return d->launchFiles;
    QStringList files;
    const QStringList args = arguments();
    bool optionsEnded = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && a.startsWith(QLatin1Char('-')))
            continue;
        files << QDir(d->startFolder).absoluteFilePath(a);
    }
    return files;
}

void Application::setLaunchFiles(const QStringList &paths)
{
    d->launchFiles = paths;
    d->launchFilesSet = true;
}

void Application::finishLaunching()
{
    if (d->launched)
        return;
    d->launched = true;
    emit willFinishLaunching();
    if (d->delegate)
        d->delegate->applicationWillFinishLaunching();
    const QStringList files = launchFiles();
    if (!files.isEmpty() && d->delegate)
        d->delegate->openFiles(files);
    if (d->delegate)
        d->delegate->applicationDidFinishLaunching();
    emit didFinishLaunching();
}

bool Application::isFinishedLaunching() const { return d->launched; }

int Application::run()
{
    finishLaunching();
    if (d->terminating && !d->awaitingReply)
        return 0;
    return exec();
}

void Application::openFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // Before launch has finished, the files join the launch files.
    if (!d->launched) {
        d->launchFiles = launchFiles() + paths;
        d->launchFilesSet = true;
        return;
    }
    // Behind the ones already waiting, so that they open in the order they came.
    if (!d->heldFiles.isEmpty() || modalWindow()) {
        d->heldFiles.append(paths);
        return;
    }
    if (d->delegate)
        d->delegate->openFiles(paths);
}

QList<QStringList> Application::heldFiles() const { return d->heldFiles; }

void Application::scheduleHeldFiles()
{
    if (d->heldFiles.isEmpty() || d->heldFilesScheduled)
        return;
    d->heldFilesScheduled = true;
    QTimer::singleShot(0, this, [this] {
        d->heldFilesScheduled = false;
        openHeldFiles();
    });
}

void Application::openHeldFiles()
{
    // An open of the files may ask a question of its own: the rest waits for it.
    if (d->openingHeldFiles)
        return;
    d->openingHeldFiles = true;
    while (!d->heldFiles.isEmpty() && !modalWindow() && !d->terminating) {
        const QStringList paths = d->heldFiles.takeFirst();
        if (d->delegate)
            d->delegate->openFiles(paths);
    }
    d->openingHeldFiles = false;
}

void Application::terminate()
{
    if (d->terminating || d->reviewing)
        return;
    // Edited documents first: the user saves them, lets them go or stays.
    d->reviewing = true;
    const bool reviewed = DocumentController::shared().reviewUnsavedDocuments();
    d->reviewing = false;
    if (!reviewed)
        return;
    using Reply = ApplicationDelegate::TerminateReply;
    const Reply reply = d->delegate ? d->delegate->applicationShouldTerminate() : Reply::Now;
    if (reply == Reply::Cancel)
        return;
    d->terminating = true;
    if (reply == Reply::Later) {
        d->awaitingReply = true;
        d->replyTimer->start(std::max(0, d->replyTimeout));
        return;
    }
    finishTerminate();
}

void Application::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    if (!d->awaitingReply)
        return;
    d->awaitingReply = false;
    d->replyTimer->stop();
    if (!shouldTerminate) {
        d->terminating = false;
        return;
    }
    finishTerminate();
}

bool Application::isTerminating() const { return d->terminating; }
int Application::terminateReplyTimeout() const { return d->replyTimeout; }
void Application::setTerminateReplyTimeout(int milliseconds) { d->replyTimeout = milliseconds; }

void Application::finishTerminate()
{
    // Modal sessions end first, so that what waits on them goes on before the quit.
    while (!d->sessions.isEmpty()) {
        ModalSession *session = d->sessions.last();
        session->abort();
        d->sessions.removeAll(session);
    }
    emit willTerminate();
    if (d->delegate)
        d->delegate->applicationWillTerminate();
    QCoreApplication::exit(0);
    // The quit is on its way; a later terminate (a test's next loop) starts afresh.
    d->terminating = false;
}

void Application::beginModalForWindow(QWidget *window, std::function<void(int code)> done)
{
    auto *session = new ModalSession(window, this);
    connect(session, &ModalSession::finished, this, [session, done = std::move(done)](int code) {
        session->deleteLater();
        if (done)
            done(code);
    });
    session->begin();
}

void Application::stopModal(int code)
{
    if (!d->sessions.isEmpty())
        d->sessions.last()->stop(code);
}

void Application::abortModal()
{
    if (!d->sessions.isEmpty())
        d->sessions.last()->abort();
}

QWidget *Application::modalWindow() const
{
    for (int i = d->sessions.size() - 1; i >= 0; --i) {
        if (QWidget *w = d->sessions.at(i)->window())
            return w;
    }
    const QList<QWidget *> tops = topLevelWidgets();
    for (QWidget *w : tops) {
        if (w->isVisible() && w->windowModality() == Qt::ApplicationModal && !d->sheets.contains(w))
            return w;
    }
    return nullptr;
}

ModalSession *Application::currentModalSession() const
{
    return d->sessions.isEmpty() ? nullptr : d->sessions.last();
}

void Application::pushSession(ModalSession *session) { d->sessions.append(session); }
void Application::popSession(ModalSession *session)
{
    d->sessions.removeAll(session);
    scheduleHeldFiles();
}

bool Application::beginSheet(QWidget *sheet, QWidget *window, std::function<void(int)> completion)
{
    if (!sheet || !window || d->sheets.contains(sheet) || attachedSheet(window))
        return false;
    QWidget *top = window->window();
    SheetState state;
    state.window = top;
    state.completion = std::move(completion);
    state.formerModality = sheet->windowModality();
    const bool wasVisible = sheet->isVisible();
    if (wasVisible)
        sheet->hide();
    if (sheet->parentWidget() != top) {
        const Qt::WindowFlags flags = sheet->windowFlags() | Qt::Dialog;
        sheet->setParent(top, flags);
    }
    sheet->setWindowModality(Qt::WindowModal);
    d->sheets.insert(sheet, state);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
    return true;
}

void Application::endSheet(QWidget *sheet, int code)
{
    auto it = d->sheets.find(sheet);
    if (it == d->sheets.end())
        return;
    SheetState state = it.value();
    d->sheets.erase(it);
    sheet->hide();
    sheet->setWindowModality(state.formerModality);
    if (state.completion)
        state.completion(code);
}

QWidget *Application::attachedSheet(QWidget *window) const
{
    if (!window)
        return nullptr;
    QWidget *top = window->window();
    for (auto it = d->sheets.cbegin(); it != d->sheets.cend(); ++it) {
        if (it.value().window == top)
            return it.key();
    }
    return nullptr;
}

int Application::runSheet(QDialog *dialog, QWidget *window)
{
    if (!dialog)
        return ModalResponseAbort;
    if (!window)
        return dialog->exec();
    if (attachedSheet(window))
        return ModalResponseAbort;
    QEventLoop loop;
    int result = ModalResponseAbort;
    bool ended = false;
    const QMetaObject::Connection done =
        connect(dialog, &QDialog::finished, this, [this, dialog](int code) { endSheet(dialog, code); });
    // A dialog that goes with its window ends the wait.
    const QMetaObject::Connection gone = connect(dialog, &QObject::destroyed, &loop, [this, dialog, &loop] {
        d->sheets.remove(dialog);
        loop.quit();
    });
    const bool shown = beginSheet(dialog, window, [&](int code) {
        result = code;
        ended = true;
        loop.quit();
    });
    if (shown && !ended)
        loop.exec();
    disconnect(done);
    disconnect(gone);
    return result;
}

QList<QWidget *> Application::orderedWindows() const
{
    QList<QWidget *> ordered;
    for (const QPointer<QWidget> &w : d->activation) {
        if (w && w->isVisible() && w->isWindow())
            ordered << w;
    }
    const QList<QWidget *> tops = topLevelWidgets();
    for (QWidget *w : tops) {
        if (w->isVisible() && !ordered.contains(w) && !w->windowFlags().testFlag(Qt::ToolTip)
            && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            ordered << w;
    }
    return ordered;
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow()) {
            d->activation.removeAll(QPointer<QWidget>(w));
            d->activation.removeAll(QPointer<QWidget>());
            d->activation.prepend(w);
        }
    } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
        // Every window, sheet and popover comes up on the screen of its owner.
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow())
            placeOnScreen(w);
    } else if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // A question answered may let the files handed over meanwhile open.
        if (w->isWindow())
            scheduleHeldFiles();
        // A sheet closed by the user ends as a cancel.
        if (d->sheets.contains(w) && !w->isVisible())
            QTimer::singleShot(0, this, [this, p = QPointer<QWidget>(w)] {
                if (p && d->sheets.contains(p) && !p->isVisible())
                    endSheet(p, ModalResponseCancel);
            });
    }
    return QApplication::eventFilter(watched, event);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (redirectWheelFromUnfocusedValueWidget(receiver, event))
        return true;
    return QApplication::notify(receiver, event);
}

bool Application::event(QEvent *event)
{
    return QApplication::event(event);
}

} // namespace vp
