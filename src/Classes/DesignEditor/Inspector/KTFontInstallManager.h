// The state of the installation of the program's own fonts. The fonts the
// program draws with come installed with the system's font packages, so the
// installation has nothing to do and reports success at once; documents that
// wait for it are never held up.
#pragma once

#include <QString>

#include <atomic>

namespace vp {
class Error;
}

class KTFontInstallManager {
public:
    static KTFontInstallManager *sharedInstance();
    // Drops the shared instance (the application's quit).
    static void releaseSharedInstance();

    bool isError() const { return m_error; }
    void setIsError(bool error) { m_error = error; }
    bool isInstallSuccess() const { return m_success; }
    void setIsInstallSuccess(bool success) { m_success = success; }
    bool isFinished() const { return m_error || m_success; }
    // Marks an installation as running; without one there is nothing to wait for.
    void setInstallStarted() { m_started = true; }
    bool isInstallStarted() const { return m_started; }

    // Blocks until a started installation has succeeded or failed, testing
    // every 10 ms, and gives up after giveUpMs; returns at once when none runs.
    void waitFontInstall(int giveUpMs = 15000) const;

private:
    std::atomic<bool> m_error{false};
    std::atomic<bool> m_success{false};
    std::atomic<bool> m_started{false};
};

class KTFontUtil {
public:
    // Installs the program's fonts: true when fonts were installed. With the
    // fonts supplied by the system there is nothing to install: true, no error.
    static bool installFont(vp::Error *error);
    // A modal alert naming the failure; nothing without an error.
    using ErrorPresenter = void (*)(const vp::Error &);
    static void showFontInstallationError(const vp::Error &error);
    // The window layer sets how the alert is shown (no widgets here).
    static void setErrorPresenter(ErrorPresenter presenter);
};
