// The files the kit's programs hand results over with: the installer address
// for the updater ("kvmtupdate-coms") and the local update window's choice
// and error text ("kvmtview-out", "kvmtview-err"). They live in the user's
// private runtime folder, are written 0600 by a rename (no link is followed)
// and each reader deletes the file it read.
#pragma once

#include <QString>

class KVMTHandOff {
public:
    KVMTHandOff() = delete;
    // $XDG_RUNTIME_DIR when it is the user's own folder (mode 0700), else a
    // folder "kvmt-<uid>" of the system temporary folder made 0700 and checked
    // to be the user's own; a null string when neither can be had.
    static QString directory();
    // The file of that name in directory(); null when there is no directory.
    static QString path(const QString &name);
};

class KVMTUpdateCombinationFile {
public:
    KVMTUpdateCombinationFile() = delete;
    static QString filePath();
    // The installer address alone, without a line end.
    static void saveFile(const QString &text);
    // The text up to the first line feed; empty when there is no file.
    static QString loadFile();
};

class KVMTViewOutputFile {
public:
    KVMTViewOutputFile() = delete;
    static void saveFile(const QString &path, const QString &text);
    static QString loadFile(const QString &path);

    static QString outputFilePath();
    static QString errorFilePath();
    // The window's choice: "10" update now, "2" cancel.
    static void saveOutputFile(const QString &text);
    static QString loadOutputFile();
    static void saveErrorFile(const QString &text);
    static QString loadErrorFile();
};
