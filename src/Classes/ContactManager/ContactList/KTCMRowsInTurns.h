// A list's rows being built over turns (KTCMListBuildInTurns) with the
// inputs they are built from: a request for the same rows lets the build go
// on, and a change of the book's objects meanwhile marks it stale (values
// read earlier may have changed). Inputs is what a list remembers its rows
// were built from, as for KTCMRowsAside.
#pragma once

#include "Classes/ContactManager/ContactList/KTCMListBuildInTurns.h"

#include <functional>
#include <optional>
#include <utility>

template <typename Inputs>
class KTCMRowsInTurns {
public:
    // Receives the inputs, the rows built and whether they went stale; the
    // build is over when it runs.
    using Land = std::function<void(Inputs, KTCMListTree, bool stale)>;

    bool isBuilding() const { return bool(m_build); }
    // Whether the build under way, not stale, makes the rows of these inputs.
    template <typename Same = std::equal_to<>>
    bool isBuildingFor(const Inputs &inputs, Same same = {}) const
    {
        return m_build && !m_stale && m_for && same(*m_for, inputs);
    }
    void markStale() { m_stale = m_stale || m_build; }
    // The build is no longer wanted.
    void drop()
    {
        m_build.reset();
        m_for.reset();
    }
    // The rest of the build now, and its rows landed.
    void finish()
    {
        if (m_build)
            m_build->finishNow();
    }
    void start(QAbstractItemView *view, std::unique_ptr<KTCMContentsSteps> steps, Inputs inputs, Land land)
    {
        m_for = std::move(inputs);
        m_stale = false;
        m_build = KTCMListBuildInTurns::start(view, std::move(steps), [this, land = std::move(land)](KTCMListTree tree) {
            Inputs from = std::move(*std::exchange(m_for, std::nullopt));
            const bool stale = std::exchange(m_stale, false);
            m_build.reset();
            land(std::move(from), std::move(tree), stale);
        });
    }

private:
    KTCMListBuildInTurns::Pending m_build;
    std::optional<Inputs> m_for;
    bool m_stale = false;
};
