// The contact-list print preview of an address-book window: a window modal
// to it that shows the current page of the printout as a PDF, with the
// group, preset, section style, lines per contact, font and the detail
// options (column fitting, column header, row shading, ruled lines, paper
// orientation, margins, header and footer), page navigation, zoom, an
// error view, and Print (to a printer queue), Save as PDF and Cancel.
//
// The preview owns the options and the print setting it edits; every
// render works on copies of them taken when it starts. The options are
// kept in the user defaults, the print setting in the book and the user
// defaults, when the preview prints or closes.
//
// Its parts: the page side with navigation, zoom and the error view
// (KTCMPrintPreviewPageView) and the option rows of the detail area
// (KTCMPrintPreviewOptionControls).
#pragma once

#include "Classes/ContactManager/ListPrint/KTCMContactListPrintSetting.h"
#include "Classes/ContactManager/ListPrint/KTCMPrintOption.h"
#include "KTCMPrintPreviewRenderer.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Print/PrintInfo.h"

#include <QDialog>

#include <functional>
#include <vector>

class GroupInfItem;
class KTCMAddressBook;
class KTCMContactListPrintSettingPanelController;
class KTCMPrintFilterViewController;
class KTCMPrintPreviewOptionControls;
class KTCMPrintPreviewPageView;
class QComboBox;
class QPrinter;
class QPushButton;
class QWidget;

class KTCMPrintPreviewViewController : public QDialog {
    Q_OBJECT
public:
    KTCMPrintPreviewViewController(KTCMAddressBook *book, QWidget *parent);
    ~KTCMPrintPreviewViewController() override;

    // Shows the preview window modal to the address-book window and starts
    // the first render; the setting and options are read from where they are kept.
    static KTCMPrintPreviewViewController *openForBook(KTCMAddressBook *book, QWidget *window);

    KTCMPrintOption &printOption() { return m_option; }
    KTCMContactListPrintSetting &printSetting() { return m_setting; }
    KTCMPrintPreviewRenderer &renderer() { return *m_renderer; }
    KTCMPrintFilterViewController *filterPopover() const { return m_filterPopover; }
    // The floating panel that edits the printed items, presets and print switches.
    KTCMContactListPrintSettingPanelController *printSettingPanelController() const { return m_settingPanel; }
    // The option rows of the detail area.
    KTCMPrintPreviewOptionControls &optionControls() const { return *m_optionControls; }
    int selectedGroupIndex() const { return m_selectedGroupIndex; }
    bool canPrint() const;
    bool hasError() const;

    // Test hooks: the print dialog (answers whether to print, after setting
    // up the printer) and the save panel (the chosen path, empty to cancel).
    using PrintDialogRunner = std::function<bool(QPrinter &printer)>;
    static void setPrintDialogRunner(PrintDialogRunner runner);
    using SavePathChooser = std::function<QString(QWidget *parent)>;
    static void setSavePathChooser(SavePathChooser chooser);

    // Print to a printer (the print dialog first) and save as PDF.
    void printButtonClicked();
    void savePdfButtonClicked();
    void cancelButtonClicked();
    // "customize preset": the pop-up stays on its preset and the print-setting panel comes to the front.
    void showPrintSettingButtonClicked();

private:
    void setup();
    void buildWindow();
    QWidget *buildDetailArea();
    void fillGroupPopUp();
    void fillPresetPopUp();
    void presetPopUpSelected(int index);
    void refreshPresetStatus();
    void closePrintSettingPanel();
    void applyLinesRule();
    void refreshFilterButton();
    void filterButtonClicked();
    void observeOption();
    void previewDidUpdate();
    void saveSettings();
    void printDocumentToPrinter();
    KTCMPrintPreviewRenderer::Snapshot snapshot() const;
    QList<GroupInfItem *> groups() const;

    KTCMAddressBook *m_book;
    KTCMPrintOption m_option;
    KTCMContactListPrintSetting m_setting;
    // The setting as last read or saved: an unchanged one is not written
    // back, so a look at the preview leaves the book unedited.
    QVariantMap m_savedSetting;
    vp::PrintInfo m_printInfo;
    int m_selectedGroupIndex = 0;
    bool m_printAfterRender = false;
    KTCMPrintPreviewRenderer *m_renderer = nullptr;
    std::vector<vp::ScopedObserver> m_observers;
    vp::ScopedObserver m_paperObserver;

    KTCMPrintPreviewPageView *m_pageView = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_savePdfButton = nullptr;
    QPushButton *m_toggleDisplayButton = nullptr;
    QWidget *m_detailArea = nullptr;
    QComboBox *m_groupListPopup = nullptr;
    QComboBox *m_presetPopup = nullptr;
    QPushButton *m_filterButton = nullptr;
    KTCMPrintFilterViewController *m_filterPopover = nullptr;
    KTCMContactListPrintSettingPanelController *m_settingPanel = nullptr;
    KTCMPrintPreviewOptionControls *m_optionControls = nullptr;
};
