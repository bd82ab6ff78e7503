// Internal: the steps of a store read kept for one replay on another thread
// (the objects a worker made, the rows of objects read before, the links and
// join-table members), as compact bytes: a big book's read holds a million
// of them beside its objects. The bytes lie in blocks of an arena of their
// own (see BlockArena), which never move as the steps grow and go back to
// the system whole as the replay passes them.
#pragma once

#include "Platform/Store/BlockArena.h"

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace vp {

class RowSteps {
public:
    enum class Kind : quint8 { Object, Existing, Link, Member };
    struct Step {
        Kind kind = Kind::Object;
        const void *what = nullptr; // the made object, the entity of an existing one, or a member's relationship
        qint64 a = 0;               // an existing object's key, a link's relationship index, or the owner
        qint64 b = 0;               // a link's target or the member
    };

    RowSteps() = default;
    ~RowSteps();
    RowSteps(const RowSteps &) = delete;
    RowSteps &operator=(const RowSteps &) = delete;

    // A walk over the steps not taken yet that leaves them in place.
    struct Reader {
        Step step;
        std::size_t block = 0;
        std::size_t offset = 0;
        bool started = false;
    };

    void append(const Step &step);
    // Moves reader to the next step (the first not taken, at its start);
    // false after the last.
    bool read(Reader *reader) const;
    // The next step not taken yet, in the order appended; false after the
    // last. A block goes back once the steps taken have passed it.
    bool take(Step *step);

private:
    static constexpr std::size_t BlockBytes = BlockArena::LargestBlock;
    // A tag, a pointer and two keys at most.
    static constexpr std::size_t LongestStep = 1 + sizeof(void *) + 2 * 10;

    std::vector<unsigned char *> m_blocks;
    std::vector<quint16> m_used; // bytes written in each block
    std::size_t m_takeBlock = 0;
    std::size_t m_takeOffset = 0;
    BlockArena m_arena;
};

} // namespace vp
