// The shared start, messages and arguments of the PDF-rendering tools.
#include "RenderTool.h"

#include "Platform/Graphics/Font.h"
#include "Platform/Print/PrintPauses.h"

#include <QTextStream>

#include <algorithm>

// Sets up a Qt application, then sorts its command line into option values, handed to the caller's
// callbacks, and positionals, kept in m_positional. The platform variable must be set before the
// application is constructed, because Qt reads it there. Errors come back as a status instead of
// ending the process, so the caller must return it.
RenderTool::RenderTool(int &argc, char **argv, const vp::CommandLineUsage &usage,
                       const ApplicationFactory &makeApplication)
    : m_usage(usage)
{
    // Headless by default: the tools draw into files only.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vp::initializeFonts();
    m_app = makeApplication ? makeApplication(argc, argv) : std::make_unique<QGuiApplication>(argc, argv);
    vp::PrintPauses::setCurrent(vp::PrintPauses::none());
}

RenderTool::~RenderTool() = default;

std::optional<int> RenderTool::parseArguments(const QList<Option> &options)
{
    const QStringList args = m_app->arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("-h")) {
            std::fputs(vp::usageText(m_usage).c_str(), stdout);
            return 0;
        }
        const auto option = std::find_if(options.begin(), options.end(), [&](const Option &o) { return o.name == a; });
        if (option != options.end()) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("%1 の後に値がありません").arg(a));
            // The next argument is the value whatever it looks like, even -h; ++i keeps the loop
            // from reading it again.
            const QString why = option->take(args.at(++i));
            if (!why.isEmpty())
                return usage(why);
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("不明なオプション %1").arg(a));
        } else {
            // An unmatched single-dash word such as -x also lands here, since only -- marks an
            // unknown option.
            m_positional.append(a);
        }
    }
    return std::nullopt;
}

int RenderTool::usage(const QString &why) const
{
    return vp::usageError(m_usage, why.toStdString());
}

int RenderTool::failure(const QString &message) const
{
    // The temporary stream flushes when it is destroyed at the end of this statement.
    QTextStream(stderr) << QString::fromUtf8(m_usage.program.data(), qsizetype(m_usage.program.size())) << ": " << message
                        << "\n";
    return 1;
}
