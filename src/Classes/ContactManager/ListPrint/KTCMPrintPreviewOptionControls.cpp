// The preview's option rows: built into the detail form, bound to the options.
#include "KTCMPrintPreviewOptionControls.h"

#include "KTCMListPrintPrinter.h"
#include "KTCMPrintControls.h"
#include "KTCMPrintHeaderFooterMenus.h"
#include "KTCMPrintOption.h"

#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTFontUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace {

// One runner for all instances, made on first use and empty until set; while it is empty, the
// custom label dialog is run modally.
KTCMPrintPreviewOptionControls::CustomLabelRunner &customLabelRunner()
{
    static KTCMPrintPreviewOptionControls::CustomLabelRunner runner;
    return runner;
}

} // namespace

void KTCMPrintPreviewOptionControls::setCustomLabelRunner(CustomLabelRunner runner)
{
    customLabelRunner() = std::move(runner);
}

// The window becomes the QObject parent, so it deletes this object when it goes away itself.
KTCMPrintPreviewOptionControls::KTCMPrintPreviewOptionControls(KTCMPrintOption &option, KTCMAddressBook *book,
                                                               QWidget *window)
    : QObject(window), m_option(option), m_book(book), m_window(window)
{
}

// To be called once, before updateFromOption() and refreshHeaderFooterMenus(), which use the
// controls made here. The signals of most controls are connected last, so filling the rows does
// not write into the options.
void KTCMPrintPreviewOptionControls::addRows(QFormLayout *form, QWidget *panel)
{
    // The number beside each title is the option's own value: the handlers read it back with
    // currentData() and updateFromOption() selects by it, so titles may change freely but the
    // numbers may not.
    m_styleListPopup = KTCMPrintControls::popUpWithTags(panel, "styleListPopup",
                                 {{"セクションなし", 0}, {"よみ", 1}, {"会社名", 2}, {"都道府県", 3}, {"地方", 4},
                                  {"作成日", 5}, {"更新日", 6}});
    form->addRow(QStringLiteral("セクション:"), m_styleListPopup);
    m_printLinesPopup = KTCMPrintControls::popUpWithTags(panel, "printLinesPopup", {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}});
    form->addRow(QStringLiteral("1件の行数:"), m_printLinesPopup);
    addFontRows(form, panel);
    m_columnType = KTCMPrintControls::popUpWithTags(panel, "printColumnType", {{"列幅をページ幅に合わせる", 0}, {"すべての列を1ページに収める", 1}});
    form->addRow(QStringLiteral("列:"), m_columnType);
    m_columnHeaderType = KTCMPrintControls::popUpWithTags(panel, "printColumnHeaderType",
                                   {{"印刷しない", -1}, {"最初のページだけ", 0}, {"すべてのページ", 1}});
    form->addRow(QStringLiteral("列見出し:"), m_columnHeaderType);
    m_rowBackground = new QCheckBox(QStringLiteral("1行おきに色をつける"), panel);
    m_rowBackground->setObjectName(QStringLiteral("rowBackgroundType"));
    form->addRow(QString(), m_rowBackground);
    // The order is shared with the line arrays in connectControls() and updateFromOption(), which
    // go by index; index 3, the line below the column header, is also enabled and disabled on its
    // own.
    const char *lineNames[] = {"outerFrameRuledLine", "verticalRuledLine", "horizontalRuledLine", "columnHeaderRuledLine"};
    const char *lineTitles[] = {"外枠:", "縦罫線:", "横罫線:", "見出しの下:"};
    for (int i = 0; i < 4; ++i) {
        QComboBox *box = KTCMPrintControls::popUpWithTags(panel, lineNames[i], {{"なし", -1}, {"実線", 0}, {"点線", 1}, {"二重線", 2}});
        m_ruledLines << box;
        form->addRow(QString::fromUtf8(lineTitles[i]), box);
    }
    addPageRows(form, panel);
    connectControls();
}

void KTCMPrintPreviewOptionControls::addFontRows(QFormLayout *form, QWidget *panel)
{
    m_fontList = new FontPopUpButton(panel);
    m_fontList->setObjectName(QStringLiteral("fontList"));
    form->addRow(QStringLiteral("フォント:"), m_fontList);
    m_fontStyle = new FontStylePopUpButton(panel);
    m_fontStyle->setObjectName(QStringLiteral("fontStyle"));
    form->addRow(QStringLiteral("スタイル:"), m_fontStyle);
    m_fontSize = new QDoubleSpinBox(panel);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    // The box clamps what it is given: an option of 4 pt is shown as 4.5, while the option itself
    // keeps 4 because updateFromOption() blocks the signal.
    m_fontSize->setRange(4.5, 72);
    m_fontSize->setDecimals(1);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    form->addRow(QStringLiteral("文字サイズ:"), m_fontSize);
}

void KTCMPrintPreviewOptionControls::addPageRows(QFormLayout *form, QWidget *panel)
{
    m_orientation = KTCMPrintControls::popUpWithTags(panel, "paperOrientation", {{"縦", 0}, {"横", 1}});
    form->addRow(QStringLiteral("用紙の向き:"), m_orientation);
    auto *pageSetup = new QPushButton(QStringLiteral("用紙設定…"), panel);
    pageSetup->setObjectName(QStringLiteral("pageSetupButton"));
    form->addRow(QString(), pageSetup);
    connect(pageSetup, &QPushButton::clicked, this, [this] {
        // The chosen page setup goes to the book and not into the options here; without a result
        // the book keeps its present one.
        if (const auto info = KTCMListPrintSetup::runPageLayout(m_window, KTCMListPrintSetup::printInfoOfBook(m_book)))
            KTCMListPrintSetup::setPrintInfoOfBook(m_book, *info);
    });
    // The same order as the setters in connectControls() and the values in updateFromOption():
    // top, bottom, left, right.
    const char *marginNames[] = {"topMargin", "bottomMargin", "leftMargin", "rightMargin"};
    const char *marginTitles[] = {"上余白:", "下余白:", "左余白:", "右余白:"};
    for (int i = 0; i < 4; ++i) {
        auto *box = new QDoubleSpinBox(panel);
        box->setObjectName(QString::fromLatin1(marginNames[i]));
        box->setRange(0, 100);
        box->setDecimals(2);
        box->setSuffix(QStringLiteral(" mm"));
        // Without this, typing 15 would first apply a margin of 1 mm and lay out the pages for it;
        // now the value comes with Enter or when the focus leaves.
        box->setKeyboardTracking(false);
        m_margins << box;
        form->addRow(QString::fromUtf8(marginTitles[i]), box);
    }
    // Header before footer, each left, middle, right; the index is handed to
    // headerFooterPopUpSelected() and must match the order of
    // KTCMPrintHeaderFooterMenus::positions(). The boxes stay empty until
    // refreshHeaderFooterMenus() fills them.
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
}

// The combo boxes use activated, which comes only from the user's choice, so selecting an entry in
// code does not write back. valueChanged and toggled also come from changes made in code, which is
// why updateFromOption() blocks them.
void KTCMPrintPreviewOptionControls::connectControls()
{
    // Each control writes its option; the option's notification asks for the render.
    connect(m_styleListPopup, &QComboBox::activated, this, [this](int) {
        const qint64 tag = m_styleListPopup->currentData().toInt();
        // activated comes even when the current entry is picked again; the test spares a new
        // layout for an unchanged section type.
        if (tag != m_option.listLayout().printStyleType)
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
            // The faces must be listed before setFontNameFromPopUps() runs, because that reads the
            // face popup first and would otherwise find one of the previous family.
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
        // With all columns fitted onto one page (type 1) the size is not the user's to choose. It
        // is read from the option after the setter; updateFromOption() applies the same rule.
        m_fontSize->setEnabled(m_option.listLayout().printColumnType != 1);
    });
    connect(m_columnHeaderType, &QComboBox::activated, this, [this](int) {
        m_option.setPrintColumnHeaderTypeValue(m_columnHeaderType->currentData().toInt());
        // The line below the column header can be chosen only while a header is printed; asked
        // after the setter, so that the new type counts.
        m_ruledLines.at(3)->setEnabled(m_option.isPrintColumnHeader());
    });
    connect(m_rowBackground, &QCheckBox::toggled, this,
            [this](bool on) { m_option.setRowBackgroundTypeValue(on ? 0 : -1); });
    // The handlers keep pointers into the option's parts, so the option object must outlive these
    // connections.
    KTCMRuledLineOption *lines[] = {&m_option.outerFrameRuledLineOption, &m_option.verticalRuledLineOption,
                                    &m_option.horizontalRuledLineOption, &m_option.columnHeaderRuledLineOption};
    for (int i = 0; i < 4; ++i) {
        KTCMRuledLineOption *line = lines[i];
        QComboBox *box = m_ruledLines.at(i);
        connect(box, &QComboBox::activated, this, [line, box](int) { line->setLineTypeValue(box->currentData().toInt()); });
    }
    // The orientation turns the book's paper; the preview follows its page setup.
    connect(m_orientation, &QComboBox::activated, this, [this](int) {
        // Turns the book's current page setup rather than the option's orientation, so the paper's
        // other settings serve as the starting point.
        KTCMListPrintSetup::setPrintInfoOfBook(
            m_book, KTCMListPrintSetup::printInfoForOrientation(
                        KTCMListPrintSetup::printInfoOfBook(m_book),
                        m_orientation->currentData().toInt() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait));
    });
    using MarginSetter = void (KTCMPrintOption::*)(double);
    const MarginSetter setters[] = {&KTCMPrintOption::setTopMargin, &KTCMPrintOption::setBottomMargin,
                                    &KTCMPrintOption::setLeftMargin, &KTCMPrintOption::setRightMargin};
    for (int i = 0; i < 4; ++i) {
        const MarginSetter set = setters[i];
        connect(m_margins.at(i), &QDoubleSpinBox::valueChanged, this,
                [this, set](double mm) { (m_option.*set)(KTCMPrintPageMargins::pointsFromMM(mm)); });
    }
}

void KTCMPrintPreviewOptionControls::setFontNameFromPopUps()
{
    QString name = m_fontStyle->selectedDisplayFontName();
    // Falls back to the family's title when no face is selected; if that is empty too, the option
    // keeps its font.
    if (name.isEmpty())
        name = m_fontList->currentText();
    if (!name.isEmpty())
        m_option.setFontName(name);
}

// While disabled, the popup keeps its own selection as the memory of the number: with 3 selected,
// oneLine sets the option to 1 and a later call with false brings back 3. If updateFromOption()
// runs in between, the popup follows the option to 1 and the 3 is gone.
void KTCMPrintPreviewOptionControls::applyLinesRule(bool oneLine)
{
    if (oneLine)
        m_option.setNumOfPrintLines(1);
    else
        m_option.setNumOfPrintLines(quint64(m_printLinesPopup->currentData().toInt()));
    m_printLinesPopup->setEnabled(!oneLine);
}

// The entries are built from the options, custom labels in use included, so a label set at one
// position is offered at all six. Filling replaces the entries, hence each popup's selection is
// set again afterwards.
void KTCMPrintPreviewOptionControls::refreshHeaderFooterMenus()
{
    const auto items = KTCMPrintHeaderFooterMenus::templateList(m_option);
    const auto positions = KTCMPrintHeaderFooterMenus::positions(m_option);
    for (int i = 0; i < 6; ++i) {
        KTCMPrintHeaderFooterMenus::fill(m_headerFooterPopUps.at(i), items);
        KTCMPrintHeaderFooterMenus::select(m_headerFooterPopUps.at(i), *positions.at(i));
    }
}

// Tag 3 asks for a new label, 99 takes over a label already in the menu, and any other tag is
// stored as the position's type as it is.
void KTCMPrintPreviewOptionControls::headerFooterPopUpSelected(int index)
{
    QComboBox *popUp = m_headerFooterPopUps.at(index);
    KTCMPrintHeaderFooterOption *position = KTCMPrintHeaderFooterMenus::positions(m_option).at(index);
    const int tag = popUp->currentData().toInt();
    if (tag == 3) {
        KTCMPrintCustomLabelWindowController dialog(m_window);
        dialog.setLabels(KTCMPrintHeaderFooterMenus::labelsInUse(m_option));
        dialog.setLabel(position->customString());
        std::optional<QString> label;
        // A runner that was set answers in place of the modal dialog; it gets the dialog with its
        // labels already filled in.
        if (customLabelRunner())
            label = customLabelRunner()(dialog);
        else if (dialog.exec() == QDialog::Accepted)
            label = dialog.label();
        if (label && !label->isEmpty()) {
            // The text is set before the type, so that whatever setTypeValue() sets off already
            // finds the new label. Entering "Draft" leaves the position with type 99 and that
            // text.
            position->setCustomString(*label);
            position->setTypeValue(99);
            refreshHeaderFooterMenus();
        } else {
            // The popup already shows the entry that opened the dialog; after a cancel or an empty
            // label it goes back to what the position still holds.
            KTCMPrintHeaderFooterMenus::select(popUp, *position);
        }
        return;
    }
    // Read before the change: if this position held the only custom label, the question asked
    // afterwards would say no, and the menus would go on offering a label no longer in use.
    const bool hadCustom = m_option.hasCustomHeaderFooter();
    // The entry's title is the label itself; it must be read before the refresh below replaces the
    // entries.
    if (tag == 99)
        position->setCustomString(popUp->currentText());
    position->setTypeValue(tag);
    if (hadCustom || tag == 99)
        refreshHeaderFooterMenus();
}

// Carries the options into the controls without writing anything back. The header and footer
// popups are not covered; refreshHeaderFooterMenus() does those.
void KTCMPrintPreviewOptionControls::updateFromOption()
{
    KTCMPrintControls::selectTag(m_styleListPopup, m_option.listLayout().printStyleType);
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
    m_fontSize->setEnabled(m_option.listLayout().printColumnType != 1);
    KTCMPrintControls::selectTag(m_columnType, m_option.listLayout().printColumnType);
    KTCMPrintControls::selectTag(m_columnHeaderType, m_option.listLayout().columnHeaderType);
    {
        const QSignalBlocker block(m_rowBackground);
        // Only type 0 counts as on. Unblocked, a change of the tick would call the handler and
        // write 0 or -1 into the option.
        m_rowBackground->setChecked(m_option.listLayout().rowBackgroundType == 0);
    }
    const KTCMRuledLineOption *lines[] = {&m_option.outerFrameRuledLineOption, &m_option.verticalRuledLineOption,
                                          &m_option.horizontalRuledLineOption, &m_option.columnHeaderRuledLineOption};
    for (int i = 0; i < 4; ++i)
        KTCMPrintControls::selectTag(m_ruledLines.at(i), lines[i]->lineType());
    m_ruledLines.at(3)->setEnabled(m_option.isPrintColumnHeader());
    KTCMPrintControls::selectTag(m_orientation, m_option.pageMargins().paperOrientation());
    const double mm[] = {KTCMPrintPageMargins::inMM(m_option.topMargin()), KTCMPrintPageMargins::inMM(m_option.bottomMargin()),
                         KTCMPrintPageMargins::inMM(m_option.leftMargin()), KTCMPrintPageMargins::inMM(m_option.rightMargin())};
    for (int i = 0; i < 4; ++i) {
        // The shown value is rounded, so writing it back would shift the margin: 50 points show as
        // 17.64 mm, which is about 50.003 points, and a refresh would then change the layout.
        const QSignalBlocker block(m_margins.at(i));
        m_margins.at(i)->setValue(mm[i]);
    }
}
