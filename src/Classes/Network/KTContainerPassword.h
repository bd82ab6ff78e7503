// Where the container tools take their password from, so that it never
// stands on a command line (shell history, the process list). The password
// argument names the source:
//   "-"     the environment variable VP_CONTAINER_PASSWORD when it is set;
//           else a prompt on the terminal, without echo; else, without a
//           terminal, the first line of standard input;
//   "fd:N"  the first line read from the open file descriptor N.
// Any other argument is refused.
#pragma once

#include <QString>

namespace KTContainerPassword {

// The usage line the tools print for the password argument.
const char *usage();
// The password of the source the argument names; false with *message when
// the argument names none or the source gives no password.
bool read(const QString &argument, QString *password, QString *message);
// read() for a tool's argument; the refusal is written to standard error.
bool readForTool(const char *argument, QString *password);

} // namespace KTContainerPassword
