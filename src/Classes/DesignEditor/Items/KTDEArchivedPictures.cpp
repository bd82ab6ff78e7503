// Archived picture bytes by picture, kept while the picture lives.
#include "Classes/DesignEditor/Items/KTDEArchivedPictures.h"

#include <QMutex>

#include <algorithm>
#include <vector>

namespace KTDEArchivedPictures {
namespace {

struct Entry {
    std::weak_ptr<const QImage> picture;
    QByteArray data;
};

// Designs are also read and written off the main thread (thumbnails,
// templates), so the list is shared under a lock. Both are never destroyed:
// an item may still go at exit, after the statics.
QMutex &lock()
{
    static auto *m = new QMutex;
    return *m;
}

std::vector<Entry> &entries()
{
    static auto *e = new std::vector<Entry>;
    return *e;
}

void dropExpired(std::vector<Entry> &e)
{
    e.erase(std::remove_if(e.begin(), e.end(), [](const Entry &x) { return x.picture.expired(); }), e.end());
}

} // namespace

QByteArray archivedData(const Picture &picture, const std::function<QByteArray(const QImage &)> &encode)
{
    if (!picture)
        return {};
    {
        QMutexLocker hold(&lock());
        for (const Entry &x : entries())
            if (x.picture.lock() == picture)
                return x.data;
    }
    // Encoded outside the lock: a large picture takes a while.
    const QByteArray data = encode(*picture);
    if (data.isEmpty())
        return data;
    QMutexLocker hold(&lock());
    std::vector<Entry> &e = entries();
    dropExpired(e);
    e.push_back({picture, data});
    return data;
}

Picture pictureForData(const QByteArray &data)
{
    if (data.isEmpty())
        return nullptr;
    QMutexLocker hold(&lock());
    for (const Entry &x : entries())
        if (x.data.size() == data.size() && x.data == data)
            if (Picture p = x.picture.lock())
                return p;
    return nullptr;
}

void dropUnused()
{
    QMutexLocker hold(&lock());
    dropExpired(entries());
}

} // namespace KTDEArchivedPictures
