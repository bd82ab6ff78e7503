// A closed context's objects are freed after it, a slice per turn of the
// event loop, on the context's own thread.
#include "Platform/Store/ContextDisposal.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

using namespace vp;

namespace {

// A text held by every object made: it is shared until the last of them
// has been freed.
QString sharedText()
{
    return QString::number(65535) + QStringLiteral("件の連絡先");
}

void fill(ManagedObjectContext &context, const QString &text, int count)
{
    for (int i = 0; i < count; ++i)
        context.insertNewObject(QStringLiteral("Person"))->setValueForKey(text, QStringLiteral("name"));
}

// The application whose event loop the slices wait for.
struct App {
    int argc = 1;
    char name[16] = "store-test";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

struct PerTurn {
    explicit PerTurn(std::size_t count) : before(ContextDisposal::objectsPerTurn())
    {
        ContextDisposal::setObjectsPerTurn(count);
    }
    ~PerTurn() { ContextDisposal::setObjectsPerTurn(before); }
    std::size_t before;
};

} // namespace

TEST(ContextDisposal, AClosedContextsObjectsGoASliceAtOnceAndTheRestOnLaterTurns)
{
    App app;
    const PerTurn slices(10);
    QString text = sharedText();
    auto context = newContext();
    fill(*context, text, 35);
    context.reset();
    // A slice at once; what is left waits for the event loop.
    EXPECT_EQ(ContextDisposal::waiting(), 25u);
    EXPECT_FALSE(text.isDetached());
    std::vector<std::size_t> left;
    for (int turn = 0; turn < 100 && ContextDisposal::waiting() > 0; ++turn) {
        QCoreApplication::processEvents();
        left.push_back(ContextDisposal::waiting());
    }
    EXPECT_EQ(ContextDisposal::waiting(), 0u);
    EXPECT_TRUE(text.isDetached()) << "every object is freed in the end";
    // No turn frees more than a slice.
    std::size_t previous = 25;
    for (std::size_t n : left) {
        EXPECT_LE(previous - n, 10u);
        previous = n;
    }
}

TEST(ContextDisposal, ASmallGraphAndAContextOfAnotherThreadAreFreedAtOnce)
{
    App app;
    const PerTurn slices(10);
    QString text = sharedText();
    {
        auto small = newContext();
        fill(*small, text, 10);
    }
    EXPECT_EQ(ContextDisposal::waiting(), 0u);
    EXPECT_TRUE(text.isDetached());
    // A tool's context on a thread of its own has no event loop to wait for.
    std::thread([&text] {
        auto context = newContext();
        fill(*context, text, 35);
    }).join();
    EXPECT_EQ(ContextDisposal::waiting(), 0u);
    EXPECT_TRUE(text.isDetached());
}

TEST(ContextDisposal, WithoutAnApplicationAGraphIsFreedAtOnce)
{
    const PerTurn slices(10);
    QString text = sharedText();
    auto context = newContext();
    fill(*context, text, 35);
    context.reset();
    EXPECT_EQ(ContextDisposal::waiting(), 0u);
    EXPECT_TRUE(text.isDetached());
}
