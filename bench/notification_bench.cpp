// The notification centre with many registered observers, each for its own
// sender (as every design item's observers are): a post from one sender
// should cost the same however many others are registered.
#include "Platform/Foundation/NotificationCenter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_PostToOneSenderAmongMany(benchmark::State &state)
{
    vp::NotificationCenter center;
    const auto count = size_t(state.range(0));
    std::vector<int> senders(count);
    std::vector<vp::ObserverToken> tokens;
    tokens.reserve(count);
    long delivered = 0;
    for (int &s : senders)
        tokens.push_back(center.addObserver(QStringLiteral("ItemChanged"), &s, [&delivered](const vp::Notification &) {
            ++delivered;
        }));
    size_t i = 0;
    for (auto _ : state) {
        center.postNotification(QStringLiteral("ItemChanged"), &senders[i]);
        i = (i + 1) % count;
    }
    benchmark::DoNotOptimize(delivered);
    for (const vp::ObserverToken &t : tokens)
        center.removeObserver(t);
}
BENCHMARK(BM_PostToOneSenderAmongMany)->Arg(100)->Arg(1000)->Arg(20000);

// Adding and removing one observer per item, as a design of that many items opens and closes.
void BM_AddAndRemoveObservers(benchmark::State &state)
{
    const auto count = size_t(state.range(0));
    std::vector<int> senders(count);
    for (auto _ : state) {
        vp::NotificationCenter center;
        std::vector<vp::ObserverToken> tokens;
        tokens.reserve(count);
        for (int &s : senders)
            tokens.push_back(center.addObserver(QStringLiteral("ItemChanged"), &s, [](const vp::Notification &) {}));
        for (const vp::ObserverToken &t : tokens)
            center.removeObserver(t);
    }
}
BENCHMARK(BM_AddAndRemoveObservers)->Arg(1000)->Arg(20000);

} // namespace
