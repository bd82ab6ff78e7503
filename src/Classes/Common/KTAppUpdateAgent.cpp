// The kit's update tool: its path, its command line, the asked check and
// the alerts that end a failed one.
#include "Classes/Common/KTAppUpdateAgent.h"

#include "Classes/Common/KTDownloadAlerts.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

QString KTAppUpdateAgent::kitProgramPath(const QString &name)
{
    // The kit's tool finds the folder of its configuration the same way.
    return vp::Paths::kitProgramDirectory() + QLatin1Char('/') + name;
}

QStringList KTAppUpdateAgent::agentArguments()
{
    QStringList arguments{QStringLiteral("--check")};
    const QUrl messages(
        vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("KVMTMessageListURL")).toString());
    if (messages.isValid() && messages.scheme() == QLatin1String("https") && !messages.host().isEmpty())
        arguments << QStringLiteral("--messages") << messages.toString();
    return arguments;
}

void KTAppUpdateAgent::startLaunchCheck()
{
    const QString agent = kitProgramPath(QStringLiteral("KVMTAgent"));
    if (QFileInfo(agent).isExecutable())
        QProcess::startDetached(agent, agentArguments());
}

void KTAppUpdateAgent::checkForUpdatesAsked()
{
    if (m_askedUpdateCheck)
        return;
    // The program goes on meanwhile.
    auto *agent = new QProcess(m_owner);
    m_askedUpdateCheck = agent;
    agent->setProcessChannelMode(QProcess::ForwardedChannels);
    // The check has ended once its end is known, before the process object goes.
    auto ended = [this, agent](int exitStatus) {
        m_askedUpdateCheck = nullptr;
        agent->deleteLater();
        explainUpdateCheck(exitStatus);
    };
    QObject::connect(agent, &QProcess::finished, m_owner, [ended](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit ? code : -1);
    });
    QObject::connect(agent, &QProcess::errorOccurred, m_owner, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(-1);
    });
    agent->start(kitProgramPath(QStringLiteral("KVMTAgent")), {QStringLiteral("--check"), QStringLiteral("--asked")});
}

void KTAppUpdateAgent::explainUpdateCheck(int exitStatus)
{
    switch (exitStatus) {
    case 0:
        return;
    case 3:
        KTDownloadAlerts::runAlertWithUnlocalizedMessage(QStringLiteral("KTUpdateServerNotSetMessage"),
                                                         QStringLiteral("KTUpdateServerNotSetInformativeText"));
        return;
    case 4:
        KTDownloadAlerts::runAlertWithUnlocalizedMessage(QStringLiteral("KTUpdateServerUnreachableMessage"),
                                                         QStringLiteral("KTUpdateServerUnreachableInformativeText"));
        return;
    default:
        KTDownloadAlerts::runAlertWithUnlocalizedMessage(QStringLiteral("KTUpdateCheckFailedMessage"),
                                                         QStringLiteral("KTUpdateCheckFailedInformativeText"));
        return;
    }
}

bool KTAppUpdateAgent::launchChecksEnabled()
{
    // Runs that must not start the kit or ask any server (the program's own
    // tests, users who want no checks) turn them off with VARNO_NO_UPDATER.
    // The shipped server addresses are placeholders that the network layer
    // never looks up, so a plain installation sends nothing either way.
    return !qEnvironmentVariableIsSet("VARNO_NO_UPDATER");
}
