// The QR code inspector: payload fields by kind and the output settings.
#include "Classes/DesignEditor/Inspector/KTDEQRCodeInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorTabs.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"
#include "Classes/DesignEditor/Layout/KTDEQRCode.h"
#include "Classes/DesignEditor/Layout/QREncode.h"
#include "Classes/Util/KTCMStringFormatter.h"
#include "KTCommon/KTTabSegmentedControl.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Stepper.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Edits the first selected QR code and mirrors it in two tabs, the payload and the output
// settings. A control's signal leads to a handler, which passes its setter calls to write; write
// runs them in one undo group and then calls updateView to read the item back into the controls.
// Two flags break the loop: the updating flag stops updateView while setters run, and
// m_settingControls stops write while updateView fills the controls. One table of payload fields
// drives the building, limiting, showing and writing of the line edits.
constexpr KTDEInspectorNumber::Range kVersionRange{1, QREncode::MaxVersion};
constexpr KTDEInspectorNumber::Range kCellRange{0.35, 5};

// One row of the payload form: the object name and label of its line edit, the most characters it
// takes, and the payload value behind it. The row's index is also the index of its line edit in
// m_kindFields.
struct Value {
    const char *field;
    const char *label;
    int limit;
    KTDEQRPayload::Field value;
};

// The fields of each kind in the order their values are written.
const QList<Value> &valuesOfKind(int kind)
{
    using C = KTDEQRCodeInspectorController;
    // Built once and kept, so the returned references stay valid. The first two kinds share values
    // such as SenderName and Phone1, so text entered under one also appears under the other.
    static const QList<Value> kinds[3] = {
        {{"docomoNameField", "名前", C::kNameLimit, KTDEQRPayload::SenderName},
         {"docomoNameKanaField", "よみ", C::kNameLimit, KTDEQRPayload::SenderNamePronunciation},
         {"docomoTel1Field", "電話番号1", C::kPhoneLimit, KTDEQRPayload::Phone1},
         {"docomoTel2Field", "電話番号2", C::kPhoneLimit, KTDEQRPayload::Phone2},
         {"docomoMailField", "メール", C::kTextLimit, KTDEQRPayload::EMail1},
         {"docomoMemoField", "メモ", C::kTextLimit, KTDEQRPayload::AddressMemo}},
        {{"nameField", "名前", C::kNameLimit, KTDEQRPayload::SenderName},
         {"nameKanaField", "よみ", C::kNameLimit, KTDEQRPayload::SenderNamePronunciation},
         {"tel1Field", "電話番号1", C::kPhoneLimit, KTDEQRPayload::Phone1},
         {"tel2Field", "電話番号2", C::kPhoneLimit, KTDEQRPayload::Phone2},
         {"tel3Field", "電話番号3", C::kPhoneLimit, KTDEQRPayload::Phone3},
         {"mail1Field", "メール1", C::kTextLimit, KTDEQRPayload::EMail1},
         {"mail2Field", "メール2", C::kTextLimit, KTDEQRPayload::EMail2},
         {"mail3Field", "メール3", C::kTextLimit, KTDEQRPayload::EMail3},
         {"memoField", "メモ", C::kTextLimit, KTDEQRPayload::AddressMemo}},
        {{"bookmarkTitleField", "タイトル", C::kTextLimit, KTDEQRPayload::BookMarksubject},
         {"bookmarkUrlField", "URL", C::kTextLimit, KTDEQRPayload::Url}},
    };
    // An index outside 0 to 2 falls back to the nearest kind, so 5 gives the bookmark fields.
    return kinds[std::clamp(kind, 0, 2)];
}

// Changes the text only when it differs, so a field being typed in keeps
// its cursor.
void showText(QLineEdit *field, const QString &text)
{
    // setText does not emit textEdited, so filling a field from the item doesn't start
    // kindFieldsChanged.
    if (field->text() != text)
        field->setText(text);
}

} // namespace

KTDEQRCodeInspectorController::KTDEQRCodeInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEPlacementHostingInspector(host, parent)
{
    setObjectName(QStringLiteral("KTDEQRInspector"));
    // The controls have to exist first, since the limits are set on the fields collected in
    // m_kindFields.
    buildControls();
    initFormattersOnInputFields();
}

bool KTDEQRCodeInspectorController::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isKindOf<KTDEQRCode>(item);
}

void KTDEQRCodeInspectorController::buildControls()
{
    QVBoxLayout *content = contentLayout();
    auto *caption = new QLabel(QStringLiteral("QRコード"), this);
    caption->setObjectName(QStringLiteral("captionLabel"));
    content->addWidget(caption);
    m_tabSegments = KTDEInspectorTabs::newSegments(this, {QStringLiteral("データ"), QStringLiteral("出力設定")},
                                                   "tabSegmentedControl");
    m_tabSegments->setSelectedSegment(0);
    content->addWidget(m_tabSegments);
    connect(m_tabSegments, &KTTabSegmentedControl::action, this, [this] { selectSegment(); });
    m_tabView = new QStackedWidget(this);
    m_tabView->setObjectName(QStringLiteral("tabView"));
    // selectSegment finds a page by its label, so each label must be the same text as its segment.
    m_tabView->addWidget(KTDEInspectorTabs::labelPage(buildPayloadPage(), QStringLiteral("データ")));
    m_tabView->addWidget(KTDEInspectorTabs::labelPage(buildSettingsPage(), QStringLiteral("出力設定")));
    content->addWidget(m_tabView);
}

QWidget *KTDEQRCodeInspectorController::buildPayloadPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_qrTypeSelect = new QComboBox(page);
    m_qrTypeSelect->setObjectName(QStringLiteral("qrTypeSelect"));
    m_qrTypeSelect->addItems({QStringLiteral("連絡先（MECARD形式）"), QStringLiteral("連絡先（MEMORY形式）"),
                              QStringLiteral("ブックマーク")});
    layout->addWidget(m_qrTypeSelect);
    // activated comes only from the user's choice; setCurrentIndex in updateView doesn't emit it,
    // so a refresh cannot write the kind back.
    connect(m_qrTypeSelect, &QComboBox::activated, this, [this](int kind) { QRTypeSelected(kind); });
    m_selectedQRTypeTabView = new QStackedWidget(page);
    m_selectedQRTypeTabView->setObjectName(QStringLiteral("selectedQRTypeTabView"));
    for (int kind = 0; kind < 3; ++kind) {
        auto *kindPage = new QWidget(m_selectedQRTypeTabView);
        auto *form = new QFormLayout(kindPage);
        for (const Value &v : valuesOfKind(kind)) {
            auto *field = new QLineEdit(kindPage);
            field->setObjectName(QString::fromLatin1(v.field));
            form->addRow(QString::fromUtf8(v.label), field);
            m_kindFields[kind].append(field);
            // Every change in a field writes all fields of its kind.
            connect(field, &QLineEdit::textEdited, this, [this, kind] { kindFieldsChanged(kind); });
        }
        m_selectedQRTypeTabView->addWidget(kindPage);
    }
    m_otherMatrix = m_selectedQRTypeTabView->widget(1);
    m_otherMatrix->setObjectName(QStringLiteral("otherMatrix"));
    m_bookmarkMatrix = m_selectedQRTypeTabView->widget(2);
    m_bookmarkMatrix->setObjectName(QStringLiteral("bookmarkMatrix"));
    layout->addWidget(m_selectedQRTypeTabView);
    return page;
}

QWidget *KTDEQRCodeInspectorController::buildSettingsPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    auto *sizeChoice = new QWidget(page);
    sizeChoice->setObjectName(QStringLiteral("isAutoSizeMatrix"));
    auto *sizeRow = new QHBoxLayout(sizeChoice);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    m_autoSizeButton = new QRadioButton(QStringLiteral("自動"), sizeChoice);
    m_autoSizeButton->setObjectName(QStringLiteral("autoSizeButton"));
    m_manualSizeButton = new QRadioButton(QStringLiteral("手動"), sizeChoice);
    m_manualSizeButton->setObjectName(QStringLiteral("manualSizeButton"));
    auto *group = new QButtonGroup(sizeChoice);
    group->addButton(m_autoSizeButton);
    group->addButton(m_manualSizeButton);
    sizeRow->addWidget(m_autoSizeButton);
    sizeRow->addWidget(m_manualSizeButton);
    form->addRow(QStringLiteral("サイズ"), sizeChoice);
    // setChecked does not emit clicked, so a refresh doesn't get here. The button passes itself
    // along, which tells QRCodeSettingsChanged the chosen mode.
    for (QRadioButton *b : {m_autoSizeButton, m_manualSizeButton})
        connect(b, &QRadioButton::clicked, this, [this, b] { QRCodeSettingsChanged(b); });

    // Puts a field and its stepper side by side in a form row. The field is created here and
    // handed out through the reference; the stepper comes without a parent and gets the row as its
    // owner.
    auto numberRow = [&](QLineEdit *&field, QWidget *stepper, const char *name, const QString &label) {
        auto *row = new QWidget(page);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        field = new QLineEdit(row);
        field->setObjectName(QString::fromLatin1(name));
        KTDEInspectorNumberBox::handUndoKeysToWindow(field);
        h->addWidget(field, 1);
        stepper->setParent(row);
        h->addWidget(stepper);
        form->addRow(label, row);
    };
    m_versionStepper = new QSpinBox;
    m_versionStepper->setObjectName(QStringLiteral("versionStepper"));
    m_versionStepper->setRange(int(kVersionRange.minimum), int(kVersionRange.maximum));
    vp::makeArrowsStepper(*m_versionStepper);
    numberRow(m_versionField, m_versionStepper, "versionField", QStringLiteral("バージョン"));
    m_sizeOfCellStepper = new QDoubleSpinBox;
    m_sizeOfCellStepper->setObjectName(QStringLiteral("sizeOfCellStepper"));
    m_sizeOfCellStepper->setRange(kCellRange.minimum, kCellRange.maximum);
    m_sizeOfCellStepper->setSingleStep(0.05);
    m_sizeOfCellStepper->setDecimals(2);
    vp::makeArrowsStepper(*m_sizeOfCellStepper);
    numberRow(m_sizeOfCellField, m_sizeOfCellStepper, "sizeOfCellField", QStringLiteral("セルの大きさ (mm)"));
    connect(m_versionField, &QLineEdit::editingFinished, this, [this] { QRVersionChanged(m_versionField); });
    // valueChanged also fires when updateOutputSettings calls setValue, unlike clicked or
    // activated; enteredNumber filters those calls out through m_settingControls.
    connect(m_versionStepper, &QSpinBox::valueChanged, this, [this] { QRVersionChanged(m_versionStepper); });
    connect(m_sizeOfCellField, &QLineEdit::editingFinished, this, [this] { QRSizeOfCellChanged(m_sizeOfCellField); });
    connect(m_sizeOfCellStepper, &QDoubleSpinBox::valueChanged, this,
            [this] { QRSizeOfCellChanged(m_sizeOfCellStepper); });

    m_errCorrectionRate = new QComboBox(page);
    m_errCorrectionRate->setObjectName(QStringLiteral("errCorrectionRate"));
    m_errCorrectionRate->addItems({QStringLiteral("M (15%)"), QStringLiteral("Q (25%)"), QStringLiteral("H (30%)")});
    form->addRow(QStringLiteral("誤り訂正"), m_errCorrectionRate);
    connect(m_errCorrectionRate, &QComboBox::activated, this, [this] { QRCodeSettingsChanged(m_errCorrectionRate); });

    m_resetButton = new QPushButton(QStringLiteral("初期設定に戻す"), page);
    m_resetButton->setObjectName(QStringLiteral("resetSettingButton"));
    form->addRow(m_resetButton);
    connect(m_resetButton, &QPushButton::clicked, this, [this] { resetSettingButtonClicked(); });
    return page;
}

void KTDEQRCodeInspectorController::initFormattersOnInputFields()
{
    // Looks each field up by its object name in the tables of all kinds. The names are unique
    // across the kinds, so a field gets exactly one limit, for example 20 for tel3Field.
    for (const auto &fields : m_kindFields)
        for (QLineEdit *field : fields)
            for (int kind = 0; kind < 3; ++kind)
                for (const Value &v : valuesOfKind(kind))
                    if (field->objectName() == QLatin1String(v.field)) {
                        // Typing stops at the limit; a longer text pasted or
                        // set is cut to it when editing ends.
                        field->setMaxLength(v.limit);
                        KTCMStringFormatter::setMaxLengthOnControl(v.limit, field);
                    }
}

QList<QLineEdit *> KTDEQRCodeInspectorController::fieldsOfKind(int kind) const
{
    // Unlike in valuesOfKind, an index out of range isn't moved to a valid kind but gives an empty
    // list.
    return kind >= 0 && kind < 3 ? m_kindFields[kind] : QList<QLineEdit *>();
}

KTDEQRCode *KTDEQRCodeInspectorController::firstCode() const
{
    const Items list = items();
    // Null for an empty selection and for a first item of another class; write and updateView
    // check for it.
    return list.isEmpty() ? nullptr : dynamic_cast<KTDEQRCode *>(list.first());
}

// Common path of the edits to the item. change runs before write returns, so callers may capture
// their locals by reference.
void KTDEQRCodeInspectorController::write(const std::function<void(KTDEQRCode *)> &change)
{
    KTDEQRCode *code = firstCode();
    if (!code || m_settingControls)
        return;
    vp::UndoManager *um = undoManager();
    if (um)
        um->beginUndoGrouping();
    // Held while the setters run, so a refresh they cause returns at once instead of putting old
    // text into fields that change has not read yet.
    setIsUpdatingItemsAttributes(true);
    change(code);
    setIsUpdatingItemsAttributes(false);
    if (um)
        um->endUndoGrouping();
    // Has to follow the clearing of the flag, or updateView would return without showing what the
    // setters stored.
    updateView();
}

void KTDEQRCodeInspectorController::updateView()
{
    if (isUpdatingItemsAttributes())
        return;
    KTDEQRCode *code = firstCode();
    // Without a code just the placement pane is updated; during a rotation nothing is.
    if (!code || code->state().isRotating()) {
        if (!code)
            updatePlacement();
        return;
    }
    // Covers the whole fill and is cleared before the placement update; left set, it would make
    // write drop later edits.
    m_settingControls = true;
    const int kind = int(std::clamp<qint64>(code->viewIndex(), 0, 2));
    m_qrTypeSelect->setCurrentIndex(kind);
    m_selectedQRTypeTabView->setCurrentIndex(kind);
    // Fills the fields of all three kinds, hidden pages too, so a change of kind shows current
    // text and kindFieldsChanged compares against current text.
    for (int k = 0; k < 3; ++k) {
        const QList<Value> &values = valuesOfKind(k);
        for (int i = 0; i < values.size(); ++i)
            showText(m_kindFields[k][i], code->payload().field(values[i].value));
    }
    updateOutputSettings(code);
    m_settingControls = false;
    updatePlacement();
}

// Expects the caller to have set m_settingControls, since the steppers announce the values set
// here.
void KTDEQRCodeInspectorController::updateOutputSettings(KTDEQRCode *code)
{
    (code->isAutoSized() ? m_autoSizeButton : m_manualSizeButton)->setChecked(true);
    showText(m_versionField, QString::number(code->version()));
    m_versionStepper->setValue(int(code->version()));
    showText(m_sizeOfCellField, KTDEInspectorNumber::format(code->sizeOfCell()));
    // The stepper rounds to two decimals and keeps to 0.35 to 5. An item size of 1.234 becomes
    // 1.23 here, and the flag keeps that rounded value from being written back.
    m_sizeOfCellStepper->setValue(code->sizeOfCell());
    enableManualControls(!code->isAutoSized());
    m_errCorrectionRate->setCurrentIndex(int(code->errorCorrectionRateIndex()));
}

void KTDEQRCodeInspectorController::enableManualControls(bool manual)
{
    for (QWidget *w : {static_cast<QWidget *>(m_versionField), static_cast<QWidget *>(m_versionStepper),
                       static_cast<QWidget *>(m_sizeOfCellField), static_cast<QWidget *>(m_sizeOfCellStepper)})
        w->setEnabled(manual);
}

void KTDEQRCodeInspectorController::QRTypeSelected(int kind)
{
    kind = std::clamp(kind, 0, 2);
    write([kind](KTDEQRCode *code) { code->setViewIndex(kind); });
    // updateView has normally switched the page already; this covers the cases where it didn't,
    // with no item or with a rotating one.
    m_selectedQRTypeTabView->setCurrentIndex(kind);
    QWidget *next = kind == 1 ? m_kindFields[1].first() : kind == 2 ? m_kindFields[2].first() : m_kindFields[0].first();
    // Tab then leads from the pop-up to the first field of the visible page, such as
    // bookmarkTitleField for kind 2.
    QWidget::setTabOrder(m_qrTypeSelect, next);
}

void KTDEQRCodeInspectorController::kindFieldsChanged(int kind)
{
    // Compares all fields of the kind, not just the edited one. After typing in tel1Field, nine
    // values are checked and normally Phone1 alone is set.
    const QList<Value> &values = valuesOfKind(kind);
    write([&](KTDEQRCode *code) {
        for (int i = 0; i < values.size(); ++i) {
            // Text the item already holds is left alone, so the step is
            // named after the value that changed.
            const QString text = m_kindFields[kind][i]->text().left(values[i].limit);
            if (text != code->payload().field(values[i].value))
                code->setField(values[i].value, text);
        }
    });
}

void KTDEQRCodeInspectorController::QRCodeSettingsChanged(QObject *sender)
{
    const bool automatic = sender == m_autoSizeButton;
    // Sent with both kinds of change, so a click on a size button also stores the displayed level.
    // It is -1 when the pop-up has no current entry, and the item's level is then left as it is.
    const int level = m_errCorrectionRate->currentIndex();
    write([&](KTDEQRCode *code) {
        // The level pop-up leaves the size mode as the buttons show it.
        code->setIsAutoSized(sender == m_errCorrectionRate ? m_autoSizeButton->isChecked() : automatic);
        if (level >= 0)
            code->setErrorCorrectionRateIndex(level);
    });
    // Follows the buttons even when write returned early and nothing was refreshed.
    enableManualControls(!m_autoSizeButton->isChecked());
}

std::optional<double> KTDEQRCodeInspectorController::enteredNumber(QObject *sender, QAbstractSpinBox *stepper,
                                                                   double stepped, QLineEdit *field,
                                                                   KTDEInspectorNumber::Range range, bool whole)
{
    if (m_settingControls)
        return std::nullopt;
    // The stepper's value needs no parsing, since setRange already bounds it; typed text is
    // checked against range.
    const std::optional<double> v = sender == stepper ? std::optional<double>(stepped)
                                                      : KTDEInspectorNumber::parse(field->text(), range);
    // A version must be a whole number: 2.5 differs from its floor 2 and is refused, while 2
    // passes. Cell sizes skip this test.
    if (!v || (whole && *v != std::floor(*v))) {
        // An emptied field is not treated as a mistake: the old value returns without a beep.
        if (!KTDEInspectorNumber::isBlank(field->text()))
            QApplication::beep();
        updateView(); // the old value comes back
        return std::nullopt;
    }
    return v;
}

void KTDEQRCodeInspectorController::QRVersionChanged(QObject *sender)
{
    // The whole-number test has been passed, so the cast to qint64 drops no fraction.
    if (const auto v = enteredNumber(sender, m_versionStepper, m_versionStepper->value(), m_versionField, kVersionRange, true))
        write([v](KTDEQRCode *code) { code->setVersion(qint64(*v)); });
}

void KTDEQRCodeInspectorController::QRSizeOfCellChanged(QObject *sender)
{
    if (const auto mm = enteredNumber(sender, m_sizeOfCellStepper, m_sizeOfCellStepper->value(), m_sizeOfCellField,
                                      kCellRange, false))
        write([mm](KTDEQRCode *code) { code->setSizeOfCell(*mm); });
}

void KTDEQRCodeInspectorController::resetSettingButtonClicked()
{
    // Goes through write like the other edits, so the reset shares their undo grouping and the
    // controls are refreshed afterwards.
    write([](KTDEQRCode *code) { code->resetSetting(); });
}

void KTDEQRCodeInspectorController::selectSegment()
{
    KTDEInspectorTabs::selectPageWithLabel(m_tabView, KTDEInspectorTabs::selectedLabel(m_tabSegments));
}
