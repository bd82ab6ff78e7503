// The shared start, messages and arguments of the PDF-rendering tools.
#include "RenderTool.h"

#include "Platform/Graphics/Font.h"
#include "Platform/Print/PrintPauses.h"

#include <QTextStream>

#include <algorithm>

RenderTool::RenderTool(int &argc, char **argv, const char *name, const QString &usageLine,
                       const ApplicationFactory &makeApplication)
    : m_name(QString::fromLatin1(name)), m_usageLine(usageLine)
{
    // Headless by default: the tools draw into files only.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vp::initializeFonts();
    m_app = makeApplication ? makeApplication(argc, argv) : std::make_unique<QGuiApplication>(argc, argv);
    vp::PrintPauses::setCurrent(vp::PrintPauses::none());
}

RenderTool::~RenderTool() = default;

std::optional<int> RenderTool::parseArguments(const QList<Option> &options, const QString &helpText)
{
    const QStringList args = m_app->arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            QTextStream(stdout) << "usage: " << m_usageLine << "\n" << helpText;
            return 0;
        }
        const auto option = std::find_if(options.begin(), options.end(), [&](const Option &o) { return o.name == a; });
        if (option != options.end()) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("%1 needs a value").arg(a));
            const QString why = option->take(args.at(++i));
            if (!why.isEmpty())
                return usage(why);
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else {
            m_positional.append(a);
        }
    }
    return std::nullopt;
}

int RenderTool::usage(const QString &why) const
{
    QTextStream err(stderr);
    if (!why.isEmpty())
        err << m_name << ": " << why << "\n";
    err << "usage: " << m_usageLine << "\n";
    return 2;
}

int RenderTool::failure(const QString &message) const
{
    QTextStream(stderr) << m_name << ": " << message << "\n";
    return 1;
}
