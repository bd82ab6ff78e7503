// Whole files: reads with a size cap (a file from outside is never read into
// memory without bound) and writes that replace a file atomically and
// durably (a kill or a stop of the machine leaves the old file or the new one).
// Every file these writers put in place is private (mode 0600), and the
// program's own folders around it are made private too (PrivateFiles.h).
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QIODevice;
class QTemporaryFile;

namespace vp::FileIO {

// The largest file a whole-file read accepts: 256 MiB unless set.
qint64 maximumReadSize();
void setMaximumReadSize(qint64 bytes);

// NotAFile: something other than a regular file is at the name (a FIFO, a
// device, a folder, or a link where links are not followed).
enum class ReadStatus { Ok, CannotOpen, TooLarge, ReadFailed, NotAFile };

struct ReadResult {
    ReadStatus status = ReadStatus::ReadFailed;
    QByteArray bytes;
    QFileDevice::FileError openError = QFileDevice::NoError; // with CannotOpen
    int errorNumber = 0;                                     // errno with CannotOpen or ReadFailed
    bool ok() const { return status == ReadStatus::Ok; }
};

// Whether a read follows a link at the file's name. The program's own files
// (settings, caches) are read with NotFollowed: a link put there is treated
// as a damaged file and never leads the read elsewhere.
enum class Links { Follow, NotFollowed };

// Reads the whole file; more than maxBytes (maximumReadSize() when negative)
// is TooLarge, and nothing is kept. The open never blocks (a FIFO at the name
// does not hold it) and only a regular file is read.
ReadResult readWhole(const QString &path, qint64 maxBytes = -1, Links links = Links::Follow);

// Renames a damaged file of the program (or whatever else is at its name: a
// link, a FIFO) to "<name>.damaged" ("<name>.damaged-2", ...), never replacing
// anything; the new name, or empty when it could not be moved.
QString moveAsideDamaged(const QString &path);

// Why a read failed, in the user's words, as the cause in a message ("ファイルが大きすぎます…").
QString readProblem(const ReadResult &result);

// Why a file could not be opened for reading, in the user's words (it is
// missing, a folder, or not readable by this user); Qt's own English text
// never reaches the message.
QString openProblem(const QFileDevice &file);

// A write failure in the user's words: a full disk, a read-only disk or a
// refused access say so in Japanese; other errors give the system's text.
QString writeProblem(int errorNumber);
// The same for a file whose write failed, from its error (Qt marks a full
// disk as a resource error), where the system's error number is gone.
QString writeProblem(const QFileDevice &file);

// The file a write to a path the user named goes to: a link at the name is
// followed only where the kernel's own rule for links would follow it (not a
// link in a sticky folder that everyone may write, owned by neither the folder's
// owner nor this user). Empty, with problem set (Japanese), when refused.
QString outputTarget(const QString &path, QString *problem = nullptr);

// Whether a write or rename may replace a file already at its target.
enum class RenameExisting { Replace, Keep };

// Writes bytes to a temporary file in the same folder, syncs it, renames it
// over path and syncs the folder. A link at path is replaced, never written
// through (outputTarget gives the file a user's link names). On failure path is left as it was and
// problem (when given) says why. With RenameExisting::Keep an existing file
// at path is never replaced (a new file only, which appears whole or not).
bool writeAtomically(const QString &path, const QByteArray &bytes, QString *problem = nullptr,
                     RenameExisting existing = RenameExisting::Replace);

// A file a writer streams into, put in place whole at the end. open() takes
// the file a user's name leads to (outputTarget) and creates a private
// temporary file beside it; commit() syncs that file and renames it over the
// name itself. Nothing resolves the name again after open(): a link swapped
// in at it meanwhile is replaced by the rename, never written through. Without
// commit() (or when it fails) the temporary file goes and the target is left
// as it was.
class OutputFile {
public:
    explicit OutputFile(const QString &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // False with problem() when the name is refused or nothing can be
    // created beside it.
    bool open();
    bool isOpen() const;
    // Writes all of bytes; false with problem() (a full disk says so).
    bool write(const QByteArray &bytes);
    // Copies the file at from a block at a time (a long run's PDF is never
    // held whole); false with problem() naming the cause.
    bool writeFrom(const QString &from);
    // The open file, for a writer that needs a device (a QPdfWriter).
    QIODevice *device() const;
    // Syncs what is written so far (a long copy keeps the journal short).
    bool sync();
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void cancel();

    // The name given and the file it leads to (after open()).
    const QString &path() const { return m_path; }
    const QString &target() const { return m_target; }
    // Why the last step failed, in Japanese where the system's cause is known.
    const QString &problem() const { return m_problem; }
    // The system's error number of a failed write or commit (ENOSPC for a
    // full disk), or 0.
    int errorNumber() const { return m_errorNumber; }

private:
    bool fail(int errorNumber);

    QString m_path;
    QString m_target;
    QString m_problem;
    int m_errorNumber = 0;
    std::unique_ptr<QTemporaryFile> m_file;
};

// A new unique name beside target, ".<name>.saving-XXXXXX", for a file that is
// written whole (by a store or a printer) and then moved over target with
// renameOver. Nothing is left at the name; empty when the folder takes no
// new files.
QString temporaryPathBeside(const QString &target, QString *problem = nullptr);

// Syncs the finished file at from, renames it over to in one step and syncs
// the folder. On failure both files are left as they were. With
// RenameExisting::Keep a file already at to is not replaced (the rename
// fails and problem says the file exists).
bool renameOver(const QString &from, const QString &to, QString *problem = nullptr,
                RenameExisting existing = RenameExisting::Replace);

// Copies the regular file at from to a new file at to (nothing there is
// replaced); the copy is private (0600) and synced. On failure nothing is
// left at to and problem says why (a full disk in Japanese, as writeProblem).
bool copyFile(const QString &from, const QString &to, QString *problem = nullptr);

// What an interrupted replace can leave beside target: the old file moved
// aside (".<name>.replaced") and new files written under a name from
// temporaryPathBeside, newest first. Their side files ("-journal", "-wal",
// "-shm") are not listed.
QStringList leftoversBeside(const QString &target);

// An entry that is a regular file of this user with one name, as lstat sees
// it (a link is not followed). Another name or a link could lead from it to a
// file elsewhere, so a file that is not plain is never put in place of another.
struct PlainFile {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const PlainFile &) const = default;
};
// The entry at path when it is such a file; none otherwise.
std::optional<PlainFile> ownPlainFile(const QString &path);

// Copies the file at source into a new file at target (mode 0600, synced;
// target must not exist). The source is opened in its folder without
// following a link and must be a plain file of this user while it is read,
// so what is copied is that file and no other; copied (when given) receives
// what it was. On failure nothing is left at target and problem says why.
bool copyOwnPlainFile(const QString &source, const QString &target, PlainFile *copied = nullptr,
                      QString *problem = nullptr);

} // namespace vp::FileIO
