// The canvas's display settings: each change redraws (a new layout also
// resizes), and the knobs come back after a pause in nudging.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"

KTDEDesignViewDisplay::KTDEDesignViewDisplay(KTDEDesignView &view) : m_view(view)
{
    m_unhideKnobsTimer.setSingleShot(true);
    m_unhideKnobsTimer.setInterval(500);
    // The view is the connection's context, so a time-out can no longer call in once the view is
    // destroyed.
    QObject::connect(&m_unhideKnobsTimer, &QTimer::timeout, &m_view, [this] { setKnobsHidden(false); });
}

// Resizes and redraws even when the value is unchanged.
void KTDEDesignViewDisplay::setHasLayout(bool on)
{
    m_hasLayout = on;
    m_view.resizeDesignView();
    m_view.update();
}

void KTDEDesignViewDisplay::setGridSpacing(double mm)
{
    if (mm == m_gridSpacing)
        return;
    m_gridSpacing = mm;
    m_view.update();
}

void KTDEDesignViewDisplay::setIsShowPrintableArea(bool on)
{
    m_isShowPrintableArea = on;
    m_view.update();
}

// The comparison spares a redraw when the timer fires after the knobs have already been shown
// again.
void KTDEDesignViewDisplay::setKnobsHidden(bool on)
{
    if (m_knobsHidden == on)
        return;
    m_knobsHidden = on;
    m_view.update();
}

// Sets the flag directly because setKnobsHidden() would redraw. Starting a running timer restarts
// it: calls at 0 and 300 ms bring the knobs back at 800 ms.
void KTDEDesignViewDisplay::hideKnobsForAWhile()
{
    m_knobsHidden = true;
    m_unhideKnobsTimer.start();
}

void KTDEDesignViewDisplay::beginExportToQuickLookInSecret()
{
    m_secret = true;
    m_view.update();
}

void KTDEDesignViewDisplay::endExportToQuickLookInSecret()
{
    m_secret = false;
    m_view.update();
}
