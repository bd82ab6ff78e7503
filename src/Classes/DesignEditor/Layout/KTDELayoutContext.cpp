// The working state of address layouts, one value per thread or print run.
#include "Classes/DesignEditor/Layout/KTDELayoutContext.h"

#include "Classes/DesignEditor/Layout/KTDELayoutMetrics.h"
#include "Classes/DesignEditor/Layout/KTDELayoutShapeCache.h"

KTDELayoutContext::KTDELayoutContext() : KTDELayoutContext(nullptr) {}

KTDELayoutContext::KTDELayoutContext(std::shared_ptr<const KTDELayoutMetrics> metrics)
    : m_metrics(metrics ? std::move(metrics) : KTDELayoutMetrics::createRealMetrics()),
      m_shapes(std::make_unique<KTDELayoutShapeCache>())
{
}

KTDELayoutContext::~KTDELayoutContext() = default;

AtLayChar &KTDELayoutContext::getLayoutCharBuf()
{
    m_buffer.clear();
    return m_buffer;
}

void KTDELayoutContext::setMetrics(std::shared_ptr<const KTDELayoutMetrics> metrics)
{
    m_metrics = metrics ? std::move(metrics) : KTDELayoutMetrics::createRealMetrics();
}

KTDELayoutContext &KTDELayoutContext::forCurrentThread()
{
    thread_local KTDELayoutContext context;
    return context;
}
