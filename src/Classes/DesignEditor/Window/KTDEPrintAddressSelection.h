// The address dialog of a print for chosen addressees: a sheet on the design
// window whose dialog lists the bound address book's contacts, hands the
// chosen ones to the print, and lives only while it is up; and the warning
// about printing both sides that follows a choice (until suppressed).
#pragma once
#include "KTPrintSelectDialog/KTPSDDataSource.h"

#include <QList>
#include <QPointer>

#include <functional>

class ContactXMLItem;
class KTDEDesignWindowController;
class KTPSDViewController;
class QDialog;

class KTDEPrintAddressSelection : public KTPSDViewControllerDelegate {
public:
    // chosen receives the addressees the dialog hands over.
    KTDEPrintAddressSelection(KTDEDesignWindowController &window, QList<ContactXMLItem *> &chosen)
        : m_window(window), m_chosen(chosen)
    {
    }
    KTDEPrintAddressSelection(const KTDEPrintAddressSelection &) = delete;
    KTDEPrintAddressSelection &operator=(const KTDEPrintAddressSelection &) = delete;

    // Runs the dialog in its sheet: 1 when the user went on to print.
    int run();
    void nextFromPrintSelectDialog() override;
    void cancelFromPrintSelectDialog() override;
    void showWaringDuplexPrintingAlertIfNeed();

    // Test hook: how the dialog runs (the sheet's own loop by default); no
    // warning follows a dialog run this way.
    using SelectDialogRunner = std::function<int(KTPSDViewController &dialog)>;
    void setSelectDialogRunner(SelectDialogRunner runner) { m_selectDialogRunner = std::move(runner); }

private:
    void closePrintSelectViewAtWindowSheet();

    KTDEDesignWindowController &m_window;
    QList<ContactXMLItem *> &m_chosen;
    // The dialog lives in its sheet, which owns it, while it is up.
    QPointer<KTPSDViewController> m_printSelectViewController;
    QPointer<QDialog> m_printSelectWindow;
    SelectDialogRunner m_selectDialogRunner;
};
