// The candidate panels behind the postal look-up service.
#include "Classes/JapaneseText/UI/PostalCandidatePanels.h"

#include "Classes/JapaneseText/PostalLUDic.h"
#include "Classes/JapaneseText/UI/PostalLUReverse.h"
#include "Classes/JapaneseText/UI/PostalLUZipdic.h"
#include "PostalPanelSupport.h"

// Runs the postal panels modally on behalf of the look-up service. Each choose method builds a
// panel on the stack, gives it the query, runs it and reads out status and texts before the panel
// is destroyed. A static initialiser registers the shared instance with LUDic at load time.
PostalCandidatePanels &PostalCandidatePanels::shared()
{
    static PostalCandidatePanels panels;
    return panels;
}

void PostalCandidatePanels::install()
{
    LUDic::setCandidateChooser(&shared());
}

namespace {

// A program that loads the panels asks through them.
[[maybe_unused]] const bool installedAtLoad = [] {
    PostalCandidatePanels::install();
    return true;
}();

} // namespace

int PostalCandidatePanels::chooseZipCandidate(LUDic &service, const QString &digits, QString *zip, QString *addr,
                                              QString *office)
{
    LUZipdic panel;
    // Any status but 0 skips the dialog, and the caller gets its answer without a window.
    if (panel.setZipDic(digits, &service) == 0)
        panel.runModal();
    return panel.statusWithZipAddrOffice(zip, addr, office);
}

int PostalCandidatePanels::chooseReverseCandidate(LUDic &service, const QString &addr, const QString &office,
                                                  QString *zip)
{
    LUReverse panel;
    panel.setAddrOfficeDic(addr, office, &service);
    // Run without a status check, since the search itself happens when the window is shown and can
    // be repeated there with other texts.
    panel.runModal();
    return panel.statusWithZip(zip);
}

void PostalCandidatePanels::reportMissingDictionary()
{
    postal::runAlert(postal::text("zipcode dic DicErrorButton"), postal::text("zipcode dic DicNotFoundErrorMsg"),
                     postal::text("zipcode dic DicNotFoundErrorInfo"));
}
