// The print preview window: controls bound to the options, the page shown
// as a PDF, navigation, errors, printing and saving.
#include "KTCMPrintPreviewViewController.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "KTCMDispItemPresetBar.h"
#include "KTCMListPrintPrinter.h"
#include "KTCMContactListPrintSettingPanelController.h"
#include "KTCMPrintFilterViewController.h"
#include "Classes/ContactManager/MainWindow/KTCMViewSelectorBarController.h"
#include "KTCMPrintPreviewOptionControls.h"
#include "KTCMPrintPreviewPageView.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/MainWindow/KTCMWindowUsageReport.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/SavePanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace {

// Runs the print dialog around three owned values: the option, the print setting and the paper.
// The controls edit them in place, their notifications reach the observers, and these ask the
// renderer for a new layout or a redraw. The renderer calls back into snapshot() for copies when
// it starts, and its pageChanged signal brings the result to the page view. Printing and saving do
// not reuse the preview's pages but prepare a full document from a fresh snapshot. setup() has to
// fill the values before it observes them, and saveSettings() stores them on the way out.
KTCMPrintPreviewViewController::PrintDialogRunner &printDialogRunner()
{
    static KTCMPrintPreviewViewController::PrintDialogRunner runner;
    return runner;
}

// While no chooser is set the real save panel is used. A set chooser also keeps
// savePdfButtonClicked() from showing its warning box.
KTCMPrintPreviewViewController::SavePathChooser &savePathChooser()
{
    static KTCMPrintPreviewViewController::SavePathChooser chooser;
    return chooser;
}

// Item data of the customize entry in the preset pop-up; presetPopUpSelected() tests for it before
// it treats the data as a preset index.
constexpr int kCustomizePresetTag = -2;

} // namespace

// The runner is static and so applies to every preview until it is replaced; an empty function
// brings the real dialog back. A set runner also suppresses the warning after a failed print.
void KTCMPrintPreviewViewController::setPrintDialogRunner(PrintDialogRunner runner)
{
    printDialogRunner() = std::move(runner);
}

void KTCMPrintPreviewViewController::setSavePathChooser(SavePathChooser chooser)
{
    savePathChooser() = std::move(chooser);
}

// show() returns at once, so the caller goes on while the dialog is open. The dialog deletes
// itself when closed, and the returned pointer must not be used after that.
KTCMPrintPreviewViewController *KTCMPrintPreviewViewController::openForBook(KTCMAddressBook *book, QWidget *window)
{
    auto *preview = new KTCMPrintPreviewViewController(book, window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
    return preview;
}

KTCMPrintPreviewViewController::KTCMPrintPreviewViewController(KTCMAddressBook *book, QWidget *parent)
    : QDialog(parent), m_book(book), m_setting(book)
{
    setObjectName(QStringLiteral("KTCMPrintPreviewWindow"));
    setWindowTitle(QStringLiteral("連絡先リストをプリント"));
    setWindowModality(Qt::WindowModal);
    // Has to exist before buildWindow(), which hands it to the page view and connects its signals.
    // The snapshot function is first called when setup() requests a render, after the values it
    // copies are filled.
    m_renderer = new KTCMPrintPreviewRenderer(book, [this] { return snapshot(); }, this);
    buildWindow();
    setup();
}

// Takes the parts down by hand because child objects are otherwise deleted in the base class
// destructor, when m_option and m_setting are already gone.
KTCMPrintPreviewViewController::~KTCMPrintPreviewViewController()
{
    // The observers' callbacks use the renderer and the controls, so they are dropped before those
    // are deleted.
    m_observers.clear();
    m_paperObserver = {};
    // The panel edits the setting this controller owns: it goes first.
    delete m_settingPanel;
    m_settingPanel = nullptr;
    // The renderer waits for its worker before the options it copies from go.
    delete m_renderer;
    m_renderer = nullptr;
}

// Reads the list from the book on each call; without a book or its object context the list is
// empty.
QList<GroupInfItem *> KTCMPrintPreviewViewController::groups() const
{
    return m_book && m_book->managedObjectContext() ? KTCMGroupListUtil::groups(m_book->managedObjectContext())
                                                    : QList<GroupInfItem *>();
}

// The renderer calls this on the main thread, both when it picks the kind of render and when it
// starts one. The selection is an index into a freshly read list, so it is checked against the
// current size: index 4 with three groups left gives a null group.
KTCMPrintPreviewRenderer::Snapshot KTCMPrintPreviewViewController::snapshot() const
{
    const QList<GroupInfItem *> all = groups();
    GroupInfItem *group = m_selectedGroupIndex >= 0 && m_selectedGroupIndex < all.size() ? all.at(m_selectedGroupIndex)
                                                                                         : nullptr;
    return KTCMPrintPreviewRenderer::Snapshot{m_option, m_setting, group,
                                              KTCMListPrintSetup::filterForSetting(m_setting), m_printInfo};
}

// The page view is built before the renderer's signals are connected, since previewDidUpdate()
// uses it.
void KTCMPrintPreviewViewController::buildWindow()
{
    auto *root = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    root->addLayout(body, 1);

    m_pageView = new KTCMPrintPreviewPageView(m_renderer, this);
    body->addWidget(m_pageView, 1);

    m_detailArea = buildDetailArea();
    body->addWidget(m_detailArea);

    auto *buttons = new QHBoxLayout;
    root->addLayout(buttons);
    m_toggleDisplayButton = new QPushButton(QStringLiteral("詳細を隠す"), this);
    m_toggleDisplayButton->setObjectName(QStringLiteral("toggleDisplayButton"));
    m_toggleDisplayButton->setCheckable(true);
    // Checked before toggled is connected, so the handler does not run for the initial state,
    // which the label above already matches.
    m_toggleDisplayButton->setChecked(true);
    buttons->addWidget(m_toggleDisplayButton);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_savePdfButton = new QPushButton(QStringLiteral("PDFとして保存…"), this);
    m_savePdfButton->setObjectName(QStringLiteral("savePdfButton"));
    m_printButton = new QPushButton(QStringLiteral("プリント…"), this);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    m_printButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_savePdfButton);
    buttons->addWidget(m_printButton);

    connect(m_toggleDisplayButton, &QPushButton::toggled, this, [this](bool on) {
        m_detailArea->setVisible(on);
        m_toggleDisplayButton->setText(on ? QStringLiteral("詳細を隠す") : QStringLiteral("詳細を表示"));
    });
    connect(cancel, &QPushButton::clicked, this, &KTCMPrintPreviewViewController::cancelButtonClicked);
    connect(m_printButton, &QPushButton::clicked, this, &KTCMPrintPreviewViewController::printButtonClicked);
    connect(m_savePdfButton, &QPushButton::clicked, this, &KTCMPrintPreviewViewController::savePdfButtonClicked);
    connect(m_renderer, &KTCMPrintPreviewRenderer::pageChanged, this, &KTCMPrintPreviewViewController::previewDidUpdate);
    // The renderer clears its running flag and stores the error before it emits the end, so
    // canPrint() sees the final state. A print that was put off waits while another request is
    // pending, because that render starts right after this one. The flag is cleared first so that
    // one click prints once.
    connect(m_renderer, &KTCMPrintPreviewRenderer::renderingChanged, this, [this](bool running) {
        m_printButton->setEnabled(canPrint());
        m_savePdfButton->setEnabled(canPrint());
        if (!running && !m_renderer->hasPendingRequest() && m_printAfterRender) {
            m_printAfterRender = false;
            printDocumentToPrinter();
        }
    });
}

// Besides the rows, this creates the filter pop-over, the setting panel and the option controls,
// which setup() and observeOption() rely on.
QWidget *KTCMPrintPreviewViewController::buildDetailArea()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("detailArea"));
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(341);
    auto *panel = new QWidget(scroll);
    auto *form = new QFormLayout(panel);
    scroll->setWidget(panel);

    m_groupListPopup = new QComboBox(panel);
    m_groupListPopup->setObjectName(QStringLiteral("groupListPopup"));
    form->addRow(QStringLiteral("グループ:"), m_groupListPopup);
    m_presetPopup = new QComboBox(panel);
    m_presetPopup->setObjectName(QStringLiteral("presetPopup"));
    form->addRow(QStringLiteral("プリセット:"), m_presetPopup);
    m_filterButton = new QPushButton(QStringLiteral("履歴の絞り込み…"), panel);
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    form->addRow(QString(), m_filterButton);
    m_filterPopover = new KTCMPrintFilterViewController(this);
    // The panel gets a pointer to m_setting. setup() later assigns into the same object instead of
    // replacing it, so the pointer stays valid. The function looks up the view type when it is
    // called and gives 0 if there is no parent window or no selector bar in it.
    m_settingPanel = new KTCMContactListPrintSettingPanelController(&m_setting, [this] {
        // The view the address-book window shows (both of its bars show the same).
        const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
        const auto *bar = window ? window->findChild<KTCMViewSelectorBarController *>() : nullptr;
        return bar ? bar->selectedViewType() : 0;
    }, this);
    connect(m_filterButton, &QPushButton::clicked, this, &KTCMPrintPreviewViewController::filterButtonClicked);
    // The pop-over was given a pointer to the selected preset's filter, so nothing is copied back
    // here; the button colour and the layout are what is left to refresh.
    connect(m_filterPopover, &KTCMPrintFilterViewController::filterChanged, this, [this] {
        refreshFilterButton();
        m_renderer->previewShouldUpdate();
    });
    // The controls keep a reference to m_option, so later loads have to assign into it, as setup()
    // does.
    m_optionControls = new KTCMPrintPreviewOptionControls(m_option, m_book, this);
    m_optionControls->addRows(form, panel);

    // QComboBox emits activated for a user's choice and not for setCurrentIndex(), so filling the
    // pop-up requests no render. Choosing the current group again requests none either.
    connect(m_groupListPopup, &QComboBox::activated, this, [this](int index) {
        if (index == m_selectedGroupIndex)
            return;
        m_selectedGroupIndex = index;
        m_renderer->previewShouldUpdate();
    });
    // Passes on the item's data, not its row, because the customize entry is told apart by its
    // data.
    connect(m_presetPopup, &QComboBox::activated, this,
            [this](int) { presetPopUpSelected(m_presetPopup->currentData().toInt()); });
    return scroll;
}

// Can be called again, as the paper handler does: clearing the list first keeps a change from
// being reported twice.
void KTCMPrintPreviewViewController::observeOption()
{
    m_observers.clear();
    auto &center = vp::NotificationCenter::defaultCenter();
    // Senders are matched by address, so the nested ruled-line, header and footer parts are listed
    // next to the option itself. They are members of m_option, and their addresses stay the same
    // when a new value is assigned to it.
    const void *senders[] = {&m_option,
                             &m_option.outerFrameRuledLineOption,
                             &m_option.verticalRuledLineOption,
                             &m_option.horizontalRuledLineOption,
                             &m_option.columnHeaderRuledLineOption,
                             &m_option.header.left,
                             &m_option.header.middle,
                             &m_option.header.right,
                             &m_option.footer.left,
                             &m_option.footer.middle,
                             &m_option.footer.right};
    for (const void *sender : senders) {
        // ShouldUpdate asks for a new layout, while ShouldDisplay asks for a redraw that can reuse
        // the laid-out document.
        m_observers.push_back(center.observe(QStringLiteral("KTCMPrintPreviewShouldUpdate"), sender,
                                             [this](const vp::Notification &) { m_renderer->previewShouldUpdate(); }));
        m_observers.push_back(center.observe(QStringLiteral("KTCMPrintPreviewShouldDisplay"), sender,
                                             [this](const vp::Notification &) { m_renderer->previewShouldDisplay(); }));
    }
    for (const char *name : {"KTCMDisplayItemDidUpdate", "KTCMDisplayItemDidReplace"})
        m_observers.push_back(center.observe(QString::fromLatin1(name), &m_setting,
                                             [this](const vp::Notification &) { m_renderer->previewShouldUpdate(); }));
    // refreshPresetStatus() requests the layout itself. The renderer merges it with requests from
    // the other observers while a render runs.
    m_observers.push_back(center.observe(QStringLiteral("KTCMDisplayItemPresetSelectionDidChange"), &m_setting,
                                         [this](const vp::Notification &) { refreshPresetStatus(); }));
    const void *editor = m_settingPanel->dispItemSettingViewController();
    for (const char *name : {"KTCMDispItemSettingViewDidAddPreset", "KTCMDispItemSettingViewDidRemovePreset"})
        m_observers.push_back(center.observe(QString::fromLatin1(name), editor,
                                             [this](const vp::Notification &) { refreshPresetStatus(); }));
    // No preset is chosen here while the panel asks for a new preset's name.
    m_observers.push_back(center.observe(QStringLiteral("KTCMDispItemSettingViewAddPresetSheetWillBegin"), editor,
                                         [this](const vp::Notification &) { m_presetPopup->setEnabled(false); }));
    m_observers.push_back(center.observe(QStringLiteral("KTCMDispItemSettingViewAddPresetSheetDidEnd"), editor,
                                         [this](const vp::Notification &) { m_presetPopup->setEnabled(true); }));
}

// Loads the values, fills the controls, and starts observing last, so that nothing changed on the
// way asks for a render. One explicit request at the end draws the first page.
void KTCMPrintPreviewViewController::setup()
{
    m_option = KTCMPrintOption();
    m_option.load(vp::UserDefaults::standard());
    // Stored options, fitted to the book's paper in their orientation.
    m_printInfo = KTCMListPrintSetup::printInfoForOrientation(
        KTCMListPrintSetup::printInfoOfBook(m_book), m_option.pageMargins().paperOrientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_option.updatePaperInfo(m_printInfo);
    // A new page setup of the book refits the option and renders once.
    m_paperObserver = vp::NotificationCenter::defaultCenter().observe(
        QStringLiteral("KTCMMainWindowPrintInfoDidUpdate"), m_book, [this](const vp::Notification &) {
            // The observers are off while the option is refitted, so its notifications start
            // nothing; observeOption() restores them before the single request. Unlike the first
            // setup, the book's own orientation is taken here, not the stored one.
            m_observers.clear();
            m_printInfo = KTCMListPrintSetup::printInfoOfBook(m_book);
            m_option.updatePaperInfo(m_printInfo);
            m_optionControls->updateFromOption();
            observeOption();
            m_renderer->previewShouldUpdate();
        });
    // User presets lose the columns of greeting categories deleted meanwhile.
    KTCMContactListPrintSetting::rebuildPreset(m_book, vp::UserDefaults::standard());
    m_setting = KTCMListPrintSetup::printSettingForBook(m_book);
    KTCMListPrintSetup::copyBookFiltersIntoPresets(m_book, m_setting);
    // Taken after the book's filters were copied in, so that copying alone does not count as a
    // change in saveSettings().
    m_savedSetting = m_setting.writeToDictionary();
    m_settingPanel->setup();
    // The pointer leads into m_setting and so has to be taken after the assignment above.
    if (KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset())
        m_filterPopover->setPrintFilter(&preset->filter());
    fillGroupPopUp();
    fillPresetPopUp();
    m_optionControls->refreshHeaderFooterMenus();
    m_optionControls->updateFromOption();
    applyLinesRule();
    observeOption();
    // Shows the empty state before there is a page. The buttons it enables go off again at once,
    // when the request below starts a render.
    previewDidUpdate();
    m_renderer->previewShouldUpdate();
}

// Starts on the group selected in the book. If that group is not in the list, indexOf() gives -1
// and the maximum turns it into 0, the first group. With no groups the index is still 0, and
// snapshot() then yields a null group.
void KTCMPrintPreviewViewController::fillGroupPopUp()
{
    const QSignalBlocker block(m_groupListPopup);
    m_groupListPopup->clear();
    const QList<GroupInfItem *> all = groups();
    for (GroupInfItem *g : all)
        m_groupListPopup->addItem(KTCMGroupListUtil::shownGroupName(g));
    const qsizetype selected = m_book ? all.indexOf(m_book->selectedGroup()) : -1;
    m_selectedGroupIndex = int(std::max<qsizetype>(0, selected));
    m_groupListPopup->setCurrentIndex(m_selectedGroupIndex);
}

void KTCMPrintPreviewViewController::fillPresetPopUp()
{
    // The presets are saved and removed in the print-setting panel.
    KTCMDispItemPresetBar::fillPresetPopUp(m_presetPopup, m_setting, QStringLiteral("プリセットをカスタマイズ…"),
                                                       kCustomizePresetTag);
}

// Three cases: the customize entry opens the panel and leaves the preset alone, the current preset
// does nothing, and another index goes through the panel's editor.
void KTCMPrintPreviewViewController::presetPopUpSelected(int index)
{
    if (index == kCustomizePresetTag) {
        showPrintSettingButtonClicked();
        return;
    }
    if (index == m_setting.selectedPresetIndex())
        return;
    // The panel's editor tells the panel before and after; the setting's own
    // notifications then refresh the pop-up and ask for the layout.
    m_settingPanel->dispItemSettingViewController()->selectPreset(index);
}

void KTCMPrintPreviewViewController::showPrintSettingButtonClicked()
{
    // After a click on the customize entry the pop-up stands on that entry, which is no preset;
    // the refill builds it anew from m_setting.
    fillPresetPopUp();
    m_settingPanel->show();
    m_settingPanel->raise();
    m_settingPanel->activateWindow();
}

// Runs after the selection or the list of presets changes. The pop-over's filter pointer is
// replaced first, with null if no preset is selected, so that it does not go on pointing at the
// filter of the previous one.
void KTCMPrintPreviewViewController::refreshPresetStatus()
{
    KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset();
    m_filterPopover->setPrintFilter(preset ? &preset->filter() : nullptr);
    // Without a selected preset the pop-up and the shown pages stay as they are and no layout is
    // requested.
    if (!preset)
        return;
    fillPresetPopUp();
    applyLinesRule();
    // Another preset prints with its own filter even when its items are the
    // same: the shown pages are laid out again.
    m_renderer->previewShouldUpdate();
}

// Callers that go on to saveSettings() close the panel first, because the print setting is not
// stored while the panel is visible.
void KTCMPrintPreviewViewController::closePrintSettingPanel()
{
    m_settingPanel->cancelPresetView();
    m_settingPanel->close();
}

// Built-in and user history presets both count as one line per record. Without a preset the rule
// is off and the option takes the pop-up's number.
void KTCMPrintPreviewViewController::applyLinesRule()
{
    const KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset();
    m_optionControls->applyLinesRule(preset && (preset->isHistoryEventPresetType() || preset->isUserHistoryEventPresetType()));
    refreshFilterButton();
}

// Uses the same preset test as applyLinesRule(), which calls this at its end, so the button and
// the lines pop-up change together.
void KTCMPrintPreviewViewController::refreshFilterButton()
{
    const KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset();
    const bool filterable = preset && (preset->isHistoryEventPresetType() || preset->isUserHistoryEventPresetType());
    m_filterButton->setEnabled(filterable);
    m_filterButton->setToolTip(filterable ? QString()
                                          : QStringLiteral("贈答・予定・招待・連絡の記録のプリセットで履歴を絞り込めます。"));
    // A filter with a condition on shows its title in blue.
    QPalette palette = m_filterButton->style()->standardPalette();
    // filterable is tested first because it implies a preset, so the filter is not read through a
    // null pointer. The palette starts from the style's standard one on each call, which removes
    // the blue once no condition is set.
    if (filterable && preset->filter().isSetPredicate())
        palette.setColor(QPalette::ButtonText, QColor(0, 122, 255));
    m_filterButton->setPalette(palette);
}

void KTCMPrintPreviewViewController::filterButtonClicked()
{
    KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset();
    if (!preset)
        return;
    // Dropping the focus makes an edit field commit what was typed before the pop-over opens.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    m_filterPopover->setPrintFilter(&preset->filter());
    m_filterPopover->showBelow(m_filterButton);
}

// The null test covers the time after the destructor has deleted the renderer.
bool KTCMPrintPreviewViewController::hasError() const
{
    return m_renderer && m_renderer->error().has_value();
}

bool KTCMPrintPreviewViewController::canPrint() const
{
    return !hasError() && !m_renderer->isPreviewUpdating();
}

// Runs for each pageChanged signal and once from setup(). A page taken from the cache sends
// pageChanged without renderingChanged, so the buttons are set here as well as in the handler for
// the render state.
void KTCMPrintPreviewViewController::previewDidUpdate()
{
    m_pageView->showCurrentPage();
    m_printButton->setEnabled(canPrint());
    m_savePdfButton->setEnabled(canPrint());
}

// The option is written on each call, the print setting just when its panel is closed and its
// content differs from what was last saved.
void KTCMPrintPreviewViewController::saveSettings()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    m_option.save(defaults);
    defaults.synchronize();
    // The panel's edits are kept once it is closed.
    if (m_settingPanel->isVisible())
        return;
    const QVariantMap setting = m_setting.writeToDictionary();
    if (setting != m_savedSetting) {
        m_setting.save(defaults);
        // Moves the baseline along, so that saving a PDF and then cancelling without further edits
        // writes the setting once.
        m_savedSetting = setting;
    }
}

// Prints at once if the renderer is idle, otherwise leaves a flag for the renderingChanged
// handler.
void KTCMPrintPreviewViewController::printButtonClicked()
{
    KTCMWindowUsageReport::send(QStringLiteral("J2-0003"));
    // A value still being typed is committed first; its render prints when it ends.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    // Tested after the focus was cleared, since committing a value can start a render right there.
    // If that render ends in an error, the delayed call to printDocumentToPrinter() returns
    // without printing.
    if (m_renderer->isPreviewUpdating() || m_renderer->hasPendingRequest()) {
        m_printAfterRender = true;
        return;
    }
    printDocumentToPrinter();
}

// The preview holds PDFs of single pages, so the whole document is laid out again here from the
// current values.
void KTCMPrintPreviewViewController::printDocumentToPrinter()
{
    if (hasError())
        return;
    const KTCMPrintPreviewRenderer::Snapshot s = snapshot();
    vp::Error error;
    auto document = KTCMListPrintSetup::prepareDocument(m_book, s.option, s.setting, s.group, s.printInfo, &error);
    if (!document)
        return;
    // Closed before the print dialog opens, which also lets saveSettings() store the panel's edits
    // when printing ends.
    closePrintSettingPanel();
    // Shared because the pages are sent after this method has returned; the print job needs the
    // printer and the document until then.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // Applied before the dialog runs, so that the dialog starts with the preview's page setup.
    s.printInfo.applyTo(*printer);
    const bool accepted = printDialogRunner() ? printDialogRunner()(*printer) : [&] {
        QPrintDialog dialog(printer.get(), this);
        dialog.setWindowModality(Qt::WindowModal);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!accepted)
        return;
    // The pages go out from the event loop; the sheet closes once they have.
    KTCMListPrintSetup::printOnPrinter(document, printer, this, [this](bool printed, const vp::Error &failure) {
        if (!printed && !printDialogRunner())
            QMessageBox::warning(this, QStringLiteral("VarnoPellik"), vp::presentableDescription(failure));
        // Runs after success and failure alike. The window closes just on success, so a failed
        // print leads back to the preview.
        saveSettings();
        if (printed)
            accept();
    });
}

// Takes the path from the chooser or the save panel, then prepares a full document and writes it.
// An empty path means the user cancelled, and then nothing is written and no settings are saved.
void KTCMPrintPreviewViewController::savePdfButtonClicked()
{
    if (hasError())
        return;
    QString path;
    if (savePathChooser()) {
        path = savePathChooser()(this);
    } else {
        vp::SavePanel panel(this, QStringLiteral("PDFとして保存"));
        panel.setNameFilter(QStringLiteral("PDF (*.pdf)"));
        panel.setDefaultSuffix(QStringLiteral("pdf"));
        // A book shown as "Friends" is proposed as "Friends.pdf".
        if (m_book)
            panel.proposeFile(m_book->file().displayName() + QStringLiteral(".pdf"));
        if (panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty())
            path = panel.selectedFiles().first();
    }
    if (path.isEmpty())
        return;
    const KTCMPrintPreviewRenderer::Snapshot s = snapshot();
    vp::Error error;
    auto document = KTCMListPrintSetup::prepareDocument(m_book, s.option, s.setting, s.group, s.printInfo, &error);
    // If preparing fails, the null document skips the writing step and error still holds the
    // reason for the warning below.
    const bool ok = document && KTCMListPrintSetup::printToPdf(document, path, &error);
    if (!ok && !savePathChooser())
        QMessageBox::warning(this, QStringLiteral("VarnoPellik"), vp::presentableDescription(error));
    // Runs whether or not the file was written. The preview stays open afterwards, unlike after a
    // successful print.
    saveSettings();
}

// Cancel gives up the printing, not the edits: the settings are still saved.
void KTCMPrintPreviewViewController::cancelButtonClicked()
{
    // Comes first so that notifications raised while the panel closes, or a request left waiting
    // behind a running render, start no further render. One that already runs is waited for in the
    // destructor.
    m_renderer->setTerminating(true);
    closePrintSettingPanel();
    saveSettings();
    reject();
}
