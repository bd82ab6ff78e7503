// The main of test programs that show pages in Qt WebEngine (add this file
// to the program's SOURCES): a QApplication made the way WebEngine needs it,
// with shared GL contexts, no GPU, and no sandbox (tests run as root); the
// settings and data folders are private to the run.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Under AddressSanitizer: Chromium inside Qt WebEngine frees some of its own
// objects through a base type of another size when a page closes, which the
// sanitizer reports as a new/delete type mismatch. That check cannot be
// suppressed by location, so it is off for these programs only; every other
// check stays on.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    qputenv("VARNO_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("VARNO_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("VARNO_STATE_HOME", (home.path() + QStringLiteral("/state")).toLocal8Bit());
    qputenv("VARNO_DOCUMENTS", (home.path() + QStringLiteral("/documents")).toLocal8Bit());
    // Flags a test program was started with come first.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --no-sandbox --disable-gpu --disable-dev-shm-usage";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
