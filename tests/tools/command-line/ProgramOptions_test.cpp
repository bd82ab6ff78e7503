// Runs every program of the build with --help, --version and a wrong option;
// the help speaks Japanese, as the programs run in a Japanese locale.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Program {
    QString name, path;
};

std::vector<Program> programs()
{
    std::vector<Program> list;
    QFile file(QStringLiteral(VP_PROGRAM_LIST));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2)
            list.push_back({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1])});
    }
    return list;
}

struct Answer {
    int status = -1;
    QString out, err;
};

// Without a display of any kind: a program that made its application object
// before answering would fail here.
Answer runProgram(const Program &program, const QStringList &arguments, bool display = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Nothing the wrong calls might start reaches out.
    env.insert(QStringLiteral("VARNO_NO_UPDATER"), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program.path, arguments);
    Answer r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The program's own prose in a help text (its description, before the
// options) is Japanese: it holds kana or kanji.
bool describesInJapanese(const QString &help)
{
    const qsizetype options = help.indexOf(QStringLiteral("\nオプション:\n"));
    const QStringList lines = help.left(options).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("使い方: ")) || line.startsWith(QStringLiteral("  または: ")))
            continue;
        for (const QChar c : line)
            if ((c.unicode() >= 0x3040 && c.unicode() <= 0x30ff) || (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff))
                return true;
    }
    return false;
}

TEST(ProgramOptions, EveryProgramIsListed)
{
    // The main program, the kit's helpers and the thumbnailer are always built.
    QStringList names;
    for (const Program &p : programs())
        names << p.name;
    for (const char *name : {"VarnoPellik", "KVMTAgent", "KVMTView", "KVMTUpdate", "KVMTHtmlView", "varno-thumbnailer",
                             "book-exchange", "design-render", "make_design"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}

TEST(ProgramOptions, HelpAndVersionAnswerOnStandardOutputWithoutADisplay)
{
    for (const Program &program : programs()) {
        SCOPED_TRACE(program.name.toStdString());
        const Answer help = runProgram(program, {QStringLiteral("--help")});
        EXPECT_EQ(help.status, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("使い方: ") + program.name + QLatin1Char(' ')) ||
                    help.out.startsWith(QStringLiteral("使い方: ") + program.name + QLatin1Char('\n')))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("\nオプション:\n")));
        EXPECT_TRUE(describesInJapanese(help.out)) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("  --help     この説明を表示して終了する\n")));
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

        const Answer version = runProgram(program, {QStringLiteral("--version")});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, program.name + QStringLiteral(" (VarnoPellik) " VP_RELEASE "\n"));
        EXPECT_TRUE(version.err.isEmpty()) << version.err.toStdString();
    }
}

TEST(ProgramOptions, AWrongOptionPrintsTheUsageOnStandardErrorWithStatusTwo)
{
    for (const Program &program : programs()) {
        SCOPED_TRACE(program.name.toStdString());
        const Answer wrong = runProgram(program, {QStringLiteral("--no-such-option")}, true);
        EXPECT_EQ(wrong.status, 2) << wrong.err.toStdString();
        EXPECT_TRUE(wrong.out.isEmpty()) << wrong.out.toStdString();
        EXPECT_TRUE(wrong.err.contains(QStringLiteral("使い方: ") + program.name)) << wrong.err.toStdString();
    }
}

} // namespace
