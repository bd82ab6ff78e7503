// The print preview window: controls bound to the options, the page shown
// as a PDF, navigation, errors, printing and saving.
#include "KTCMPrintPreviewViewController.h"

#include "KTCMListPrintSetup.h"
#include "KTCMContactListPrintSettingPanelController.h"
#include "KTCMPrintControls.h"
#include "KTCMPrintFilterViewController.h"
#include "Classes/ContactManager/MainWindow/KTCMViewSelectorBarController.h"
#include "KTCMPrintHeaderFooterMenus.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/MainWindow/KTCMWindowUsageReport.h"
#include "GroupInfItem.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/UI/SegmentedControl.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>

#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTFontUtil.h"
#include <QScrollArea>
#include <QStyle>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

KTCMPrintPreviewViewController::PrintDialogRunner &printDialogRunner()
{
    static KTCMPrintPreviewViewController::PrintDialogRunner runner;
    return runner;
}

KTCMPrintPreviewViewController::SavePathChooser &savePathChooser()
{
    static KTCMPrintPreviewViewController::SavePathChooser chooser;
    return chooser;
}

constexpr int kCustomizePresetTag = -2;

KTCMPrintPreviewViewController::CustomLabelRunner &customLabelRunner()
{
    static KTCMPrintPreviewViewController::CustomLabelRunner runner;
    return runner;
}

constexpr double kMinZoom = 0.25, kMaxZoom = 4.0;

} // namespace

void KTCMPrintPreviewViewController::setPrintDialogRunner(PrintDialogRunner runner)
{
    printDialogRunner() = std::move(runner);
}

void KTCMPrintPreviewViewController::setSavePathChooser(SavePathChooser chooser)
{
    savePathChooser() = std::move(chooser);
}


void KTCMPrintPreviewViewController::setCustomLabelRunner(CustomLabelRunner runner)
{
    customLabelRunner() = std::move(runner);
}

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
    m_renderer = new KTCMPrintPreviewRenderer(book, [this] { return snapshot(); }, this);
    buildWindow();
    setup();
}

KTCMPrintPreviewViewController::~KTCMPrintPreviewViewController()
{
    m_observers.clear();
    m_paperObserver = {};
    // The panel edits the setting this controller owns: it goes first.
    delete m_settingPanel;
    m_settingPanel = nullptr;
    // The renderer waits for its worker before the options it copies from go.
    delete m_renderer;
    m_renderer = nullptr;
}

QList<GroupInfItem *> KTCMPrintPreviewViewController::groups() const
{
    return m_book && m_book->managedObjectContext() ? KTCMGroupListUtil::groups(m_book->managedObjectContext())
                                                    : QList<GroupInfItem *>();
}

KTCMPrintPreviewRenderer::Snapshot KTCMPrintPreviewViewController::snapshot() const
{
    const QList<GroupInfItem *> all = groups();
    GroupInfItem *group = m_selectedGroupIndex >= 0 && m_selectedGroupIndex < all.size() ? all.at(m_selectedGroupIndex)
                                                                                         : nullptr;
    return KTCMPrintPreviewRenderer::Snapshot{m_option, m_setting, group,
                                              KTCMListPrintSetup::filterForSetting(m_setting), m_printInfo};
}

void KTCMPrintPreviewViewController::buildWindow()
{
    auto *root = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    root->addLayout(body, 1);

    auto *previewColumn = new QVBoxLayout;
    body->addLayout(previewColumn, 1);
    auto *navigation = new QHBoxLayout;
    previewColumn->addLayout(navigation);
    m_backwardControl = new vp::SegmentedControl(this);
    m_backwardControl->setObjectName(QStringLiteral("backwardControl"));
    m_backwardControl->setSegmentCount(2);
    m_backwardControl->setLabel(QStringLiteral("|◀"), 0);
    m_backwardControl->setLabel(QStringLiteral("◀"), 1);
    m_backwardControl->setToolTip(QStringLiteral("最初のページ"), 0);
    m_backwardControl->setToolTip(QStringLiteral("前のページ"), 1);
    m_pageNumberField = new QLabel(QStringLiteral("-/-"), this);
    m_pageNumberField->setObjectName(QStringLiteral("pageNumberField"));
    m_pageNumberField->setAlignment(Qt::AlignCenter);
    m_pageNumberField->setMinimumWidth(60);
    m_forwardControl = new vp::SegmentedControl(this);
    m_forwardControl->setObjectName(QStringLiteral("forwardControl"));
    m_forwardControl->setSegmentCount(2);
    m_forwardControl->setLabel(QStringLiteral("▶"), 0);
    m_forwardControl->setLabel(QStringLiteral("▶|"), 1);
    m_forwardControl->setToolTip(QStringLiteral("次のページ"), 0);
    m_forwardControl->setToolTip(QStringLiteral("最後のページ"), 1);
    m_zoomControl = new vp::SegmentedControl(this);
    m_zoomControl->setObjectName(QStringLiteral("zoomControl"));
    m_zoomControl->setSegmentCount(2);
    m_zoomControl->setLabel(QStringLiteral("−"), 0);
    m_zoomControl->setLabel(QStringLiteral("+"), 1);
    m_zoomControl->setToolTip(QStringLiteral("縮小"), 0);
    m_zoomControl->setToolTip(QStringLiteral("拡大"), 1);
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setMaximumWidth(120);
    m_progressIndicator->hide();
    navigation->addWidget(m_backwardControl);
    navigation->addWidget(m_pageNumberField);
    navigation->addWidget(m_forwardControl);
    navigation->addStretch(1);
    navigation->addWidget(m_progressIndicator);
    navigation->addWidget(m_zoomControl);

    m_previewStack = new QStackedWidget(this);
    m_pdf = new QPdfDocument(this);
    m_pdfView = new QPdfView(m_previewStack);
    m_pdfView->setObjectName(QStringLiteral("pdfView"));
    m_pdfView->setPageMode(QPdfView::PageMode::SinglePage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitInView);
    m_pdfView->setContextMenuPolicy(Qt::NoContextMenu);
    m_pdfView->setMinimumSize(420, 480);
    m_errorView = new QWidget(m_previewStack);
    m_errorView->setObjectName(QStringLiteral("errorView"));
    auto *errorLayout = new QVBoxLayout(m_errorView);
    m_errorTitle = new QLabel(m_errorView);
    m_errorTitle->setObjectName(QStringLiteral("errorTitle"));
    m_errorTitle->setWordWrap(true);
    QFont bold = m_errorTitle->font();
    bold.setBold(true);
    m_errorTitle->setFont(bold);
    m_errorRecoverySuggestion = new QLabel(m_errorView);
    m_errorRecoverySuggestion->setObjectName(QStringLiteral("errorRecoverySuggestion"));
    m_errorRecoverySuggestion->setWordWrap(true);
    errorLayout->addStretch(1);
    errorLayout->addWidget(m_errorTitle, 0, Qt::AlignHCenter);
    errorLayout->addWidget(m_errorRecoverySuggestion, 0, Qt::AlignHCenter);
    errorLayout->addStretch(1);
    m_previewStack->addWidget(m_pdfView);
    m_previewStack->addWidget(m_errorView);
    previewColumn->addWidget(m_previewStack, 1);

    m_detailArea = buildDetailArea();
    body->addWidget(m_detailArea);

    auto *buttons = new QHBoxLayout;
    root->addLayout(buttons);
    m_toggleDisplayButton = new QPushButton(QStringLiteral("詳細を隠す"), this);
    m_toggleDisplayButton->setObjectName(QStringLiteral("toggleDisplayButton"));
    m_toggleDisplayButton->setCheckable(true);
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
    connect(m_forwardControl, &vp::SegmentedControl::segmentClicked, this, [this](int segment) {
        m_renderer->movePreviewPageTo(segment == 0 ? m_renderer->currentPage() + 1 : m_renderer->lastPage());
    });
    connect(m_backwardControl, &vp::SegmentedControl::segmentClicked, this, [this](int segment) {
        m_renderer->movePreviewPageTo(segment == 0 ? 1 : m_renderer->currentPage() - 1);
    });
    connect(m_zoomControl, &vp::SegmentedControl::segmentClicked, this, [this](int segment) {
        m_pdfView->setZoomMode(QPdfView::ZoomMode::Custom);
        const double factor = segment == 1 ? m_pdfView->zoomFactor() * 1.25 : m_pdfView->zoomFactor() / 1.25;
        m_pdfView->setZoomFactor(std::clamp(factor, kMinZoom, kMaxZoom));
    });
    connect(m_pdfView, &QPdfView::zoomFactorChanged, this, [this](qreal factor) {
        m_zoomControl->setEnabled(factor > kMinZoom, 0);
        m_zoomControl->setEnabled(factor < kMaxZoom, 1);
    });
    connect(m_renderer, &KTCMPrintPreviewRenderer::pageChanged, this, &KTCMPrintPreviewViewController::previewDidUpdate);
    connect(m_renderer, &KTCMPrintPreviewRenderer::renderingChanged, this, [this](bool running) {
        m_progressIndicator->setVisible(running);
        m_printButton->setEnabled(canPrint());
        m_savePdfButton->setEnabled(canPrint());
        if (!running && !m_renderer->hasPendingRequest() && m_printAfterRender) {
            m_printAfterRender = false;
            printDocumentToPrinter();
        }
    });
}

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
    m_settingPanel = new KTCMContactListPrintSettingPanelController(&m_setting, [this] {
        // The view the address-book window shows (both of its bars show the same).
        const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
        const auto *bar = window ? window->findChild<KTCMViewSelectorBarController *>() : nullptr;
        return bar ? bar->selectedViewType() : 0;
    }, this);
    connect(m_filterButton, &QPushButton::clicked, this, &KTCMPrintPreviewViewController::filterButtonClicked);
    connect(m_filterPopover, &KTCMPrintFilterViewController::filterChanged, this, [this] {
        refreshFilterButton();
        m_renderer->previewShouldUpdate();
    });
    m_styleListPopup = KTCMPrintControls::popUpWithTags(panel, "styleListPopup",
                                 {{"セクションなし", 0}, {"よみ", 1}, {"会社名", 2}, {"都道府県", 3}, {"地方", 4},
                                  {"作成日", 5}, {"更新日", 6}});
    form->addRow(QStringLiteral("セクション:"), m_styleListPopup);
    m_printLinesPopup = KTCMPrintControls::popUpWithTags(panel, "printLinesPopup", {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}});
    form->addRow(QStringLiteral("1件の行数:"), m_printLinesPopup);
    m_fontList = new FontPopUpButton(panel);
    m_fontList->setObjectName(QStringLiteral("fontList"));
    form->addRow(QStringLiteral("フォント:"), m_fontList);
    m_fontStyle = new FontStylePopUpButton(panel);
    m_fontStyle->setObjectName(QStringLiteral("fontStyle"));
    form->addRow(QStringLiteral("スタイル:"), m_fontStyle);
    m_fontSize = new QDoubleSpinBox(panel);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setRange(4.5, 72);
    m_fontSize->setDecimals(1);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    form->addRow(QStringLiteral("文字サイズ:"), m_fontSize);
    m_columnType = KTCMPrintControls::popUpWithTags(panel, "printColumnType", {{"列幅をページ幅に合わせる", 0}, {"すべての列を1ページに収める", 1}});
    form->addRow(QStringLiteral("列:"), m_columnType);
    m_columnHeaderType = KTCMPrintControls::popUpWithTags(panel, "printColumnHeaderType",
                                   {{"印刷しない", -1}, {"最初のページだけ", 0}, {"すべてのページ", 1}});
    form->addRow(QStringLiteral("列見出し:"), m_columnHeaderType);
    m_rowBackground = new QCheckBox(QStringLiteral("1行おきに色をつける"), panel);
    m_rowBackground->setObjectName(QStringLiteral("rowBackgroundType"));
    form->addRow(QString(), m_rowBackground);
    const char *lineNames[] = {"outerFrameRuledLine", "verticalRuledLine", "horizontalRuledLine", "columnHeaderRuledLine"};
    const char *lineTitles[] = {"外枠:", "縦罫線:", "横罫線:", "見出しの下:"};
    for (int i = 0; i < 4; ++i) {
        QComboBox *box = KTCMPrintControls::popUpWithTags(panel, lineNames[i], {{"なし", -1}, {"実線", 0}, {"点線", 1}, {"二重線", 2}});
        m_ruledLines << box;
        form->addRow(QString::fromUtf8(lineTitles[i]), box);
    }
    m_orientation = KTCMPrintControls::popUpWithTags(panel, "paperOrientation", {{"縦", 0}, {"横", 1}});
    form->addRow(QStringLiteral("用紙の向き:"), m_orientation);
    auto *pageSetup = new QPushButton(QStringLiteral("用紙設定…"), panel);
    pageSetup->setObjectName(QStringLiteral("pageSetupButton"));
    form->addRow(QString(), pageSetup);
    connect(pageSetup, &QPushButton::clicked, this, [this] {
        if (const auto info = KTCMListPrintSetup::runPageLayout(this, KTCMListPrintSetup::printInfoOfBook(m_book)))
            KTCMListPrintSetup::setPrintInfoOfBook(m_book, *info);
    });
    const char *marginNames[] = {"topMargin", "bottomMargin", "leftMargin", "rightMargin"};
    const char *marginTitles[] = {"上余白:", "下余白:", "左余白:", "右余白:"};
    for (int i = 0; i < 4; ++i) {
        auto *box = new QDoubleSpinBox(panel);
        box->setObjectName(QString::fromLatin1(marginNames[i]));
        box->setRange(0, 100);
        box->setDecimals(2);
        box->setSuffix(QStringLiteral(" mm"));
        box->setKeyboardTracking(false);
        m_margins << box;
        form->addRow(QString::fromUtf8(marginTitles[i]), box);
    }
    const char *hfNames[] = {"headerLeftPopUp", "headerMiddlePopUp", "headerRightPopUp",
                             "footerLeftPopUp", "footerMiddlePopUp", "footerRightPopUp"};
    const char *hfTitles[] = {"ヘッダ左:", "ヘッダ中央:", "ヘッダ右:", "フッタ左:", "フッタ中央:", "フッタ右:"};
    for (int i = 0; i < 6; ++i) {
        auto *box = new QComboBox(panel);
        box->setObjectName(QString::fromLatin1(hfNames[i]));
        m_headerFooterPopUps << box;
        form->addRow(QString::fromUtf8(hfTitles[i]), box);
        connect(box, &QComboBox::activated, this, [this, i] { headerFooterPopUpSelected(i); });
    }

    // Each control writes its option; the option's notification asks for the render.
    connect(m_groupListPopup, &QComboBox::activated, this, [this](int index) {
        if (index == m_selectedGroupIndex)
            return;
        m_selectedGroupIndex = index;
        m_renderer->previewShouldUpdate();
    });
    connect(m_presetPopup, &QComboBox::activated, this,
            [this](int) { presetPopUpSelected(m_presetPopup->currentData().toInt()); });
    connect(m_styleListPopup, &QComboBox::activated, this, [this](int) {
        const qint64 tag = m_styleListPopup->currentData().toInt();
        if (tag != m_option.printStyleType())
            m_option.setPrintStyleTypeValue(tag);
    });
    connect(m_printLinesPopup, &QComboBox::activated, this,
            [this](int) { m_option.setNumOfPrintLinesValue(quint64(m_printLinesPopup->currentData().toInt())); });
    // A family goes first among the recently used ones and its faces are
    // listed; the font is the chosen face (the family's title when it lists
    // none; nothing changes without either).
    connect(m_fontList, &QComboBox::activated, this, [this](int) {
        const QString family = KTFontUtil::familyNameFromLocalizedFamilyName(m_fontList->currentText());
        if (!family.isEmpty()) {
            KTFontUtil::saveUserDefaultRecentlyUsedFontListWithFontName(family);
            m_fontStyle->setFontFamilyName(family);
        }
        setFontNameFromPopUps();
    });
    connect(m_fontStyle, &QComboBox::activated, this, [this](int) { setFontNameFromPopUps(); });
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        if (size != m_option.fontSize())
            m_option.setFontSizeValue(size);
    });
    connect(m_columnType, &QComboBox::activated, this, [this](int) {
        m_option.setPrintColumnTypeValue(m_columnType->currentData().toInt());
        m_fontSize->setEnabled(m_option.printColumnType() != 1);
    });
    connect(m_columnHeaderType, &QComboBox::activated, this, [this](int) {
        m_option.setPrintColumnHeaderTypeValue(m_columnHeaderType->currentData().toInt());
        m_ruledLines.at(3)->setEnabled(m_option.isPrintColumnHeader());
    });
    connect(m_rowBackground, &QCheckBox::toggled, this,
            [this](bool on) { m_option.setRowBackgroundTypeValue(on ? 0 : -1); });
    KTCMRuledLineOption *lines[] = {&m_option.outerFrameRuledLineOption, &m_option.verticalRuledLineOption,
                                    &m_option.horizontalRuledLineOption, &m_option.columnHeaderRuledLineOption};
    for (int i = 0; i < 4; ++i) {
        KTCMRuledLineOption *line = lines[i];
        QComboBox *box = m_ruledLines.at(i);
        connect(box, &QComboBox::activated, this, [line, box](int) { line->setLineTypeValue(box->currentData().toInt()); });
    }
    // The orientation turns the book's paper; the preview follows its page setup.
    connect(m_orientation, &QComboBox::activated, this, [this](int) {
        KTCMListPrintSetup::setPrintInfoOfBook(
            m_book, KTCMListPrintSetup::printInfoForOrientation(
                        KTCMListPrintSetup::printInfoOfBook(m_book),
                        m_orientation->currentData().toInt() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait));
    });
    using MarginSetter = void (KTCMPrintOption::*)(double);
    const MarginSetter setters[] = {&KTCMPrintOption::setTopMarginInMM, &KTCMPrintOption::setBottomMarginInMM,
                                    &KTCMPrintOption::setLeftMarginInMM, &KTCMPrintOption::setRightMarginInMM};
    for (int i = 0; i < 4; ++i) {
        const MarginSetter set = setters[i];
        connect(m_margins.at(i), &QDoubleSpinBox::valueChanged, this, [this, set](double mm) { (m_option.*set)(mm); });
    }
    return scroll;
}

void KTCMPrintPreviewViewController::observeOption()
{
    m_observers.clear();
    auto &center = vp::NotificationCenter::defaultCenter();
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
        m_observers.push_back(center.observe(QStringLiteral("KTCMPrintPreviewShouldUpdate"), sender,
                                             [this](const vp::Notification &) { m_renderer->previewShouldUpdate(); }));
        m_observers.push_back(center.observe(QStringLiteral("KTCMPrintPreviewShouldDisplay"), sender,
                                             [this](const vp::Notification &) { m_renderer->previewShouldDisplay(); }));
    }
    for (const char *name : {"KTCMDisplayItemDidUpdate", "KTCMDisplayItemDidReplace"})
        m_observers.push_back(center.observe(QString::fromLatin1(name), &m_setting,
                                             [this](const vp::Notification &) { m_renderer->previewShouldUpdate(); }));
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

void KTCMPrintPreviewViewController::setup()
{
    m_option = KTCMPrintOption();
    m_option.load(vp::UserDefaults::standard());
    // Stored options, fitted to the book's paper in their orientation.
    m_printInfo = KTCMListPrintSetup::printInfoForOrientation(
        KTCMListPrintSetup::printInfoOfBook(m_book), m_option.paperOrientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_option.updatePaperInfo(m_printInfo);
    // A new page setup of the book refits the option and renders once.
    m_paperObserver = vp::NotificationCenter::defaultCenter().observe(
        QStringLiteral("KTCMMainWindowPrintInfoDidUpdate"), m_book, [this](const vp::Notification &) {
            m_observers.clear();
            m_printInfo = KTCMListPrintSetup::printInfoOfBook(m_book);
            m_option.updatePaperInfo(m_printInfo);
            updateControlsFromOption();
            observeOption();
            m_renderer->previewShouldUpdate();
        });
    // User presets lose the columns of greeting categories deleted meanwhile.
    KTCMContactListPrintSetting::rebuildPreset(m_book, vp::UserDefaults::standard());
    m_setting = KTCMListPrintSetup::printSettingForBook(m_book);
    KTCMListPrintSetup::copyBookFiltersIntoPresets(m_book, m_setting);
    m_settingPanel->setup();
    if (KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset())
        m_filterPopover->setPrintFilter(&preset->filter());
    fillGroupPopUp();
    fillPresetPopUp();
    refreshHeaderFooterMenus();
    updateControlsFromOption();
    applyLinesRule();
    observeOption();
    previewDidUpdate();
    m_renderer->previewShouldUpdate();
}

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
    KTCMDispItemSettingViewController::fillPresetPopUp(m_presetPopup, m_setting, QStringLiteral("プリセットをカスタマイズ…"),
                                                       kCustomizePresetTag);
}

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
    fillPresetPopUp();
    m_settingPanel->show();
    m_settingPanel->raise();
    m_settingPanel->activateWindow();
}

void KTCMPrintPreviewViewController::setFontNameFromPopUps()
{
    QString name = m_fontStyle->selectedDisplayFontName();
    if (name.isEmpty())
        name = m_fontList->currentText();
    if (!name.isEmpty())
        m_option.setFontName(name);
}

void KTCMPrintPreviewViewController::refreshPresetStatus()
{
    KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset();
    m_filterPopover->setPrintFilter(preset ? &preset->filter() : nullptr);
    if (!preset)
        return;
    fillPresetPopUp();
    applyLinesRule();
    // Another preset prints with its own filter even when its items are the
    // same: the shown pages are laid out again.
    m_renderer->previewShouldUpdate();
}

void KTCMPrintPreviewViewController::closePrintSettingPanel()
{
    m_settingPanel->cancelPresetView();
    m_settingPanel->close();
}

void KTCMPrintPreviewViewController::applyLinesRule()
{
    const KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset();
    const bool history = preset && (preset->isHistoryEventPresetType() || preset->isUserHistoryEventPresetType());
    if (history)
        m_option.setNumOfPrintLines(1);
    else
        m_option.setNumOfPrintLines(quint64(m_printLinesPopup->currentData().toInt()));
    m_printLinesPopup->setEnabled(!history);
    refreshFilterButton();
}

void KTCMPrintPreviewViewController::refreshFilterButton()
{
    const KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset();
    const bool filterable = preset && (preset->isHistoryEventPresetType() || preset->isUserHistoryEventPresetType());
    m_filterButton->setEnabled(filterable);
    m_filterButton->setToolTip(filterable ? QString()
                                          : QStringLiteral("贈答・予定・招待・連絡の記録のプリセットで履歴を絞り込めます。"));
    // A filter with a condition on shows its title in blue.
    QPalette palette = m_filterButton->style()->standardPalette();
    if (filterable && preset->filter().isSetPredicate())
        palette.setColor(QPalette::ButtonText, QColor(0, 122, 255));
    m_filterButton->setPalette(palette);
}

void KTCMPrintPreviewViewController::filterButtonClicked()
{
    KTCMContactListPrintSettingPreset *preset = m_setting.selectedPreset();
    if (!preset)
        return;
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    m_filterPopover->setPrintFilter(&preset->filter());
    m_filterPopover->showBelow(m_filterButton);
}

void KTCMPrintPreviewViewController::refreshHeaderFooterMenus()
{
    const auto items = KTCMPrintHeaderFooterMenus::templateList(m_option);
    const auto positions = KTCMPrintHeaderFooterMenus::positions(m_option);
    for (int i = 0; i < 6; ++i) {
        KTCMPrintHeaderFooterMenus::fill(m_headerFooterPopUps.at(i), items);
        KTCMPrintHeaderFooterMenus::select(m_headerFooterPopUps.at(i), *positions.at(i));
    }
}

void KTCMPrintPreviewViewController::headerFooterPopUpSelected(int index)
{
    QComboBox *popUp = m_headerFooterPopUps.at(index);
    KTCMPrintHeaderFooterOption *position = KTCMPrintHeaderFooterMenus::positions(m_option).at(index);
    const int tag = popUp->currentData().toInt();
    if (tag == 3) {
        KTCMPrintCustomLabelWindowController dialog(this);
        dialog.setLabels(KTCMPrintHeaderFooterMenus::labelsInUse(m_option));
        dialog.setLabel(position->customString());
        std::optional<QString> label;
        if (customLabelRunner())
            label = customLabelRunner()(dialog);
        else if (dialog.exec() == QDialog::Accepted)
            label = dialog.label();
        if (label && !label->isEmpty()) {
            position->setCustomString(*label);
            position->setTypeValue(99);
            refreshHeaderFooterMenus();
        } else {
            KTCMPrintHeaderFooterMenus::select(popUp, *position);
        }
        return;
    }
    const bool hadCustom = m_option.hasCustomHeaderFooter();
    if (tag == 99)
        position->setCustomString(popUp->currentText());
    position->setTypeValue(tag);
    if (hadCustom || tag == 99)
        refreshHeaderFooterMenus();
}

void KTCMPrintPreviewViewController::updateControlsFromOption()
{
    KTCMPrintControls::selectTag(m_styleListPopup, m_option.printStyleType());
    KTCMPrintControls::selectTag(m_printLinesPopup, qint64(m_option.numOfPrintLines()));
    {
        const QSignalBlocker block(m_fontList);
        const QSignalBlocker blockFace(m_fontStyle);
        m_fontList->setSelectedFamilyNameFromFontName(m_option.fontName());
        m_fontStyle->updatePopUpMenuFromFontName(m_option.fontName());
    }
    {
        const QSignalBlocker block(m_fontSize);
        m_fontSize->setValue(m_option.fontSize());
    }
    m_fontSize->setEnabled(m_option.printColumnType() != 1);
    KTCMPrintControls::selectTag(m_columnType, m_option.printColumnType());
    KTCMPrintControls::selectTag(m_columnHeaderType, m_option.printColumnHeaderType());
    {
        const QSignalBlocker block(m_rowBackground);
        m_rowBackground->setChecked(m_option.rowBackgroundType() == 0);
    }
    const KTCMRuledLineOption *lines[] = {&m_option.outerFrameRuledLineOption, &m_option.verticalRuledLineOption,
                                          &m_option.horizontalRuledLineOption, &m_option.columnHeaderRuledLineOption};
    for (int i = 0; i < 4; ++i)
        KTCMPrintControls::selectTag(m_ruledLines.at(i), lines[i]->lineType());
    m_ruledLines.at(3)->setEnabled(m_option.isPrintColumnHeader());
    KTCMPrintControls::selectTag(m_orientation, m_option.paperOrientation());
    const double mm[] = {m_option.topMarginInMM(), m_option.bottomMarginInMM(), m_option.leftMarginInMM(),
                         m_option.rightMarginInMM()};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(m_margins.at(i));
        m_margins.at(i)->setValue(mm[i]);
    }
}

bool KTCMPrintPreviewViewController::hasError() const
{
    return m_renderer && m_renderer->error().has_value();
}

bool KTCMPrintPreviewViewController::canPrint() const
{
    return !hasError() && !m_renderer->isPreviewUpdating();
}

void KTCMPrintPreviewViewController::previewDidUpdate()
{
    const std::optional<vp::Error> &error = m_renderer->error();
    if (error) {
        m_errorTitle->setText(error->localizedDescription());
        m_errorRecoverySuggestion->setText(
            error->userInfo().value(QString::fromLatin1(vp::LocalizedRecoverySuggestionKey)).toString());
        m_previewStack->setCurrentWidget(m_errorView);
    } else {
        m_previewStack->setCurrentWidget(m_pdfView);
    }
    const QByteArray pdf = m_renderer->currentPdf();
    // The document reads from the buffer for as long as it shows it.
    m_pdf->close();
    delete m_pdfBuffer;
    m_pdfBuffer = nullptr;
    if (!pdf.isEmpty() && !error) {
        m_pdfBuffer = new QBuffer(this);
        m_pdfBuffer->setData(pdf);
        m_pdfBuffer->open(QIODevice::ReadOnly);
        m_pdf->load(m_pdfBuffer);
    }
    const bool hasDocument = m_pdf->status() == QPdfDocument::Status::Ready && m_pdf->pageCount() > 0;
    m_pdfView->setDocument(hasDocument ? m_pdf : nullptr);
    const int current = m_renderer->currentPage(), last = m_renderer->lastPage();
    if (!hasDocument) {
        m_pageNumberField->setText(QStringLiteral("-/-"));
        m_forwardControl->QWidget::setEnabled(false);
        m_backwardControl->QWidget::setEnabled(false);
        m_zoomControl->QWidget::setEnabled(false);
    } else {
        m_pageNumberField->setText(QStringLiteral("%1/%2").arg(current).arg(last));
        const bool single = current == 0 || last <= 1;
        m_forwardControl->QWidget::setEnabled(!single && current < last);
        m_backwardControl->QWidget::setEnabled(!single && current > 1);
        m_zoomControl->QWidget::setEnabled(true);
    }
    m_printButton->setEnabled(canPrint());
    m_savePdfButton->setEnabled(canPrint());
}

void KTCMPrintPreviewViewController::saveSettings()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    m_option.save(defaults);
    defaults.synchronize();
    // The panel's edits are kept once it is closed.
    if (!m_settingPanel->isVisible())
        m_setting.save(defaults);
}

void KTCMPrintPreviewViewController::printButtonClicked()
{
    KTCMWindowUsageReport::send(QStringLiteral("J2-0003"));
    // A value still being typed is committed first; its render prints when it ends.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    if (m_renderer->isPreviewUpdating() || m_renderer->hasPendingRequest()) {
        m_printAfterRender = true;
        return;
    }
    printDocumentToPrinter();
}

bool KTCMPrintPreviewViewController::printDocumentToPrinter()
{
    if (hasError())
        return false;
    const KTCMPrintPreviewRenderer::Snapshot s = snapshot();
    vp::Error error;
    auto document = KTCMListPrintSetup::prepareDocument(m_book, s.option, s.setting, s.group, s.printInfo, &error);
    if (!document)
        return false;
    closePrintSettingPanel();
    QPrinter printer(QPrinter::HighResolution);
    s.printInfo.applyTo(printer);
    const bool accepted = printDialogRunner() ? printDialogRunner()(printer) : [&] {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowModality(Qt::WindowModal);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!accepted)
        return false;
    const bool ok = KTCMListPrintSetup::printOnPrinter(document, printer, &error);
    if (!ok && !printDialogRunner())
        QMessageBox::warning(this, QStringLiteral("VarnoPellik"), error.localizedDescription());
    saveSettings();
    if (ok)
        accept();
    return ok;
}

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
        if (m_book)
            panel.selectFile(m_book->displayName() + QStringLiteral(".pdf"));
        if (panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty())
            path = panel.selectedFiles().first();
    }
    if (path.isEmpty())
        return;
    const KTCMPrintPreviewRenderer::Snapshot s = snapshot();
    vp::Error error;
    auto document = KTCMListPrintSetup::prepareDocument(m_book, s.option, s.setting, s.group, s.printInfo, &error);
    const bool ok = document && KTCMListPrintSetup::printToPdf(document, path, &error);
    if (!ok && !savePathChooser())
        QMessageBox::warning(this, QStringLiteral("VarnoPellik"), error.localizedDescription());
    saveSettings();
}

void KTCMPrintPreviewViewController::cancelButtonClicked()
{
    m_renderer->setTerminating(true);
    closePrintSettingPanel();
    saveSettings();
    reject();
}
