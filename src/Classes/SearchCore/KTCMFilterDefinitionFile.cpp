// The parsed filter definition files, kept while the files stay as they are
// (see KTCMFilterDefinitionFile.h).
#include "KTCMFilterDefinitionFile.h"

#include "Platform/Foundation/PropertyList.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

#include <tuple>

namespace {

// What tells that a file changed: a save that replaces it makes a new inode,
// one that writes over it a new change time (in nanoseconds) or size.
using Stamp = std::tuple<dev_t, ino_t, off_t, long long, long long>;

bool stampOf(const QString &path, Stamp *stamp)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *stamp = Stamp(st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                   st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec);
    return true;
}

struct Parsed {
    Stamp stamp;
    vp::Result<QVariant> value;
};

} // namespace

vp::Result<QVariant> KTCMReadFilterDefinitionFile(const QString &path)
{
    Stamp stamp;
    if (!stampOf(path, &stamp))
        return vp::PropertyList::readFile(path);
    // The list and the searches may ask from more than one thread.
    static QMutex lock;
    static QHash<QString, Parsed> parsed;
    QMutexLocker locked(&lock);
    auto found = parsed.find(path);
    if (found != parsed.end() && found->stamp == stamp)
        return found->value;
    Parsed fresh{stamp, vp::PropertyList::readFile(path)};
    const vp::Result<QVariant> answer = fresh.value;
    parsed.insert(path, std::move(fresh));
    return answer;
}
