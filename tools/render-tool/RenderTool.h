// The shared start of the command-line tools that print into PDF files
// without a window (design-render, list-render): the offscreen platform
// unless one is set, the program's fonts, the application (a QGuiApplication
// unless the tool makes its own kind), no page pauses
// (no person waits on a batch run); their messages on standard error with
// the tool's name and their exit statuses (0 done, 1 a failure, 2 wrong
// arguments); and their arguments, positional ones and options that each
// take a value. The tool answers --help and --version (vp::answerStandardOptions)
// before it makes a RenderTool.
#pragma once
#include "Platform/CommandLine/CommandLine.h"

#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class RenderTool {
public:
    // An option that takes a value: take keeps it and answers why it cannot
    // (empty when it can).
    struct Option {
        QString name;
        std::function<QString(const QString &value)> take;
    };

    // Makes the tool's application; a tool whose code makes widgets makes a QApplication.
    using ApplicationFactory = std::function<std::unique_ptr<QGuiApplication>(int &argc, char **argv)>;

    RenderTool(int &argc, char **argv, const vp::CommandLineUsage &usage,
               const ApplicationFactory &makeApplication = {});
    ~RenderTool();
    RenderTool(const RenderTool &) = delete;
    RenderTool &operator=(const RenderTool &) = delete;

    QGuiApplication &application() { return *m_app; }

    // Reads the arguments in order: -h prints the usage; the exit status
    // when the tool stops there (0 after the help, 2 for a wrong argument),
    // none to go on.
    std::optional<int> parseArguments(const QList<Option> &options);
    const QStringList &positional() const { return m_positional; }

    // The usage (after a reason, unless empty); answers 2.
    int usage(const QString &why) const;
    // A failure message; answers 1.
    int failure(const QString &message) const;

private:
    vp::CommandLineUsage m_usage;
    std::unique_ptr<QGuiApplication> m_app;
    QStringList m_positional;
};
