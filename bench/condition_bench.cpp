// Evaluating a message condition of 1,000 nodes: parsing the XML and walking
// the tree (and/or composites over caller variables and memory bounds).
#include "pvqcondition/PVQConditionManager.h"
#include "pvqcondition/PVQMachineInfo.h"

#include <benchmark/benchmark.h>

namespace {

// A balanced tree of "and" and "or" composites with `leaves` leaves.
QString tree(int leaves, int depth = 0)
{
    if (leaves <= 1)
        return depth % 2 ? QStringLiteral("<variableValue key='edition' value='standard'/>")
                         : QStringLiteral("<memory minValue='1024'/>");
    const QString kind = depth % 2 ? QStringLiteral("or") : QStringLiteral("and");
    return QStringLiteral("<%1>%2%3</%1>").arg(kind, tree(leaves / 2, depth + 1), tree(leaves - leaves / 2, depth + 1));
}

void BM_ConditionOfThousandNodes(benchmark::State &state)
{
    PVQMachineInfo::setMemoryOverride(8192);
    const QString xml = tree(500); // 500 leaves and 499 composites
    const QVariantMap variables{{QStringLiteral("edition"), QStringLiteral("standard")}};
    for (auto _ : state) {
        bool result = false;
        benchmark::DoNotOptimize(PVQConditionManager(variables).checkCondition(xml, &result));
        benchmark::DoNotOptimize(result);
    }
    state.counters["xml_bytes"] = double(xml.size());
}
BENCHMARK(BM_ConditionOfThousandNodes)->Unit(benchmark::kMicrosecond);

} // namespace
