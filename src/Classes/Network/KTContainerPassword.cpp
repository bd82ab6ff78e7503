// The password source of the container tools: environment, terminal prompt
// or file descriptor.
#include "Classes/Network/KTContainerPassword.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace KTContainerPassword {

namespace {

// One line from the descriptor, without its line end; false when nothing
// could be read at all.
bool readLine(int fd, QByteArray *line)
{
    line->clear();
    bool any = false;
    for (;;) {
        // One byte is read per call so that nothing past the line end is taken: what follows stays
        // in the descriptor for its next reader.
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Set before the newline test, so that "\n" answers true with an empty line while an
        // immediate end of input answers false. Input ending without a newline still gives the
        // bytes read so far.
        any = true;
        if (c == '\n')
            break;
        line->append(c);
    }
    // A line "abc\r\n" arrives here as "abc\r" and leaves as "abc".
    if (line->endsWith('\r'))
        line->chop(1);
    return any;
}

// Prompts on the controlling terminal with echo off; false without a terminal.
bool promptOnTerminal(QByteArray *line)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return false;
    termios saved{};
    const bool haveTermios = ::tcgetattr(tty, &saved) == 0;
    if (haveTermios) {
        termios quiet = saved;
        // Only echo is cleared, so line editing goes on working. TCSAFLUSH also discards anything
        // typed before the prompt, which would otherwise be read as the password.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    static const char prompt[] = "Password: ";
    (void)!::write(tty, prompt, sizeof prompt - 1);
    const bool ok = readLine(tty, line);
    (void)!::write(tty, "\n", 1);
    if (haveTermios)
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    ::close(tty);
    return ok;
}

} // namespace

const char *usage()
{
    return "password: - (VP_CONTAINER_PASSWORD, else a prompt on the terminal, else the first line of "
           "standard input) or fd:N (the first line of file descriptor N); never the password itself";
}

// *password is written only when the answer is true and *message only when it is false. A
// descriptor that was read is left open.
bool read(const QString &argument, QString *password, QString *message)
{
    QByteArray line;
    if (argument == QLatin1String("-")) {
        // The test is for being set, not for having a value: a variable set to nothing gives an
        // empty password and no prompt follows.
        if (qEnvironmentVariableIsSet("VP_CONTAINER_PASSWORD")) {
            *password = qEnvironmentVariable("VP_CONTAINER_PASSWORD");
            return true;
        }
        const bool ok = ::isatty(STDIN_FILENO) ? promptOnTerminal(&line) : readLine(STDIN_FILENO, &line);
        if (!ok) {
            *message = QStringLiteral("no password was given");
            return false;
        }
        *password = QString::fromLocal8Bit(line);
        return true;
    }
    if (argument.startsWith(QLatin1String("fd:"))) {
        bool number = false;
        const int fd = argument.mid(3).toInt(&number);
        // "fd:3" gives 3; "fd:x" fails the conversion, and F_GETFD fails for a number that no open
        // descriptor has.
        if (!number || fd < 0 || ::fcntl(fd, F_GETFD) < 0) {
            *message = QStringLiteral("%1 is not an open file descriptor").arg(argument.mid(3));
            return false;
        }
        if (!readLine(fd, &line)) {
            *message = QStringLiteral("file descriptor %1 gave no password").arg(fd);
            return false;
        }
        *password = QString::fromLocal8Bit(line);
        return true;
    }
    *message = QStringLiteral("the password is never taken from the command line: give - or fd:N");
    return false;
}

bool readForTool(const char *argument, QString *password)
{
    QString message;
    if (read(QString::fromLocal8Bit(argument), password, &message))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return false;
}

} // namespace KTContainerPassword
