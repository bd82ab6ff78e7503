// The kit's update tool ("KVMTAgent"), started straight, never through a
// shell: the silent check at launch, and the check the user asks for from
// the File menu, one at a time, whose failure is told to the user.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;

class KTAppUpdateAgent {
public:
    // The check's process is a child of owner.
    explicit KTAppUpdateAgent(QObject *owner) : m_owner(owner) {}

    // The launch's network checks (the new-version flag, the kit's update
    // check and message run, the content and dictionary release checks) run
    // at every launch unless VARNO_NO_UPDATER is set.
    static bool launchChecksEnabled();
    // The kit's program called name, in vp::Paths::kitProgramDirectory().
    static QString kitProgramPath(const QString &name);
    // The command line at launch: the update check, and the service messages
    // of the archive at the bundle's "KVMTMessageListURL" when that is an
    // https address (the tool skips a placeholder address).
    static QStringList agentArguments();
    // The launch's check, when the tool is there.
    static void startLaunchCheck();
    // The asked check; the tool shows a newer build itself.
    void checkForUpdatesAsked();
    // The message of an asked check's end, by the tool's exit status (-1: it
    // did not run); none for a check that ran.
    static void explainUpdateCheck(int exitStatus);

private:
    QObject *m_owner;
    // The asked check while it runs.
    QPointer<QObject> m_askedUpdateCheck;
};
