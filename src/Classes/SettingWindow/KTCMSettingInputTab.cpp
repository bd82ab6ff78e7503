/*
 * Builds the form of input settings and carries its values between the controls and one dictionary
 * in the user defaults. The tables helpSpecs, addresses and honorificNames drive building, loading
 * and saving alike, and object names link a table row to its control. The constructor ends by
 * filling the controls; from then on they alone hold the edited values until saveInputSetting()
 * merges them into the stored dictionary. The exception is the list of recently used fonts, which
 * chageFontList() updates as soon as a family is chosen.
 */
#include "Classes/SettingWindow/KTCMSettingInputTab.h"

#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "Classes/Util/KTFontUtil.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString inputSettingsKey = QStringLiteral("KTInputSettings");
// Used when no size is stored, when a size of 0 is saved, and for the system font that stands in
// if no family could be selected.
constexpr double defaultListFontSize = 13;

// The check boxes of the helps: control name, window root, key, title.
struct HelpSpec {
    const char *name;
    const char *root;
    const char *key;
    const char *title;
};
// Root and key together address one value: "AutoPostCode" occurs under three roots. The control
// name must be unique, because checkBox() returns the first match, and the root must be one of
// groupTitles, or no box is built and loading would use a null pointer.
const HelpSpec helpSpecs[] = {
    {"AutoInvokePostCodeDictForCardWindow", "CardWindowSettings", "AutoPostCode", "郵便番号から住所を自動で引く"},
    {"EnableImeControlForCardWindow", "CardWindowSettings", "AutoIME", "入力モードを自動で切り替える"},
    {"autoRubyOnCardButton", "CardWindowSettings", "AutoRuby", "ふりがなを自動で入力する"},
    {"AutoInvokePostCodeDictForListWindow", "ListWindowSettings", "AutoPostCode", "郵便番号から住所を自動で引く"},
    {"EnableImeControlForListWindow", "ListWindowSettings", "AutoIME", "入力モードを自動で切り替える"},
    {"autoRubyOnListButton", "ListWindowSettings", "AutoRuby", "ふりがなを自動で入力する"},
    {"AutoInvokePostCodeDictForSettingWindow", "SettingWindowSettings", "AutoPostCode", "郵便番号から住所を自動で引く"},
};
// The index is the id of the radio button, but the text itself is what gets stored. Changing a
// text here means that values stored earlier no longer select a button.
const char *const addresses[] = {"自宅", "会社", "その他"};
// Each row holds the control name, the settings key and the row label.
const char *const honorificNames[][3] = {
    {"NameHonorific", "HonorificName", "個人の敬称"},
    {"OfficeHonorific", "HonorificCompany", "会社の敬称"},
    {"JobTitleHonorific", "HonorificJobTitle", "役職の敬称"},
};

// One decimal place, halves away from zero.
double roundedSize(double value) { return std::round(value * 10.0) / 10.0; }

// The size field takes a second decimal as typed, so that rounding it is
// ours (halves away from zero), and shows one.
class ListFontSizeField : public QDoubleSpinBox {
public:
    // With one decimal the spin box would round the typed text by its own rule. With two, 12.25
    // arrives whole and roundedSize() makes it 122.5, then 123, then 12.3.
    explicit ListFontSizeField(QWidget *parent) : QDoubleSpinBox(parent) { setDecimals(2); }
    QString textFromValue(double value) const override { return locale().toString(roundedSize(value), 'f', 1); }
};

} // namespace

KTCMSettingInputTab::KTCMSettingInputTab(QWidget *parent) : QObject(parent)
{
    m_page = new QWidget(parent);
    m_page->setObjectName(QStringLiteral("inputSetting"));
    auto *layout = new QVBoxLayout(m_page);
    auto *box = new QGroupBox(QStringLiteral("リストとカードのフォント"), m_page);
    auto *form = new QFormLayout(box);
    m_listFont = new FontPopUpButton(box);
    m_listFont->setObjectName(QStringLiteral("ListFont"));
    form->addRow(QStringLiteral("フォント"), m_listFont);
    m_listFontStyle = new FontStylePopUpButton(box);
    m_listFontStyle->setObjectName(QStringLiteral("ListFontStyle"));
    form->addRow(QStringLiteral("スタイル"), m_listFontStyle);
    m_listFontSize = new ListFontSizeField(box);
    m_listFontSize->setObjectName(QStringLiteral("ListFontSize"));
    // Zero can be entered; saveInputSetting() turns it into the default size.
    m_listFontSize->setRange(0, 99);
    m_listFontSize->setSingleStep(1);
    form->addRow(QStringLiteral("サイズ"), m_listFontSize);
    m_onlyJpFont = new QCheckBox(QStringLiteral("日本語フォントのみ表示する"), box);
    m_onlyJpFont->setObjectName(QStringLiteral("OnlyJpFont"));
    form->addRow(QString(), m_onlyJpFont);
    layout->addWidget(box);

    const char *groupTitles[][2] = {{"CardWindowSettings", "カードウインドウ"},
                                    {"ListWindowSettings", "リストウインドウ"},
                                    {"SettingWindowSettings", "環境設定ウインドウ"}};
    for (const auto &[root, title] : groupTitles) {
        auto *group = new QGroupBox(QString::fromUtf8(title), m_page);
        auto *v = new QVBoxLayout(group);
        for (const HelpSpec &h : helpSpecs) {
            // Compares the characters, since equal literals need not share an address.
            if (qstrcmp(h.root, root) != 0)
                continue;
            auto *check = new QCheckBox(QString::fromUtf8(h.title), group);
            check->setObjectName(QString::fromLatin1(h.name));
            v->addWidget(check);
            m_helps << check;
        }
        layout->addWidget(group);
    }

    auto *addressBox = new QGroupBox(QStringLiteral("新しい連絡先の印刷する住所"), m_page);
    auto *addressRow = new QHBoxLayout(addressBox);
    // The group belongs to the tab object, not to the page, as it is no widget and only ties the
    // buttons together.
    m_defaultAddress = new QButtonGroup(this);
    m_defaultAddress->setObjectName(QStringLiteral("DefaultAddress"));
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(addresses[i]), addressBox);
        m_defaultAddress->addButton(radio, i);
        addressRow->addWidget(radio);
    }
    layout->addWidget(addressBox);

    auto *honorBox = new QGroupBox(QStringLiteral("敬称"), m_page);
    auto *honorForm = new QFormLayout(honorBox);
    for (const auto &h : honorificNames) {
        auto *edit = new QLineEdit(honorBox);
        edit->setObjectName(QString::fromLatin1(h[0]));
        (new KTCMStringFormatter2(6))->attachTo(edit);
        honorForm->addRow(QString::fromUtf8(h[2]), edit);
        m_honorifics << edit;
    }
    layout->addWidget(honorBox);
    layout->addStretch(1);

    // activated is not emitted for selections made in code, so loading the settings does not count
    // as using a font.
    connect(m_listFont, &QComboBox::activated, this, [this] { chageFontList(); });
    connect(m_listFontSize, &QDoubleSpinBox::editingFinished, this,
            [this] { m_listFontSize->setValue(roundedSize(m_listFontSize->value())); });
    // Comes last because it reaches every control, the check boxes and honorific fields by name
    // through the lists filled above.
    initInputSettingView();
}

QWidget *KTCMSettingInputTab::firstField() const { return m_listFontSize; }

// The box for Japanese fonts is not in m_helps and is matched separately. An unknown name gives
// null.
QCheckBox *KTCMSettingInputTab::checkBox(const QString &name) const
{
    for (QCheckBox *c : m_helps)
        if (c->objectName() == name)
            return c;
    return name == QLatin1String("OnlyJpFont") ? m_onlyJpFont : nullptr;
}

QLineEdit *KTCMSettingInputTab::honorificField(const QString &name) const
{
    for (QLineEdit *e : m_honorifics)
        if (e->objectName() == name)
            return e;
    return nullptr;
}

void KTCMSettingInputTab::selectFontListTitleFromFontName(const QString &displayName)
{
    // Only the PostScript name of the resolved font is used. Both pop-ups are set from it, so
    // family and face belong to the same font.
    const QString fontName = KTFontUtil::fontFromLocalizedFontNameSize(displayName, 12).face().postScriptName;
    m_listFont->setSelectedFamilyNameFromFontName(fontName);
    m_listFontStyle->updatePopUpMenuFromFontName(fontName);
}

QString KTCMSettingInputTab::selectedFontName() const
{
    const QString face = m_listFontStyle->selectedDisplayFontName();
    return face.isEmpty() ? m_listFont->currentText() : face;
}

void KTCMSettingInputTab::chageFontList()
{
    const QString family = KTFontUtil::familyNameFromLocalizedFamilyName(m_listFont->currentText());
    // A title that resolves to no family changes neither the recent list nor the styles.
    if (family.isEmpty())
        return;
    // The recent list's notification rebuilds the family pop-up, keeping the family.
    KTFontUtil::saveUserDefaultRecentlyUsedFontListWithFontName(family);
    // The title is read again rather than reusing family, because the call above can have rebuilt
    // the pop-up.
    m_listFontStyle->setFontFamilyName(KTFontUtil::familyNameFromLocalizedFamilyName(m_listFont->currentText()));
}

void KTCMSettingInputTab::initInputSettingView()
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(inputSettingsKey);
    selectFontListTitleFromFontName(input.value(QStringLiteral("ListFontName")).toString());
    // Validity is tested, not the number, so a missing size gives 13 while a stored 0 would be
    // shown as 0.
    const QVariant size = input.value(QStringLiteral("ListFontSize"));
    m_listFontSize->setValue(size.isValid() ? size.toDouble() : defaultListFontSize);
    // No family is selected here, for instance when the stored font is not in the pop-up. The
    // system font then sets both pop-ups, so the form does not start without a font.
    if (m_listFont->currentIndex() < 0) {
        const vp::Font system = KTFontUtil::systemFontOfSize(defaultListFontSize);
        m_listFont->selectItemWithTitle(system.face().family);
        m_listFontStyle->updatePopUpMenuFromFontName(system.face().postScriptName);
    }
    m_onlyJpFont->setChecked(KTFontUtil::checkUserDefaultsOnlyJpFont());
    for (const HelpSpec &h : helpSpecs) {
        // A missing root gives an empty map, so its values are invalid and the defaults below
        // apply: "AutoRuby" on, the others off.
        const QVariantMap root = input.value(QString::fromLatin1(h.root)).toMap();
        const QVariant value = root.value(QString::fromLatin1(h.key));
        // A missing automatic reading counts as on.
        const bool on = value.isValid() ? value.toBool() : qstrcmp(h.key, "AutoRuby") == 0;
        checkBox(QString::fromLatin1(h.name))->setChecked(on);
    }
    // A missing or unknown address matches no text and leaves the radio buttons as they are.
    const QString address = input.value(QStringLiteral("DefaultAddress")).toString();
    for (int i = 0; i < 3; ++i)
        if (address == QString::fromUtf8(addresses[i]))
            m_defaultAddress->button(i)->setChecked(true);
    for (const auto &h : honorificNames)
        honorificField(QString::fromLatin1(h[0]))->setText(input.value(QString::fromLatin1(h[1])).toString());
}

void KTCMSettingInputTab::saveInputSetting()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    // Starts from the stored dictionary, so top-level keys that this tab does not handle survive
    // the saving.
    QVariantMap input = defaults.dictionaryForKey(inputSettingsKey);
    input.insert(QStringLiteral("ListFontName"), selectedFontName());
    input.insert(QStringLiteral("OnlyJpFont"), m_onlyJpFont->isChecked());
    if (m_listFontSize->value() == 0)
        m_listFontSize->setValue(defaultListFontSize);
    // Rounds once more, as the size may still be in editing and not yet rounded by
    // editingFinished.
    input.insert(QStringLiteral("ListFontSize"), roundedSize(m_listFontSize->value()));
    QVariantMap roots;
    for (const HelpSpec &h : helpSpecs) {
        // Maps are held by value: the root's map is taken out, given one more key and put back.
        // "ListWindowSettings" thus grows over three passes, and the loop below stores it in place
        // of the former map.
        QVariantMap root = roots.value(QString::fromLatin1(h.root)).toMap();
        root.insert(QString::fromLatin1(h.key), checkBox(QString::fromLatin1(h.name))->isChecked());
        roots.insert(QString::fromLatin1(h.root), root);
    }
    for (auto it = roots.cbegin(); it != roots.cend(); ++it)
        input.insert(it.key(), it.value());
    // With no button checked the id is -1 and the stored address stays as it was.
    const int column = m_defaultAddress->checkedId();
    if (column >= 0 && column < 3)
        input.insert(QStringLiteral("DefaultAddress"), QString::fromUtf8(addresses[column]));
    for (const auto &h : honorificNames) {
        QLineEdit *edit = honorificField(QString::fromLatin1(h[0]));
        // The formatter supplies the text as it would stand after editing, even if the field still
        // has the focus. Without a formatter of this kind the cast gives null and the plain text
        // is stored.
        auto *f = dynamic_cast<KTCMFormattedStringProtocol *>(KTFormatter::formatterOf(edit));
        input.insert(QString::fromLatin1(h[1]), f ? f->formattedStringForObject(edit->text()) : edit->text());
    }
    defaults.setObject(input, inputSettingsKey);
    defaults.synchronize();
}
