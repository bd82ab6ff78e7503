#include "Classes/SettingWindow/KTCMSettingWindowController.h"

#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTFontUtil.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace {

struct FieldSpec {
    const char *key;
    const char *label;
};

const FieldSpec fieldSpecs[] = {
    {"LastName", "姓"},
    {"FirstName", "名"},
    {"LastNamePronunciation", "姓（ふりがな）"},
    {"FirstNamePronunciation", "名（ふりがな）"},
    {"CompanyName", "会社名"},
    {"OfficeName", "部署名"},
    {"JobTitle", "役職"},
    {"PostCode", "郵便番号"},
    {"Address1", "住所1"},
    {"Address2", "住所2"},
    {"Address3", "住所3"},
    {"Contact1", "電話"},
    {"Contact2", "ファクス"},
    {"Contact3", "E-mail"},
    {"Contact4", "携帯電話"},
};

const QString sendersKey = QStringLiteral("KTSenders");
const QString defaultSenderKey = QStringLiteral("KTDefaultSender");
const QString inputSettingsKey = QStringLiteral("KTInputSettings");
constexpr double defaultListFontSize = 13;

} // namespace

const QStringList &KTCMSettingWindowController::editedKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const FieldSpec &f : fieldSpecs)
            k << QString::fromLatin1(f.key);
        return k;
    }();
    return keys;
}

KTCMSettingWindowController::KTCMSettingWindowController(QObject *parent) : QObject(parent) {}

KTCMSettingWindowController::~KTCMSettingWindowController()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        delete m_window;
    }
}

QWidget *KTCMSettingWindowController::window()
{
    loadWindow();
    return m_window;
}

void KTCMSettingWindowController::loadWindow()
{
    if (m_window)
        return;
    const vp::UserDefaults &defaults = vp::UserDefaults::standard();
    m_senders = defaults.arrayForKey(sendersKey);
    m_defaultSender = int(defaults.integerForKey(defaultSenderKey));
    // Every reader counts on ten senders.
    while (m_senders.size() < 10)
        m_senders << QVariantMap{{QStringLiteral("name"), QStringLiteral("差出人%1").arg(m_senders.size() + 1)}};

    auto *w = new QWidget(nullptr, Qt::Window);
    w->setWindowTitle(QStringLiteral("設定"));
    w->setObjectName(QStringLiteral("KTCMSettingWindow"));
    auto *layout = new QVBoxLayout(w);
    m_toolbar = new QLabel(QStringLiteral("差出人"), w);
    layout->addWidget(m_toolbar);

    m_guideView = new QWidget(w);
    auto *guide = new QHBoxLayout(m_guideView);
    guide->addWidget(new QLabel(QStringLiteral("はがきや封筒に印刷する差出人（ご自分の住所と名前）を入力してください。"), m_guideView), 1);
    m_guideNext = new QPushButton(QStringLiteral("次へ"), m_guideView);
    guide->addWidget(m_guideNext);
    m_guideView->hide();
    layout->addWidget(m_guideView);

    m_tabs = new QTabWidget(w);
    m_tabs->setObjectName(QStringLiteral("SettingTabs"));
    layout->addWidget(m_tabs, 1);
    auto *senderPage = new QWidget(m_tabs);
    auto *senderLayout = new QVBoxLayout(senderPage);
    auto *top = new QHBoxLayout;
    m_senderPopUp = new QComboBox(senderPage);
    for (const QVariant &s : std::as_const(m_senders))
        m_senderPopUp->addItem(s.toMap().value(QStringLiteral("name")).toString());
    top->addWidget(m_senderPopUp, 1);
    m_default = new QCheckBox(QStringLiteral("いつも使う差出人"), senderPage);
    top->addWidget(m_default);
    senderLayout->addLayout(top);

    auto *form = new QFormLayout;
    for (const FieldSpec &f : fieldSpecs) {
        auto *edit = new QLineEdit(senderPage);
        edit->setObjectName(QString::fromLatin1(f.key));
        form->addRow(QString::fromUtf8(f.label), edit);
        m_fields << edit;
    }
    senderLayout->addLayout(form);
    m_tabs->addTab(senderPage, QStringLiteral("差出人"));
    m_tabs->addTab(makeInputPage(m_tabs), QStringLiteral("入力"));
    w->resize(520, 600);
    m_window = w;
    w->installEventFilter(this);

    m_selected = qBound(0, m_defaultSender, int(m_senders.size()) - 1);
    m_senderPopUp->setCurrentIndex(m_selected);
    showFields();
    initInputSettingView();
    if (defaults.stringForKey(QStringLiteral("KTInitialSettingTab")) == QLatin1String("inputSetting"))
        m_tabs->setCurrentIndex(1);
    connect(m_senderPopUp, &QComboBox::currentIndexChanged, this, [this](int index) { selectSender(index); });
    connect(m_default, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_defaultSender = m_selected;
    });
}

void KTCMSettingWindowController::showWindow()
{
    loadWindow();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void KTCMSettingWindowController::showSenderSettingView()
{
    loadWindow();
    m_tabs->setCurrentIndex(0);
    showWindow();
}

void KTCMSettingWindowController::showInputSettingView()
{
    loadWindow();
    m_tabs->setCurrentIndex(1);
    showWindow();
}

QString KTCMSettingWindowController::currentTab() const
{
    return m_tabs && m_tabs->currentIndex() == 1 ? QStringLiteral("inputSetting") : QStringLiteral("sender");
}

void KTCMSettingWindowController::setToolbarVisible(bool visible)
{
    loadWindow();
    m_toolbar->setVisible(visible);
    // Without its page switcher the window shows the sender page alone.
    m_tabs->tabBar()->setVisible(visible);
    if (!visible)
        m_tabs->setCurrentIndex(0);
}

QWidget *KTCMSettingWindowController::makeInputPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("リストとカードのフォント"), page);
    auto *form = new QFormLayout(box);
    m_listFont = new FontPopUpButton(box);
    m_listFont->setObjectName(QStringLiteral("ListFont"));
    form->addRow(QStringLiteral("フォント"), m_listFont);
    m_listFontStyle = new FontStylePopUpButton(box);
    m_listFontStyle->setObjectName(QStringLiteral("ListFontStyle"));
    form->addRow(QStringLiteral("スタイル"), m_listFontStyle);
    m_listFontSize = new QDoubleSpinBox(box);
    m_listFontSize->setObjectName(QStringLiteral("ListFontSize"));
    m_listFontSize->setDecimals(1);
    m_listFontSize->setRange(0, 99);
    m_listFontSize->setSingleStep(1);
    form->addRow(QStringLiteral("サイズ"), m_listFontSize);
    m_onlyJpFont = new QCheckBox(QStringLiteral("日本語フォントのみ表示する"), box);
    m_onlyJpFont->setObjectName(QStringLiteral("OnlyJpFont"));
    form->addRow(QString(), m_onlyJpFont);
    layout->addWidget(box);
    layout->addStretch(1);
    connect(m_listFont, &QComboBox::activated, this, [this] { chageFontList(); });
    return page;
}

void KTCMSettingWindowController::selectFontListTitleFromFontName(const QString &displayName)
{
    const QString fontName = KTFontUtil::fontFromLocalizedFontNameSize(displayName, 12).face().postScriptName;
    m_listFont->setSelectedFamilyNameFromFontName(fontName);
    m_listFontStyle->updatePopUpMenuFromFontName(fontName);
}

QString KTCMSettingWindowController::selectedFontName() const
{
    const QString face = m_listFontStyle->selectedDisplayFontName();
    return face.isEmpty() ? m_listFont->currentText() : face;
}

void KTCMSettingWindowController::chageFontList()
{
    const QString family = KTFontUtil::familyNameFromLocalizedFamilyName(m_listFont->currentText());
    if (family.isEmpty())
        return;
    // The recent list's notification rebuilds the family pop-up, keeping the family.
    KTFontUtil::saveUserDefaultRecentlyUsedFontListWithFontName(family);
    m_listFontStyle->setFontFamilyName(KTFontUtil::familyNameFromLocalizedFamilyName(m_listFont->currentText()));
}

void KTCMSettingWindowController::initInputSettingView()
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(inputSettingsKey);
    selectFontListTitleFromFontName(input.value(QStringLiteral("ListFontName")).toString());
    const QVariant size = input.value(QStringLiteral("ListFontSize"));
    m_listFontSize->setValue(size.isValid() ? size.toDouble() : defaultListFontSize);
    if (m_listFont->currentIndex() < 0) {
        const vp::Font system = KTFontUtil::systemFontOfSize(defaultListFontSize);
        m_listFont->selectItemWithTitle(system.face().family);
        m_listFontStyle->updatePopUpMenuFromFontName(system.face().postScriptName);
    }
    m_onlyJpFont->setChecked(KTFontUtil::checkUserDefaultsOnlyJpFont());
}

void KTCMSettingWindowController::saveInputSetting()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    QVariantMap input = defaults.dictionaryForKey(inputSettingsKey);
    const QString fontName = selectedFontName();
    if (!fontName.isEmpty())
        input.insert(QStringLiteral("ListFontName"), fontName);
    input.insert(QStringLiteral("OnlyJpFont"), m_onlyJpFont->isChecked());
    if (m_listFontSize->value() == 0)
        m_listFontSize->setValue(defaultListFontSize);
    input.insert(QStringLiteral("ListFontSize"), m_listFontSize->value());
    defaults.setObject(input, inputSettingsKey);
}

QLineEdit *KTCMSettingWindowController::field(const QString &key) const
{
    const int i = int(editedKeys().indexOf(key));
    return i >= 0 && i < m_fields.size() ? m_fields[i] : nullptr;
}

void KTCMSettingWindowController::selectSender(int index)
{
    loadWindow();
    if (index < 0 || index >= m_senders.size() || index == m_selected)
        return;
    takeFields();
    m_selected = index;
    if (m_senderPopUp->currentIndex() != index)
        m_senderPopUp->setCurrentIndex(index);
    showFields();
}

void KTCMSettingWindowController::takeFields()
{
    QVariantMap sender = m_senders.value(m_selected).toMap();
    for (int i = 0; i < m_fields.size(); ++i)
        sender.insert(editedKeys()[i], m_fields[i]->text());
    m_senders[m_selected] = sender;
}

void KTCMSettingWindowController::showFields()
{
    const QVariantMap sender = m_senders.value(m_selected).toMap();
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(sender.value(editedKeys()[i]).toString());
    const QSignalBlocker block(m_default);
    m_default->setChecked(m_defaultSender == m_selected);
}

void KTCMSettingWindowController::storeSettings()
{
    if (!m_window)
        return;
    takeFields();
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    defaults.setObject(m_senders, sendersKey);
    defaults.setInteger(m_defaultSender, defaultSenderKey);
    saveInputSetting();
    defaults.setString(currentTab(), QStringLiteral("KTInitialSettingTab"));
    defaults.synchronize();
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMSettingDidChange"), this);
}

void KTCMSettingWindowController::windowWillClose()
{
    if (m_closing)
        return;
    m_closing = true;
    storeSettings();
    if (m_closed)
        m_closed();
    m_closing = false;
}

bool KTCMSettingWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}
