// The working state of address layouts, one value per thread or print run.
#include "Classes/DesignEditor/Layout/KTDELayoutContext.h"

#include "Classes/DesignEditor/Layout/KTDELayoutKeys.h"
#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Layout/KTDELayoutShapeCache.h"

#include <atomic>

namespace {

// Numbers start at 1, and the atomic counter lets contexts on different threads draw distinct
// ones.
quint64 newIdentity()
{
    static std::atomic<quint64> next{1};
    return next++;
}

// Sizes are compared exactly, so a cell that differs by a rounding error is a separate entry.
struct FitKey {
    int font;
    double width, height;
    bool operator==(const FitKey &) const = default;
};

size_t qHash(const FitKey &k, size_t seed = 0) { return qHashMulti(seed, k.font, k.width, k.height); }

} // namespace

// The font numbers in the keys come from this index, so the two belong together; emptying the
// sizes alone keeps the numbers valid.
struct KTDELayoutContext::FittedSizes {
    KTDEFontNameIndex fonts;
    QHash<FitKey, FittedSize> sizes;
};

KTDELayoutContext::KTDELayoutContext() : KTDELayoutContext(nullptr) {}

KTDELayoutContext::KTDELayoutContext(std::shared_ptr<const KTDELayoutMetrics> metrics)
    : m_metrics(metrics ? std::move(metrics) : KTDELayoutMetrics::createRealMetrics()),
      m_shapes(std::make_unique<KTDELayoutShapeCache>()), m_fitted(std::make_unique<FittedSizes>()),
      m_identity(newIdentity())
{
}

bool KTDELayoutContext::findFittedSize(const QString &fontName, const AtPoint &cell, FittedSize *out) const
{
    auto it = m_fitted->sizes.constFind(FitKey{m_fitted->fonts.indexOf(fontName), cell.width, cell.height});
    if (it == m_fitted->sizes.constEnd())
        return false;
    *out = *it;
    return true;
}

void KTDELayoutContext::keepFittedSize(const QString &fontName, const AtPoint &cell, const FittedSize &fit)
{
    if (m_fitted->sizes.size() >= 4096) // bounded: names of every length make new cells
        m_fitted->sizes.clear();
    m_fitted->sizes.insert(FitKey{m_fitted->fonts.indexOf(fontName), cell.width, cell.height}, fit);
}

// Defined here because the unique_ptr needs the complete FittedSizes to delete it.
KTDELayoutContext::~KTDELayoutContext() = default;

AtLayChar &KTDELayoutContext::getLayoutCharBuf()
{
    // There is one buffer per context: a further call empties what an earlier caller still refers
    // to.
    m_buffer.clear();
    return m_buffer;
}

void KTDELayoutContext::setMetrics(std::shared_ptr<const KTDELayoutMetrics> metrics)
{
    m_metrics = metrics ? std::move(metrics) : KTDELayoutMetrics::createRealMetrics();
    // Fitted sizes found with the old metrics must not answer for the new ones, and the new
    // identity marks the change.
    m_fitted->sizes.clear();
    m_shapes = std::make_unique<KTDELayoutShapeCache>(); // it keeps widths of the metrics
    m_identity = newIdentity();
}

KTDELayoutContext &KTDELayoutContext::forCurrentThread()
{
    // Made on a thread's first call, with the real metrics, and destroyed when that thread ends,
    // so the reference must not outlive it.
    thread_local KTDELayoutContext context;
    return context;
}
