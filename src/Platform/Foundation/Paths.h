// Where the program keeps its files. Each folder can be overridden by an
// environment variable, which the tests use so they never touch the real home.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace vp {

class Paths {
public:
    // VARNO_DOCUMENTS, else the user's documents folder.
    static QString documentsDirectory();
    // VARNO_DATA_HOME, else the generic data folder ($XDG_DATA_HOME); it holds
    // the application-support folders ("TESSARO/VARNO_common").
    static QString applicationSupportDirectory();
    // <applicationSupportDirectory>/Dictionaries: the downloaded dictionaries and
    // their release list; a dictionary found here is used before the shipped copy.
    static QString userDictionariesDirectory();
    // Posted on the default notification centre after files were installed
    // there, so readers that found their paths before look again.
    static QString userDictionariesDidChangeNotification() { return QStringLiteral("KTUserDictionariesDidChange"); }
    // VARNO_CONFIG_HOME, else $XDG_CONFIG_HOME/VarnoPellik (~/.config/VarnoPellik):
    // the folder of the user-defaults files.
    static QString configHome();
    // VARNO_STATE_HOME, else $XDG_STATE_HOME/VarnoPellik (~/.local/state/VarnoPellik):
    // what the program keeps about its own runs (crash reports).
    static QString stateHome();
    // VARNO_RESOURCES (colon-separated, in order), else <application dir>/../resources,
    // <prefix>/share/VarnoPellik/resources of an installed program (in <prefix>/bin
    // or <prefix>/libexec/VarnoPellik) and, in a build made for testing, the source
    // tree's resources/ folder. Only folders that exist are listed.
    static QStringList resourceDirectories();
    // The first existing file or folder named relativePath in the resource
    // folders, or a null string. Paths that leave the folder ("..", absolute) are refused.
    // Both look at the disk once: the folders and each answer are kept until
    // VARNO_RESOURCES changes, forgetResourceLookups() is called or
    // userDictionariesDidChangeNotification() is posted.
    static QString findResource(const QString &relativePath);
    // Forgets the kept resource folders and answers of findResource(), after
    // files were installed in or removed from the resource folders.
    static void forgetResourceLookups();
    // $XDG_RUNTIME_DIR when it is set and a folder, else the system temporary folder.
    static QString runtimeDirectory();
    // The folder of the kit's helper programs: VARNO_KIT_DIR when set, else
    // <prefix>/libexec/VarnoPellik for an installed program (one in <prefix>/bin
    // or in that folder itself), else the running program's own folder (the
    // build tree, where every program lies in bin/).
    static QString kitProgramDirectory();
    // The folder of the kit's configuration and product information: the kit
    // folder itself, or <prefix>/share/VarnoPellik when it is <prefix>/libexec/VarnoPellik.
    static QString kitDataDirectory();
    // The program called name (a bare name) in the kit folder, else, for an
    // installed kit, in <prefix>/bin (the main program); a null string when
    // neither holds an executable file of that name.
    static QString kitProgramPath(const QString &name);
};

// A private temporary folder (mode 0700) under Paths::runtimeDirectory(),
// removed with everything in it when the object goes away.
class PrivateTemporaryDirectory {
public:
    // The folder name starts with prefix (e.g. "print").
    explicit PrivateTemporaryDirectory(const QString &prefix = QStringLiteral("VarnoPellik"));
    ~PrivateTemporaryDirectory();
    PrivateTemporaryDirectory(const PrivateTemporaryDirectory &) = delete;
    PrivateTemporaryDirectory &operator=(const PrivateTemporaryDirectory &) = delete;

    bool isValid() const;
    QString path() const;
    // path()/name
    QString filePath(const QString &name) const;
    // Keep the folder after destruction.
    void setAutoRemove(bool autoRemove);
    QString errorString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vp
