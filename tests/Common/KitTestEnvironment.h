// A private home for the kit's tests: settings, runtime folder and the kit
// folder under one temporary directory, set before anything reads them.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <future>

#include "KTBackgroundDownloader/LoopbackHttpsServer.h"

namespace kit_test {

inline QTemporaryDir &home()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString kitDir() { return home().filePath(QStringLiteral("kit")); }
inline QString runtimeDir() { return home().filePath(QStringLiteral("run")); }

inline void applyEnvironment()
{
    qputenv("VARNO_CONFIG_HOME", home().filePath(QStringLiteral("config")).toUtf8());
    QDir().mkpath(runtimeDir());
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toUtf8());
    QDir().mkpath(kitDir());
    qputenv("VARNO_KIT_DIR", kitDir().toUtf8());
}

inline bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    if (executable)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a blocking kit call on another thread while this one serves the
// loopback server's connections.
template <typename F>
auto serving(F call) -> decltype(call())
{
    auto future = std::async(std::launch::async, call);
    testing_https::waitUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000);
    return future.get();
}

} // namespace kit_test
