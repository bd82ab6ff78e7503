// Starting another program of the kit: looked up in the kit folder by name
// and started straight with an argument list (never through a shell).
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QStringList>

class KVMTProgram {
public:
    KVMTProgram() = delete;

    // The program's path in the kit folder, or a null string when it is not
    // there or cannot be run.
    static QString pathOf(const QString &name);

    // Starts the program. wait: blocks until it quits and stores its exit
    // status in *exitStatus. A missing program is error 7 "Module not found";
    // one that cannot be started, or crashes, is an error as well.
    static vp::Error run(const QString &name, const QStringList &arguments, bool wait, int *exitStatus = nullptr);
};
