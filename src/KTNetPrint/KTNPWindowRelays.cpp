// The print-order window's step reports passed on to the window, and the
// back-side design step's questions passed on to the window's delegate.
#include "KTNetPrint/KTNPWindowRelays.h"

#include "KTNetPrint/KTNPWindowController.h"

// Each relay calls straight through to the window it was built with, on the caller's thread and
// with the arguments unchanged, and keeps no state of its own. Reports from the description,
// paper, login and estimate steps land in the window method of the same name, so the order's
// decisions stay in the window. The back-side design step's calls go past the window to its
// delegate, which is looked up anew at each call, so a delegate set or cleared after the relays
// were made takes effect at once.
void KTNPDescriptionRelay::selectButtonOfDescriptionView(int64_t code)
{
    m_window.selectButtonOfDescriptionView(code);
}

QList<KTNetPrintDesignSelectPopupData> KTNPDesignSelectRelay::openingDesigns()
{
    KTNPWindowControllerDelegate *delegate = m_window.delegate();
    // Without a delegate the step gets an empty list, which it cannot tell from a delegate that
    // has nothing to list.
    return delegate ? delegate->openDesigns() : QList<KTNetPrintDesignSelectPopupData>();
}

QList<KTNetPrintDesignSelectPopupData> KTNPDesignSelectRelay::recentOpenDesigns()
{
    KTNPWindowControllerDelegate *delegate = m_window.delegate();
    return delegate ? delegate->recentDesigns() : QList<KTNetPrintDesignSelectPopupData>();
}

QImage KTNPDesignSelectRelay::designWindowQuickLook(QObject *designWindowController)
{
    KTNPWindowControllerDelegate *delegate = m_window.delegate();
    // The fallback is a null QImage, so the caller must be ready for a picture with no pixels.
    return delegate ? delegate->designQuickLook(designWindowController) : QImage();
}

void KTNPDesignSelectRelay::selectedOtherDesignType()
{
    // With no delegate the choice is dropped and the window is not told.
    if (KTNPWindowControllerDelegate *delegate = m_window.delegate())
        delegate->selectOtherDesign();
}

void KTNPDesignSelectRelay::selectedRecentDesignType(const QString &path)
{
    if (KTNPWindowControllerDelegate *delegate = m_window.delegate())
        delegate->selectRecentDesign(path);
}

void KTNPPaperAndLoginRelay::selectButtonOfPaperSelectView(qint64 code)
{
    m_window.selectButtonOfPaperSelectView(code);
}

void KTNPPaperAndLoginRelay::cancelReloadForPaperSelectView()
{
    m_window.cancelReloadForPaperSelectView();
}

void KTNPPaperAndLoginRelay::successLoginProc(const QString &certKey)
{
    m_window.successLoginProc(certKey);
}

void KTNPPaperAndLoginRelay::cancelLoginForOutputView()
{
    m_window.cancelLoginForOutputView();
}

void KTNPEstimateRelay::didEndCreateEstimateProc(bool finished)
{
    m_window.didEndCreateEstimateProc(finished);
}

void KTNPEstimateRelay::errorCreateEstimate()
{
    m_window.errorCreateEstimate();
}

void KTNPEstimateRelay::cancelLoginForEstimateView()
{
    m_window.cancelLoginForEstimateView();
}
