// The paper step: the user picks a photo new-year card, a new-year card or
// an ordinary postcard, or goes back. Each button reports its paper code to
// the delegate (the print-order window); the link opens the service's paper
// guide in the browser. The step keeps nothing itself.
#pragma once

#include "KTNetPrint/KTNPStepView.h"

#include <QtGlobal>

// Paper codes; the main program renders the order images by them.
inline constexpr qint64 PAPERSELECT_CLICK_PHOTONEWYEARSCARD = 0;
inline constexpr qint64 PAPERSELECT_CLICK_NEWYEARSCARD = 1;
inline constexpr qint64 PAPERSELECT_CLICK_NOMALPOSTCARD = 2;
inline constexpr qint64 PAPERSELECT_CLICK_BACK = 3;
inline constexpr qint64 CONVENIENCEPRINT = 4;

class KTNetPrintPaperSelectViewControllerDelegate {
public:
    virtual ~KTNetPrintPaperSelectViewControllerDelegate() = default;
    virtual void selectButtonOfPaperSelectView(qint64 code) = 0;
    virtual void cancelReloadForPaperSelectView() = 0;
};

class KTNetPrintPaperSelectViewController : public KTNPStepView {
    Q_OBJECT
public:
    // The setting that names the paper guide the link opens.
    static constexpr const char *PaperGuidePageKey = "KTNetPrintPaperSelectPage";

    explicit KTNetPrintPaperSelectViewController(QWidget *parent = nullptr);

    KTNetPrintPaperSelectViewControllerDelegate *delegate = nullptr; // not owned

    // A button's name as the page names it ("PhotoNewYearsCardButton", …).
    void didReceiveScriptMessage(const QString &name, const QString &body);
};
