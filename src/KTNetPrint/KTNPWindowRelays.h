// What the print-order window's step screens report, passed to the window:
// the description page's buttons, the paper step and the login before the
// images are made, the estimate step; and the back-side design step's
// questions, answered by the window's delegate.
#pragma once

#include "KTNetPrint/KTCreateNetPrintEstimateViewController.h"
#include "KTNetPrint/KTNPDesignOutputViewController.h"
#include "KTNetPrint/KTNetPrintDesignSelectViewController.h"
#include "KTNetPrint/KTNetPrintPaperSelectViewController.h"
#include "KTNetPrintDescriptionWindow/KTNPDescriptionViewController.h"

// Small adapters implement the step screens' delegate interfaces on the window's behalf, so the
// window class itself inherits none of them. The window owns the adapters through unique pointers,
// and each adapter points back to it by reference. This forward declaration is enough for those
// references; the window's header likewise only forward-declares the relays, so neither header
// includes the other.
class KTNPWindowController;

class KTNPDescriptionRelay : public KTNPDescriptionViewControllerDelegate {
public:
    explicit KTNPDescriptionRelay(KTNPWindowController &window) : m_window(window) {}
    void selectButtonOfDescriptionView(int64_t code) override;

private:
    // A reference, not an owner: the relay must not be called once the window is gone.
    KTNPWindowController &m_window;
};

// One object fills both roles of the back-side design step, the one that asks for data and the one
// that reports choices, so the same instance can be handed over for either.
class KTNPDesignSelectRelay : public KTNetPrintDesignSelectViewControllerDelegate,
                              public KTNetPrintDesignSelectViewControllerDataSouerce {
public:
    explicit KTNPDesignSelectRelay(KTNPWindowController &window) : m_window(window) {}
    QList<KTNetPrintDesignSelectPopupData> openingDesigns() override;
    QList<KTNetPrintDesignSelectPopupData> recentOpenDesigns() override;
    QImage designWindowQuickLook(QObject *designWindowController) override;
    void selectedOtherDesignType() override;
    void selectedRecentDesignType(const QString &path) override;

private:
    KTNPWindowController &m_window;
};

// Serves two different screens, the paper step and the image output step with its login. Their
// method names do not overlap, so each override answers exactly one of them.
class KTNPPaperAndLoginRelay : public KTNetPrintPaperSelectViewControllerDelegate,
                               public KTNPDesignOutputViewControllerDelegate {
public:
    explicit KTNPPaperAndLoginRelay(KTNPWindowController &window) : m_window(window) {}
    void selectButtonOfPaperSelectView(qint64 code) override;
    void cancelReloadForPaperSelectView() override;
    void successLoginProc(const QString &certKey) override;
    void cancelLoginForOutputView() override;

private:
    KTNPWindowController &m_window;
};

class KTNPEstimateRelay : public KTCreateNetPrintEstimateViewControllerDelegate {
public:
    explicit KTNPEstimateRelay(KTNPWindowController &window) : m_window(window) {}
    // The flag is handed on uninterpreted; what an unfinished estimate means is decided in the
    // window.
    void didEndCreateEstimateProc(bool finished) override;
    void errorCreateEstimate() override;
    void cancelLoginForEstimateView() override;

private:
    KTNPWindowController &m_window;
};
