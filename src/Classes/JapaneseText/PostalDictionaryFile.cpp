// The shared mapping of kept postal dictionaries and their forward indexes.
#include "Classes/JapaneseText/PostalDictionaryFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace postal {

namespace {

// What tells one version of a file from the next: a replaced file has another
// inode, an edited one another size or time stamp.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0;
    int64_t changed = 0;
    bool operator==(const Identity &) const = default;
};

// False for a missing, empty or non-regular path, the same cases that map() refuses. Both times
// are folded into nanoseconds, so two writes within one second can still differ.
bool identify(const char *path, Identity &out)
{
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    out = {st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
           int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    return true;
}

// The file is null until the kept path is first opened, and again after an open that failed.
struct Kept {
    Identity identity;
    std::shared_ptr<DictionaryFile> file;
};

std::mutex &keptMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::string, Kept> &keptFiles()
{
    static std::map<std::string, Kept> files;
    return files;
}

} // namespace

std::shared_ptr<DictionaryFile> DictionaryFile::map(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    // The mapping stays valid after its descriptor is closed, so the descriptor is released on
    // success and failure alike.
    void *data = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    return std::shared_ptr<DictionaryFile>(new DictionaryFile(static_cast<const uint8_t *>(data), uint64_t(st.st_size)));
}

std::shared_ptr<DictionaryFile> DictionaryFile::open(const char *path)
{
    if (!path || !*path)
        return nullptr;
    // Held through the mapping itself, so two engines that open a kept path at once end up with
    // one mapping.
    std::lock_guard lock(keptMutex());
    auto it = keptFiles().find(path);
    if (it == keptFiles().end())
        return map(path);
    Identity now;
    if (!identify(path, now)) {
        it->second.file.reset();
        return nullptr;
    }
    // The identity was taken before the mapping. If the file is replaced in between, the stored
    // identity is the older one, and the next open sees a difference and maps again. A failed map
    // leaves null, which is also retried.
    if (!it->second.file || !(it->second.identity == now)) {
        // Engines still reading the old version keep their own reference.
        it->second.file = map(path);
        it->second.identity = now;
    }
    return it->second.file;
}

void DictionaryFile::keep(const std::string &path)
{
    if (path.empty())
        return;
    std::lock_guard lock(keptMutex());
    // Keeping a path twice leaves the existing entry and its mapping as they are.
    keptFiles().try_emplace(path);
}

DictionaryFile::~DictionaryFile()
{
    ::munmap(const_cast<uint8_t *>(m_data), size_t(m_size));
}

// The build runs under m_mutex, so it must not ask this object for another chain: the mutex is not
// recursive. The returned pointer stays valid as long as this DictionaryFile lives, since a
// finished index is not replaced.
const ForwardChain *DictionaryFile::forwardChain(int chain, const std::function<void(ForwardChain &)> &build)
{
    if (chain < 0 || chain >= kForwardChains)
        return nullptr;
    std::lock_guard lock(m_mutex);
    if (!m_chains[chain]) {
        auto made = std::make_unique<ForwardChain>();
        build(*made);
        m_chains[chain] = std::move(made);
    }
    return m_chains[chain].get();
}

const ReverseChain *DictionaryFile::reverseChain(uint32_t firstBlock, int linkOffset,
                                                 const std::function<void(ReverseChain &)> &build)
{
    std::lock_guard lock(m_mutex);
    // The lookup creates an empty slot, which is filled after build returns; a build that throws
    // leaves it null for the next call to try again.
    auto &slot = m_reverseChains[{firstBlock, linkOffset}];
    if (!slot) {
        auto made = std::make_unique<ReverseChain>();
        build(*made);
        slot = std::move(made);
    }
    return slot.get();
}

} // namespace postal
