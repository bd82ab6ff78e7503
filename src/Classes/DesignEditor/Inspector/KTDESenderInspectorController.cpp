// The inspector of one sender block.
#include "Classes/DesignEditor/Inspector/KTDESenderInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEAddressOptions.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDENameOptions.h"
#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"
#include "Classes/DesignEditor/Inspector/KTDESenderChoice.h"
#include "Classes/DesignEditor/Inspector/KTDESenderFontControls.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "ContactXMLItem.h"
#include "KTCMContactXMLItemList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using Self = KTDESenderInspectorController;

namespace {

// Shows one sender block on five tabs and writes each edit back to it. updateControls() reads the
// block and fills every control, then works out which ones are enabled; the callbacks set up in
// the constructor compare the new value with the block's and pass real changes to
// writeFirstItem(). Style options travel as numbers whose setting key and kind come from
// kStyleKeys, while address, name and font options go through their own helpers. The stored sender
// is the exception, since choosing it can also change the selected contacts.
struct StyleKey {
    const char *key;
    bool isFlag;
};
// Indexed by StyleOption, so a new option must be put at the same place in the enum and here. A
// flag is stored as a bool, the others as a number.
const StyleKey kStyleKeys[Self::StyleOptionCount] = {
    {"senderLayout1", false},
    {"isPrintOrganizationLayout1", true},
    {"isPrintPronunciation", true},
    {"isPostCodePlaced", true},
    {"isPostCodePlacedAboveAddress", true},
    {"postCodeType", false},
    {"isPostCodeMark", true},
    {"isSideArrange1", true},
    {"isSideArrange2", true},
    {"isSideArrange3", true},
    {"isSideArrange4", true},
    {"isContactLine12Join", true},
    {"isContactLine34Join", true},
    {"isVertical", true},
    {"contactConvertType", false},
    {"isPrintfamilyRelation", true},
    {"isfamilyRelationPrintNextLine", true},
};

qint64 styleValue(const KTDESender &s, Self::StyleOption o)
{
    // Flags become 0 or 1, so check boxes, radio groups and numeric options can all be compared
    // and shown as one integer type. A value that holds nothing reads as 0.
    const QVariant v = s.setting(QString::fromLatin1(kStyleKeys[o].key));
    return kStyleKeys[o].isFlag ? qint64(v.toBool()) : v.toLongLong();
}

void finishPage(QWidget *page)
{
    // Call it after the page's last control has been added: the stretch takes up the spare height
    // below, and anything added later would land under it. The cast relies on newPage() giving the
    // page a QVBoxLayout.
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
}

} // namespace

// Builds all tabs once; no block is read here. m_style is moved from page to page with setPage(),
// so its options are spread over three tabs but still share one callback and one numbering.
Self::KTDESenderInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEAutoItemPane(host, QStringLiteral("差出人"), parent)
{
    setObjectName(QStringLiteral("KTDESenderInspector"));
    // Sender and style.
    QWidget *stylePage = newPage();
    stylePage->layout()->addWidget(KTDESenderChoice::newSenderRow(stylePage, &m_senderPopup, &m_senderEdit));
    // activated is emitted for the user's choice only, so refilling the pop-up does not choose a
    // sender. The tag is taken from the entry's data because the position need not equal it.
    connect(m_senderPopup, &QComboBox::activated, this,
            [this](int index) { senderSelected(m_senderPopup->itemData(index).toLongLong()); });
    m_individualSender = new QCheckBox(QStringLiteral("選択した連絡先ごとの差出人"), stylePage);
    m_individualSender->setObjectName(QStringLiteral("individualSender"));
    stylePage->layout()->addWidget(m_individualSender);
    // clicked, not toggled: only the user's click changes contacts.
    connect(m_individualSender, &QCheckBox::clicked, this, [this] {
        // Written with this-> because the plain name would mean the constructor's parameter, which
        // the lambda does not capture.
        if (this->host())
            this->host()->changeIndividualSender();
        // The click has already switched the box by itself, so its state is worked out again from
        // the contacts.
        updateIndividualSender();
    });
    auto *form = new QFormLayout;
    m_layout = new QComboBox(stylePage);
    m_layout->setObjectName(QStringLiteral("styleFormatHome_"));
    // The label counts from 1 and the data from 0: "レイアウト3" carries 2. Entries are added in that
    // order, so the index passed to setStyleOption() below equals the data.
    for (int i = 1; i <= 5; ++i)
        m_layout->addItem(QStringLiteral("レイアウト%1").arg(i), i - 1);
    form->addRow(QStringLiteral("レイアウト"), m_layout);
    static_cast<QVBoxLayout *>(stylePage->layout())->addLayout(form);
    connect(m_layout, &QComboBox::activated, this, [this](int index) { setStyleOption(SenderLayout, index); });
    m_style = std::make_unique<KTDEOptionControls>(
        stylePage, [this](int option, qint64 value) { setStyleOption(StyleOption(option), value); });
    m_style->addRadioGroup(Vertical, QStringLiteral("方向"), "textDirection",
                           {{"textHorizontalRadioButton", "横書き"}, {"textVerticalRadioButton", "縦書き"}});
    m_style->addCheckBox(PrintOrganization, QStringLiteral("会社名・部署名・役職を印刷"), "stylePrintCompanyHome_");
    m_style->addCheckBox(PrintPronunciation, QStringLiteral("ふりがなを印刷"), "stylePrintPronunciation");
    // The stored flag is true for the second button, the postcode placed in the frame outside the
    // block. updateEnabling() and setStyleOption() both read 1 in that sense.
    m_style->addRadioGroup(PostCodePlaced, QStringLiteral("郵便番号"), "styleEnablePostal_",
                           {{"postCodeInBlock", "差出人に含める"}, {"postCodeOutside", "郵便番号枠に配置"}});
    m_style->addCheckBox(PostCodePlacedAboveAddress, QStringLiteral("住所の上に配置"), "stylePostalPositionAboveAddress_");
    m_style->addRadioGroup(PostCodeType, QStringLiteral("郵便番号の形"), "stylePostalFormat_",
                           {{"postCodeForm0", "1行"}, {"postCodeForm1", "縦に2段"}});
    m_style->addCheckBox(PostCodeMark, QStringLiteral("〒マークを付ける"), "stylePrintPosalMark_");
    auto *titles = new QWidget(stylePage);
    auto *titleRow = new QHBoxLayout(titles);
    titleRow->setContentsMargins(0, 0, 0, 0);
    for (int line = 0; line < 4; ++line) {
        m_contactTitles[line] = new QLabel(titles);
        m_contactTitles[line]->setObjectName(QStringLiteral("contact%1_").arg(line + 1));
        titleRow->addWidget(m_contactTitles[line]);
    }
    stylePage->layout()->addWidget(titles);
    m_style->addCheckBox(SideArrange1, QStringLiteral("連絡先1の数字を横組"), "yokogumi1_");
    m_style->addCheckBox(SideArrange2, QStringLiteral("連絡先2の数字を横組"), "yokogumi2_");
    m_style->addCheckBox(SideArrange3, QStringLiteral("連絡先3の数字を横組"), "yokogumi3_");
    m_style->addCheckBox(SideArrange4, QStringLiteral("連絡先4の数字を横組"), "yokogumi4_");
    m_style->addCheckBox(ContactLine12Join, QStringLiteral("連絡先1と2を1行に"), "print12Line1_");
    m_style->addCheckBox(ContactLine34Join, QStringLiteral("連絡先3と4を1行に"), "print34Line1_");
    finishPage(stylePage);
    addTab(QStringLiteral("差出人"), stylePage);
    // Address notation.
    QWidget *addressPage = newPage();
    m_address = newAddressOptionControls(addressPage, [this](int option, qint64 value) {
        KTDESender *s = sender();
        const auto o = KTDEAddressOptions::Option(option);
        // An unchanged value is dropped here, so choosing the current option again leaves no empty
        // step in the undo list.
        if (!s || KTDEAddressOptions::valueFromItem(o, s) == value)
            return;
        writeFirstItem(QStringLiteral("Set Property"),
                       [o, value](KTDEObject *item) { KTDEAddressOptions::setValueForItem(o, item, value); });
    });
    // From here m_style adds its controls to the address page; the contact digits are a style
    // option although they sit beside the address notation.
    m_style->setPage(addressPage);
    m_style->addRadioGroup(ContactConvertType, QStringLiteral("連絡先の数字"), "numberContact_",
                           {{"contactNotConvert", "そのまま"}, {"contactKanji1", "漢数字（十）"},
                            {"contactKanji2", "漢数字（〇）"}});
    finishPage(addressPage);
    addTab(QStringLiteral("住所"), addressPage);
    // Company and joint names.
    QWidget *companyPage = newPage();
    m_name = std::make_unique<KTDEOptionControls>(companyPage, [this](int option, qint64 value) {
        KTDESender *s = sender();
        const auto o = KTDENameOptions::Option(option);
        if (!s || KTDENameOptions::valueFromItem(o, s) == value)
            return;
        writeFirstItem(QStringLiteral("Set Property"),
                       [o, value](KTDEObject *item) { KTDENameOptions::setValueForItem(o, item, value); });
    });
    addCompanyOptionControls(*m_name);
    addThresholdRow(companyPage, "companyNormalitySize_", "companyNormalitySizeStepper_", &m_thresholdField,
                    &m_thresholdStepper, [this](const QString &text, bool fromStepper) {
                        organizationNameThresholdChanged(text, fromStepper);
                    });
    finishPage(companyPage);
    addTab(QStringLiteral("会社"), companyPage);
    QWidget *jointPage = newPage();
    m_name->setPage(jointPage);
    addJointNameOptionControls(*m_name);
    // The two family-relation boxes are style options, so m_style has to be moved to this page as
    // well; m_name was moved just above.
    m_style->setPage(jointPage);
    m_style->addCheckBox(PrintFamilyRelation, QStringLiteral("続柄を印刷"), "jointNamePrintContinuation_");
    m_style->addCheckBox(FamilyRelationPrintNextLine, QStringLiteral("続柄を次の行に"),
                         "jointNameJoinLinePrintContinuation_");
    finishPage(jointPage);
    addTab(QStringLiteral("連名"), jointPage);
    QWidget *fontPage = newPage();
    // The font controls know neither the pane nor its undo handling; they get a way to fetch the
    // block and a way to change it. The change is captured by reference, so it has to run before
    // writeFirstItem() returns. The cast relies on isValidObject() admitting sender blocks only.
    m_fonts = std::make_unique<KTDESenderFontControls>(
        fontPage, [this] { return this->sender(); },
        [this](const QString &undoKey, const std::function<void(KTDESender &)> &change) {
            writeFirstItem(undoKey, [&change](KTDEObject *item) { change(static_cast<KTDESender &>(*item)); });
        });
    finishPage(fontPage);
    addTab(QStringLiteral("フォント"), fontPage);
}

// Defined here, where the option and font control classes are complete; the header only declares
// them, and unique_ptr needs the full type to delete.
Self::~KTDESenderInspectorController() = default;

bool Self::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDESender>(item);
}

QString Self::settingKey(StyleOption option)
{
    // Gives an empty string for a number outside the enum, including StyleOptionCount itself.
    return option >= 0 && option < StyleOptionCount ? QString::fromLatin1(kStyleKeys[option].key) : QString();
}

KTDESender *Self::sender() const
{
    // Null when there is no first item or it is of another kind, so callers test it before use. It
    // hides QObject::sender(), which has nothing to do with a sender block.
    return dynamic_cast<KTDESender *>(firstItem());
}

void Self::setStyleOption(StyleOption option, qint64 value)
{
    KTDESender *s = sender();
    // The tests run in this order because styleValue() indexes the key table and needs both a
    // block and an option in range.
    if (!s || option < 0 || option >= StyleOptionCount || styleValue(*s, option) == value)
        return;
    writeFirstItem(QStringLiteral("Set Property"), [option, value](KTDEObject *item) {
        auto &block = static_cast<KTDESender &>(*item);
        const QString key = settingKey(option);
        // For a flag, 1 alone means true; any other number is stored as false.
        block.setSetting(key, kStyleKeys[option].isFlag ? QVariant(value == 1) : QVariant(value));
        // The two-row form exists in vertical writing only, and only for a
        // postcode the block prints itself.
        if ((option == Vertical && value == 0) || (option == PostCodePlaced && value == 1))
            block.setSetting(settingKey(PostCodeType), 0);
    });
}

void Self::senderSelected(qint64 tag)
{
    KTDESender *s = sender();
    // The list is kept in a local shared pointer so that the raw pointer handed to chooseSender()
    // stays valid for the whole call.
    const std::shared_ptr<KTCMContactXMLItemList> contacts = host() ? host()->selectedContactList() : nullptr;
    // A tag that names no stored sender, such as the -999 of the several-senders entry, is
    // refused, yet the pop-up already shows it; that is why the pane is refreshed on false.
    if (!KTDESenderChoice::chooseSender(tag, s, document(), contacts.get(), undoManager(), this,
                                        [this] { updateView(); }))
        updateView(); // the entry shown goes back to the item's sender
}

// Field and stepper show the same number, so whichever was edited sets the other before the block
// is written. Example: 150 typed into the field puts the stepper at 99, the block is given 150 and
// keeps 99, and the closing refresh shows 99 in both.
void Self::organizationNameThresholdChanged(const QString &text, bool fromStepper)
{
    KTDESender *s = sender();
    if (!s)
        return;
    const QString key = QStringLiteral("organizationNameThreshold");
    qint64 n = 0;
    if (fromStepper) {
        n = m_thresholdStepper->value();
        m_thresholdField->setText(QString::number(n));
    } else {
        // Text that is no number counts as 0, and the field shows it.
        n = KTDEInspectorNumber::leadingInteger(text);
        if (n == 0)
            m_thresholdField->setText(QStringLiteral("0"));
        if (n == s->setting(key).toLongLong())
            return;
        // Without the blocker the stepper's own change signal could lead back here as a stepper
        // edit and write a second time.
        const QSignalBlocker blocker(m_thresholdStepper);
        m_thresholdStepper->setValue(int(std::clamp<qint64>(n, 0, 99)));
    }
    // This test serves the stepper; typed text that equals the stored value has already returned
    // above.
    if (n == s->setting(key).toLongLong())
        return;
    // The block keeps it within 0 to 99; the refresh shows what it kept.
    writeFirstItem(QStringLiteral("Set Property"),
                   [key, n](KTDEObject *item) { static_cast<KTDESender *>(item)->setSetting(key, n); });
    // Reads the value back from the block instead of reusing n, since the block may have limited
    // it.
    updateCompanyThreshold(*s);
}

void Self::updateCompanyThreshold(const KTDESender &s)
{
    const qint64 threshold = s.setting(QStringLiteral("organizationNameThreshold")).toLongLong();
    {
        // Showing the stored value must not look like an edit of the stepper.
        const QSignalBlocker blocker(m_thresholdStepper);
        m_thresholdStepper->setValue(int(threshold));
    }
    m_thresholdField->setText(QString::number(threshold));
    // The length only matters while company types are abbreviated.
    const bool abbreviated = s.setting(QStringLiteral("isOrganizationNameConvert")).toBool();
    m_thresholdField->setEnabled(abbreviated);
    m_thresholdStepper->setEnabled(abbreviated);
}

int Self::individualSenderState(const QList<ContactXMLItem *> &contacts)
{
    const auto own = std::count_if(contacts.begin(), contacts.end(),
                                   [](const ContactXMLItem *c) { return c->hasIndivisualSender(); });
    // Must come before the comparison with the size: for an empty list both counts are 0, and the
    // answer has to be 0, not 1.
    if (own == 0)
        return 0;
    if (own == contacts.size())
        return 1;
    // Only reached when some contacts have their own sender and some don't. The numbers of all of
    // them are then compared, and one that can't be read counts as -1. Numbers 2 and 2 give one
    // entry and the state 0; 2 and 3 give two entries and the state -1.
    std::set<qint64> numbers;
    for (const ContactXMLItem *c : contacts) {
        bool ok = false;
        const qint64 n = c->senderNumber().toLongLong(&ok);
        numbers.insert(ok ? n : -1);
    }
    return numbers.size() > 1 ? -1 : 0;
}

void Self::updateIndividualSender()
{
    // Without an open contact list the box is disabled and unchecked, whatever the selection
    // holds.
    const bool bound = host() && host()->isOpenContactList();
    m_individualSender->setEnabled(bound);
    const std::shared_ptr<KTCMContactXMLItemList> contacts = host() ? host()->selectedContactList() : nullptr;
    const int state = bound && contacts ? individualSenderState(contacts->selectedItems()) : 0;
    // Setting the state in code does not emit clicked, so showing it changes no contact.
    m_individualSender->setCheckState(state == 1 ? Qt::Checked : state == -1 ? Qt::PartiallyChecked : Qt::Unchecked);
}

QStringList Self::contactTitles(const KTDESender &s)
{
    static const char *const defaults[4] = {"電話", "ファクス", "E-mail", "携帯電話"};
    // The sender's ID is used as an index into the stored list. An index outside the list gives an
    // empty record, and then all four lines get the default titles.
    const QVariantMap record =
        vp::UserDefaults::standard().arrayForKey(QStringLiteral("KTSenders")).value(int(s.senderID())).toMap();
    QStringList titles;
    for (int line = 0; line < 4; ++line) {
        const QString title = record.value(QStringLiteral("Contact%1Title").arg(line + 1)).toString();
        // Always appends, so the result has exactly four titles and updateControls() can index it
        // without a check.
        titles.append(title.isEmpty() ? QString::fromUtf8(defaults[line]) : title);
    }
    return titles;
}

void Self::updateEnabling(const KTDESender &s)
{
    // Works from the block's settings, not from the controls. A postcode outside the block
    // disables its form, position and mark. Inside, two rows need vertical writing, the place
    // above the address needs horizontal writing, and the mark needs the one-row form. So a
    // vertical block with two rows has the form choice enabled but both the position and the mark
    // disabled.
    const bool outside = styleValue(s, PostCodePlaced) == 1;
    const bool vertical = styleValue(s, Vertical) == 1;
    m_style->group(PostCodeType)->setEnabled(!outside);
    if (QAbstractButton *twoRows = m_style->group(PostCodeType)->button(1))
        twoRows->setEnabled(!outside && vertical);
    m_style->checkBox(PostCodePlacedAboveAddress)->setEnabled(!outside && !vertical);
    m_style->checkBox(PostCodeMark)->setEnabled(!outside && styleValue(s, PostCodeType) != 1);
    for (StyleOption o : {SideArrange1, SideArrange2, SideArrange3, SideArrange4})
        m_style->checkBox(o)->setEnabled(vertical);
}

void Self::updateControls(KTDEObject *item)
{
    auto *s = dynamic_cast<KTDESender *>(item);
    if (!s)
        return;
    // The pop-up shows the sender of the selected contacts where they have one to show, so the
    // list is fetched again on each refresh.
    const std::shared_ptr<KTCMContactXMLItemList> contacts = host() ? host()->selectedContactList() : nullptr;
    KTDESenderChoice::fillSenderPopup(m_senderPopup, contacts.get(), s->senderID());
    {
        const QSignalBlocker blocker(m_layout);
        // The entry is found by its data; a stored layout outside 0 to 4 finds none and leaves the
        // pop-up without a selection.
        m_layout->setCurrentIndex(m_layout->findData(styleValue(*s, SenderLayout)));
    }
    // Starts after SenderLayout, which has its own pop-up, filled just above, and no control in
    // m_style.
    for (int o = PrintOrganization; o < StyleOptionCount; ++o)
        m_style->show(o, styleValue(*s, StyleOption(o)));
    for (int o = 0; o < KTDEAddressOptions::OptionCount; ++o)
        m_address->show(o, KTDEAddressOptions::valueFromItem(KTDEAddressOptions::Option(o), s));
    for (int o = 0; o < KTDENameOptions::OptionCount; ++o)
        m_name->show(o, KTDENameOptions::valueFromItem(KTDENameOptions::Option(o), s));
    updateCompanyThreshold(*s);
    const QStringList titles = contactTitles(*s);
    for (int line = 0; line < 4; ++line)
        m_contactTitles[line]->setText(titles.at(line));
    m_fonts->show(*s);
    updateEnabling(*s);
    updateIndividualSender();
}
