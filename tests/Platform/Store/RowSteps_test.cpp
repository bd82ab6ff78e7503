// The steps a worker's read keeps for its replay: every kind comes back as
// it went in, whatever its keys (a damaged file's may be anything), in
// order across many blocks, to a walk that leaves them and to the replay
// that takes them, and the blocks go back as the replay passes.
#include "RowSteps.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

using namespace vp;

namespace {

using Kind = RowSteps::Kind;

bool same(const RowSteps::Step &x, const RowSteps::Step &y)
{
    return std::tie(x.kind, x.what, x.a, x.b) == std::tie(y.kind, y.what, y.a, y.b);
}

const int anEntity = 0;
const int aRelationship = 0;

} // namespace

TEST(RowSteps, EveryStepComesBackAsItWentInAndTheBlocksGoBackAsTheyArePassed)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    const std::vector<RowSteps::Step> cases{
        {Kind::Object, &anEntity + 1},
        {Kind::Existing, &anEntity, 1},
        {Kind::Existing, &anEntity, most},
        {Kind::Link, nullptr, 0, 1},
        {Kind::Link, nullptr, 62, 300},     // the largest relationship index kept in the tag
        {Kind::Link, nullptr, 63, 70000},   // the smallest written apart
        {Kind::Link, nullptr, -1, -5},      // damaged: still given back unchanged
        {Kind::Link, nullptr, 1000, least},
        {Kind::Member, &aRelationship, 7, 8},
        {Kind::Member, &aRelationship, least, most},
    };
    const size_t held = BlockArena::heldBytes();
    std::vector<RowSteps::Step> appended;
    {
        RowSteps steps;
        // Enough rounds for many blocks.
        for (qint64 round = 0; round < 5000; ++round)
            for (RowSteps::Step step : cases) {
                if (step.kind == Kind::Link && step.b > 0)
                    step.b += round;
                appended.push_back(step);
                steps.append(step);
            }
        const size_t full = BlockArena::heldBytes();
        EXPECT_GT(full, held + 4 * BlockArena::ChunkSize);

        // A walk reads every step and leaves them all.
        size_t read = 0;
        for (RowSteps::Reader r; steps.read(&r); ++read)
            ASSERT_TRUE(same(r.step, appended[read])) << "step " << read;
        EXPECT_EQ(read, appended.size());
        EXPECT_EQ(BlockArena::heldBytes(), full);

        size_t taken = 0;
        RowSteps::Step step;
        for (; taken < appended.size() / 2 && steps.take(&step); ++taken)
            ASSERT_TRUE(same(step, appended[taken])) << "step " << taken;
        // Half the steps taken: about half the memory is back, and a walk
        // starts at the first step left.
        EXPECT_LT(BlockArena::heldBytes(), held + (full - held) / 2 + 2 * BlockArena::ChunkSize);
        RowSteps::Reader r;
        ASSERT_TRUE(steps.read(&r));
        EXPECT_TRUE(same(r.step, appended[taken]));
        for (; steps.take(&step); ++taken)
            ASSERT_TRUE(same(step, appended[taken])) << "step " << taken;
        EXPECT_EQ(taken, appended.size());
        EXPECT_FALSE(steps.take(&step));
    }
    EXPECT_EQ(BlockArena::heldBytes(), held);

    // Steps never taken go with the rows.
    {
        RowSteps steps;
        for (const RowSteps::Step &step : cases)
            steps.append(step);
    }
    EXPECT_EQ(BlockArena::heldBytes(), held);
}
