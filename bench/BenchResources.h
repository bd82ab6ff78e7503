// What several benchmarks set up once per process: the program's resources
// found in the build and source trees, and one temporary folder for the files
// they write.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>

inline void setUpResources()
{
    static const bool done = [] {
        qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
        return true;
    }();
    (void)done;
}

inline QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}
