// The work of building a list's contents, in parts that run a few at a
// time: a big book's list is built over several turns of the event loop,
// the window answering between them, and holds the same rows as one built
// at once (which runs every part in one go).
#pragma once

#include "Classes/ContactManager/ContactList/KTCMListNode.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class KTCMContentsSteps {
public:
    // Whether the turn's time is up.
    using TimeUp = std::function<bool()>;
    // A part does units of its work until the time is up (at least one
    // unit) and answers whether it is done.
    using Part = std::function<bool(const TimeUp &)>;

    void then(Part part) { m_parts.push_back(std::move(part)); }
    // Runs parts until the time is up; true once every part is done.
    bool advance(const TimeUp &timeUp);
    // Runs what is left and answers the contents.
    KTCMListTree finish();

    // Runs unit(i) for the i from next up to end, looking at the time every
    // few units; answers whether all ran (next is where the rest begins).
    static bool inRuns(size_t &next, size_t end, const TimeUp &timeUp, const std::function<void(size_t)> &unit);

    // Keeps what the parts work with for as long as they may run.
    void keep(std::shared_ptr<const void> owner) { m_kept.push_back(std::move(owner)); }

    // The contents, made by the parts.
    KTCMListTree tree;

private:
    std::deque<Part> m_parts;
    std::vector<std::shared_ptr<const void>> m_kept;
};
