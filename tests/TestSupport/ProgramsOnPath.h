// The desktop programs the program looks up on PATH (the mail program,
// xdg-email), as a test sets them: while a ProgramsOnPath lives, PATH names
// only a private folder with a stub of each program named, so that what a
// test expects does not depend on what the machine has installed.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace pathtest {

class ProgramsOnPath {
public:
    // No programs: PATH finds none of them.
    explicit ProgramsOnPath(const QStringList &programs = {})
        : m_old(qgetenv("PATH")), m_had(qEnvironmentVariableIsSet("PATH"))
    {
        for (const QString &name : programs) {
            QFile stub(m_dir.filePath(name));
            if (stub.open(QIODevice::WriteOnly)) {
                stub.write("#!/bin/sh\nexit 0\n");
                stub.close();
                stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            }
        }
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    ~ProgramsOnPath()
    {
        if (m_had)
            qputenv("PATH", m_old);
        else
            qunsetenv("PATH");
    }
    ProgramsOnPath(const ProgramsOnPath &) = delete;
    ProgramsOnPath &operator=(const ProgramsOnPath &) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_had;
};

} // namespace pathtest
