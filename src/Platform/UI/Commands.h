// Command routing: shared QActions named by command (the platform's action
// names, e.g. "copy:", "openDocument:"), sent along a responder chain and
// validated before a menu shows and before a shortcut fires.
//
// Chain, first answer wins: the focused widget and its parents (widgets that
// are CommandTargets, or that have one set with setCommandTarget), the window
// controller of the active window, its document, then the application
// targets (the delegate, the document controller) in the order added.
//
// Registering commands of a window:
//   auto &router = vp::CommandRouter::shared();
//   router.action("print:", tr("プリント…"), QKeySequence::Print);   // once, shared
//   controller->commands().add("print:", [this] { print(); },
//                              [this] { return canPrint(); });       // per window
// A menu bar per document window comes from the factory set with
// setMenuBarFactory; WindowController installs it on its window.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace vp {

enum class CommandResponse { NotHandled, Enabled, Disabled };

// Something in the responder chain.
class CommandTarget {
public:
    virtual ~CommandTarget();
    // Whether this target handles the command and whether it is enabled now;
    // it may also set the action's text or check mark.
    virtual CommandResponse validateCommand(const QString &command, QAction *action);
    // Runs the command; false when this target does not handle it.
    virtual bool performCommand(const QString &command, QAction *action);
};

// A CommandTarget made of functions, for targets that are not classes of their own.
class CommandHandlers : public CommandTarget {
public:
    using Perform = std::function<void(QAction *)>;
    using Validate = std::function<bool(QAction *)>;
    // An empty validate means always enabled.
    void add(const QString &command, std::function<void()> perform, std::function<bool()> enabled = {});
    void add(const QString &command, Perform perform, Validate validate);
    // A command that cannot run yet: always disabled, with its reason as the
    // tip of every menu item and toolbar button that shows it.
    void addUnavailable(const QString &command, const QString &reason);
    static void markUnavailable(QAction *action, const QString &reason);
    void remove(const QString &command);
    bool contains(const QString &command) const;
    // Other targets asked when this one does not handle a command (a window's
    // views, a document's parts).
    void setNext(CommandTarget *next) { m_next = next; }

    CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;

private:
    struct Entry {
        Perform perform;
        Validate validate;
    };
    QHash<QString, Entry> m_entries;
    CommandTarget *m_next = nullptr;
};

class CommandRouter : public QObject {
    Q_OBJECT
public:
    static CommandRouter &shared();
    CommandRouter();
    ~CommandRouter() override;

    // The shared action of a command, made on first use. Text and shortcut are
    // set when given (the first caller usually gives them). The action's
    // objectName is the command.
    QAction *action(const QString &command, const QString &text = {}, const QKeySequence &shortcut = {});
    QAction *existingAction(const QString &command) const;
    QList<QAction *> actions() const;
    QString commandOf(const QAction *action) const;

    // The responder chain's answer for the command (NotHandled: nobody handles it).
    CommandResponse validate(const QString &command, QAction *action = nullptr) const;
    // Sends the command down the chain; false when nobody handled it or it is disabled.
    bool perform(const QString &command, QAction *action = nullptr);
    // Updates the enabled state of every action of the menu (and submenus).
    void validateMenu(QMenu *menu) const;
    // Updates every shared action (key handling calls this before a shortcut fires).
    void validateAll() const;

    // Targets after the window's: in the order added. Not owned.
    void addApplicationTarget(CommandTarget *target);
    void removeApplicationTarget(CommandTarget *target);
    // A target for a widget that is not itself a CommandTarget. Not owned.
    static void setCommandTarget(QWidget *widget, CommandTarget *target);
    static CommandTarget *commandTarget(QWidget *widget);
    // The chain as it stands now, first first (for tests and diagnostics).
    QList<CommandTarget *> responderChain() const;

    // Fills a new menu bar; each menu gets validated when it is about to show.
    void setMenuBarFactory(std::function<void(QMenuBar *)> factory);
    QMenuBar *makeMenuBar(QWidget *parent = nullptr);
    void installMenuBar(QMainWindow *window);
    // Connects menu validation on aboutToShow for a menu made elsewhere.
    void watchMenu(QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ensureKeyFilter();
    QPointer<QObject> m_keyFilter;
    QHash<QString, QAction *> m_actions;
    QList<CommandTarget *> m_appTargets;
    std::function<void(QMenuBar *)> m_menuBarFactory;
};

} // namespace vp
