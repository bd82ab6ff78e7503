// Command routing: the shared QActions by command name, the responder chain
// walked from the focused widget of the active window up to the window
// controller and the application, and a key filter that validates a
// shortcut's command before it fires, so a disabled command does nothing.

#include "Platform/UI/Commands.h"

#include "Platform/UI/Document.h"
#include "Platform/UI/WindowController.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vp {

namespace {

constexpr const char *TargetProperty = "vpCommandTarget";
constexpr const char *CommandProperty = "vpCommand";

// The widget whose chain counts: the focus widget of the active window, else
// the active window itself, else the front window.
QWidget *chainStart()
{
    // While a window comes to the front its activation is handled before the
    // keyboard focus moves into it: the focus still in another window does
    // not speak for the active one (a popup keeps its own focus).
    QWidget *focus = QApplication::focusWidget();
    QWidget *active = QApplication::activeWindow();
    if (focus && (!active || focus->window() == active || focus->window()->windowType() == Qt::Popup))
        return focus;
    if (active)
        return active->focusWidget() ? active->focusWidget() : active;
    return focus;
}

} // namespace

CommandTarget::~CommandTarget() = default;

CommandResponse CommandTarget::validateCommand(const QString &, QAction *) { return CommandResponse::NotHandled; }
bool CommandTarget::performCommand(const QString &, QAction *) { return false; }

void CommandHandlers::add(const QString &command, std::function<void()> perform, std::function<bool()> enabled)
{
    Validate validate;
    if (enabled)
        validate = [enabled = std::move(enabled)](QAction *) { return enabled(); };
    add(command, [perform = std::move(perform)](QAction *) { if (perform) perform(); }, std::move(validate));
}

void CommandHandlers::add(const QString &command, Perform perform, Validate validate)
{
    m_entries.insert(command, Entry{std::move(perform), std::move(validate)});
}

void CommandHandlers::addUnavailable(const QString &command, const QString &reason)
{
    add(command, [](QAction *) {}, [reason](QAction *action) {
        markUnavailable(action, reason);
        return false;
    });
}

void CommandHandlers::markUnavailable(QAction *action, const QString &reason)
{
    if (!action)
        return;
    action->setToolTip(reason);
    action->setStatusTip(reason);
}

void CommandHandlers::remove(const QString &command) { m_entries.remove(command); }
bool CommandHandlers::contains(const QString &command) const { return m_entries.contains(command); }

CommandResponse CommandHandlers::validateCommand(const QString &command, QAction *action)
{
    auto it = m_entries.constFind(command);
    if (it == m_entries.constEnd())
        return m_next ? m_next->validateCommand(command, action) : CommandResponse::NotHandled;
    if (!it->validate)
        return CommandResponse::Enabled;
    return it->validate(action) ? CommandResponse::Enabled : CommandResponse::Disabled;
}

bool CommandHandlers::performCommand(const QString &command, QAction *action)
{
    auto it = m_entries.constFind(command);
    if (it == m_entries.constEnd())
        return m_next && m_next->performCommand(command, action);
    // Copy: the handler may remove itself.
    const Entry entry = it.value();
    if (entry.validate && !entry.validate(action))
        return false;
    if (entry.perform)
        entry.perform(action);
    return true;
}

CommandRouter &CommandRouter::shared()
{
    static CommandRouter *router = new CommandRouter;
    return *router;
}

CommandRouter::CommandRouter() { ensureKeyFilter(); }

void CommandRouter::ensureKeyFilter()
{
    if (!m_keyFilter && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_keyFilter = QCoreApplication::instance();
    }
}

CommandRouter::~CommandRouter() = default;

QAction *CommandRouter::action(const QString &command, const QString &text, const QKeySequence &shortcut)
{
    ensureKeyFilter();
    QAction *a = m_actions.value(command);
    if (!a) {
        a = new QAction(text.isEmpty() ? command : text, this);
        a->setObjectName(command);
        a->setProperty(CommandProperty, command);
        connect(a, &QAction::triggered, this, [this, a, command] { perform(command, a); });
        m_actions.insert(command, a);
    } else if (!text.isEmpty()) {
        a->setText(text);
    }
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

QAction *CommandRouter::existingAction(const QString &command) const { return m_actions.value(command); }
QList<QAction *> CommandRouter::actions() const { return m_actions.values(); }

QString CommandRouter::commandOf(const QAction *action) const
{
    return action ? action->property(CommandProperty).toString() : QString();
}

QList<CommandTarget *> CommandRouter::responderChain() const
{
    QList<CommandTarget *> chain;
    auto append = [&chain](CommandTarget *t) {
        if (t && !chain.contains(t))
            chain << t;
    };
    QWidget *start = chainStart();
    QWidget *window = start ? start->window() : nullptr;
    for (QWidget *w = start; w; w = w->parentWidget()) {
        append(commandTarget(w));
        append(dynamic_cast<CommandTarget *>(w));
        if (w->isWindow())
            break;
    }
    // A sheet or dialog routes to the window it belongs to as well.
    for (QWidget *win = window; win; win = win->parentWidget() ? win->parentWidget()->window() : nullptr) {
        if (WindowController *wc = WindowController::forWindow(win)) {
            append(wc);
            append(wc->document());
            break;
        }
    }
    for (CommandTarget *t : m_appTargets)
        append(t);
    return chain;
}

CommandResponse CommandRouter::validate(const QString &command, QAction *action) const
{
    for (CommandTarget *t : responderChain()) {
        const CommandResponse r = t->validateCommand(command, action);
        if (r != CommandResponse::NotHandled)
            return r;
    }
    return CommandResponse::NotHandled;
}

bool CommandRouter::perform(const QString &command, QAction *action)
{
    for (CommandTarget *t : responderChain()) {
        const CommandResponse r = t->validateCommand(command, action);
        if (r == CommandResponse::NotHandled)
            continue;
        if (r == CommandResponse::Disabled)
            return false;
        return t->performCommand(command, action);
    }
    return false;
}

void CommandRouter::validateMenu(QMenu *menu) const
{
    if (!menu)
        return;
    const QList<QAction *> list = menu->actions();
    for (QAction *a : list) {
        if (a->menu()) {
            validateMenu(a->menu());
            continue;
        }
        const QString command = commandOf(a);
        if (!command.isEmpty())
            a->setEnabled(validate(command, a) == CommandResponse::Enabled);
    }
}

void CommandRouter::validateAll() const
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(validate(it.key(), it.value()) == CommandResponse::Enabled);
}

void CommandRouter::addApplicationTarget(CommandTarget *target)
{
    if (target && !m_appTargets.contains(target))
        m_appTargets << target;
}

void CommandRouter::removeApplicationTarget(CommandTarget *target) { m_appTargets.removeAll(target); }

void CommandRouter::setCommandTarget(QWidget *widget, CommandTarget *target)
{
    if (widget)
        widget->setProperty(TargetProperty, QVariant::fromValue(reinterpret_cast<quintptr>(target)));
}

CommandTarget *CommandRouter::commandTarget(QWidget *widget)
{
    if (!widget)
        return nullptr;
    const QVariant v = widget->property(TargetProperty);
    return v.isValid() ? reinterpret_cast<CommandTarget *>(v.value<quintptr>()) : nullptr;
}

void CommandRouter::setMenuBarFactory(std::function<void(QMenuBar *)> factory) { m_menuBarFactory = std::move(factory); }

void CommandRouter::watchMenu(QMenu *menu)
{
    if (!menu || menu->property("vpWatched").toBool())
        return;
    menu->setProperty("vpWatched", true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
    // A command's action stands in the menus of several windows, and the
    // accessibility layer keeps one item for it, made for the first menu
    // that showed it: when that menu goes, the others would offer an item
    // without a name. Such items are dropped, to be made anew for the menus
    // that remain.
    connect(menu, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            for (QAction *a : std::as_const(m_actions))
                if (QAccessibleInterface *item = QAccessible::queryAccessibleInterface(a); item && !item->isValid())
                    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
        });
    });
}

QMenuBar *CommandRouter::makeMenuBar(QWidget *parent)
{
    auto *bar = new QMenuBar(parent);
    if (m_menuBarFactory)
        m_menuBarFactory(bar);
    const QList<QMenu *> menus = bar->findChildren<QMenu *>();
    for (QMenu *m : menus)
        watchMenu(m);
    return bar;
}

void CommandRouter::installMenuBar(QMainWindow *window)
{
    if (!window || !m_menuBarFactory)
        return;
    window->setMenuBar(makeMenuBar(window));
}

bool CommandRouter::eventFilter(QObject *watched, QEvent *event)
{
    // A shortcut fires only for an enabled action: validate the actions the
    // key would trigger before Qt's shortcut map looks at them.
    QObject *focus = QApplication::focusObject();
    if (event->type() == QEvent::ShortcutOverride && (watched == focus || (!focus && watched->isWindowType()))) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
            const QList<QKeySequence> shortcuts = it.value()->shortcuts();
            for (const QKeySequence &s : shortcuts) {
                if (s.matches(pressed) == QKeySequence::ExactMatch) {
                    it.value()->setEnabled(validate(it.key(), it.value()) == CommandResponse::Enabled);
                    break;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vp
