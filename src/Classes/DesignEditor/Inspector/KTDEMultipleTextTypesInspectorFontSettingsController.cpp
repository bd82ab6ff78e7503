// Font settings over several kinds of text items.
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"

#include "Classes/DesignEditor/Inspector/KTDEFontChoice.h"
#include "Classes/DesignEditor/Inspector/KTDEFontSizeRatio.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEItemFont.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"
#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Classes/Extensions/FontPopupButton/FontPopUpButton.h"
#include "Classes/Extensions/FontPopupButton/FontStylePopUpButton.h"
#include "Classes/Util/KTColorWell.h"
#include "Classes/Util/KTControllUtil.h"
#include "Classes/Util/KTFontListProvider.h"
#include "Classes/Util/KTFontUtil.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Stepper.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>
#include <cmath>

using namespace KTDEItemFont;
using Self = KTDEMultipleTextTypesInspectorFontSettingsController;

namespace {

constexpr int kSliderMin = 0;
constexpr int kSliderMax = 100;

} // namespace

KTDEMultipleTextTypesInspectorFontSettingsController::KTDEMultipleTextTypesInspectorFontSettingsController(
    int sizeControls, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fontSettingsController"));
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_fontPopUpButton = new FontPopUpButton(this);
    m_fontPopUpButton->setObjectName(QStringLiteral("fontPopUpButton"));
    m_fontPopUpButton->setFontListProvider(std::make_shared<KTSortedFontListProvider>());
    form->addRow(QStringLiteral("フォント"), m_fontPopUpButton);
    m_fontStylePopUpButton = new FontStylePopUpButton(this);
    m_fontStylePopUpButton->setObjectName(QStringLiteral("fontStylePopUpButton"));
    form->addRow(QStringLiteral("スタイル"), m_fontStylePopUpButton);
    connect(m_fontPopUpButton, &QComboBox::activated, this, [this] { fontPopUpButtonAction(); });
    connect(m_fontStylePopUpButton, &QComboBox::activated, this, [this] { fontStylePopUpButtonAction(); });
    if (sizeControls & (SizeRatioSlider | SizePercentSlider)) {
        m_sliderIsPercent = !(sizeControls & SizeRatioSlider);
        m_fontSizeSlider = new QSlider(Qt::Horizontal, this);
        m_fontSizeSlider->setObjectName(QStringLiteral("fontSizeSlider"));
        if (m_sliderIsPercent)
            m_fontSizeSlider->setRange(kMinPercent, kMaxPercent); // narrowed to the item's range at refresh
        else
            m_fontSizeSlider->setRange(kSliderMin, kSliderMax);
        form->addRow(QStringLiteral("サイズ"), m_fontSizeSlider);
        // The size is written when the knob is let go or moved by keys.
        connect(m_fontSizeSlider, &QSlider::sliderReleased, this, [this] { fontSizeSliderAction(); });
        connect(m_fontSizeSlider, &QSlider::actionTriggered, this, [this](int action) {
            if (action != QAbstractSlider::SliderMove)
                QMetaObject::invokeMethod(this, [this] { fontSizeSliderAction(); }, Qt::QueuedConnection);
        });
    }
    if (sizeControls & SizePointFields) {
        m_fontSizeTextField = new QLineEdit(this);
        m_fontSizeTextField->setObjectName(QStringLiteral("fontSizeTextField"));
        KTDEInspectorNumberBox::handUndoKeysToWindow(m_fontSizeTextField);
        m_fontSizeStepper = new QDoubleSpinBox(this);
        m_fontSizeStepper->setObjectName(QStringLiteral("fontSizeStepper"));
        m_fontSizeStepper->setRange(kMinFontSize, kMaxFontSize);
        vp::makeArrowsStepper(*m_fontSizeStepper);
        auto *row = new QHBoxLayout;
        row->addWidget(m_fontSizeTextField);
        row->addWidget(m_fontSizeStepper);
        form->addRow(QStringLiteral("サイズ（pt）"), row);
        connect(m_fontSizeTextField, &QLineEdit::editingFinished, this, [this] { fontSizeTextFieldAction(); });
        connect(m_fontSizeStepper, &QDoubleSpinBox::valueChanged, this, [this] {
            if (!signalsBlocked())
                fontSizeStepperAction();
        });
    }
    m_fontColorWell = new KTColorWell(this);
    m_fontColorWell->setObjectName(QStringLiteral("fontColorWell"));
    form->addRow(QStringLiteral("色"), m_fontColorWell);
    connect(m_fontColorWell, &KTColorWell::colorChanged, this, [this] {
        if (!m_isUpdatingItemsFont && !m_fontColorWell->signalsBlocked())
            fontColorWellAction();
    });
    m_settingObserver = vp::ScopedObserver(QStringLiteral("KTCMSettingDidChange"), nullptr,
                                           [this](const vp::Notification &) { updateFontList(); });
}

KTDEMultipleTextTypesInspectorFontSettingsController::~KTDEMultipleTextTypesInspectorFontSettingsController() = default;

// ---- Common values.

QString Self::fontName() const
{
    if (m_items.isEmpty())
        return QString();
    const QString first = fontNameFromItem(m_items.first());
    if (first.isEmpty())
        return QString();
    for (KTDEObject *item : m_items)
        if (fontNameFromItem(item) != first)
            return QString();
    return first;
}

double Self::fontSize() const
{
    double fallback = 12;
    if (m_fontSizeSlider)
        fallback = (m_fontSizeSlider->maximum() + m_fontSizeSlider->minimum()) * 0.5;
    else if (m_fontSizeTextField && m_fontSizeStepper)
        fallback = -1;
    if (m_items.isEmpty())
        return fallback;
    const double first = fontSizeFromItem(m_items.first());
    if (first == -1)
        return fallback;
    for (KTDEObject *item : m_items)
        if (fontSizeFromItem(item) != first)
            return fallback;
    return first;
}

int Self::fontSizeRatio() const
{
    if (m_items.isEmpty())
        return KTDEFontSizeRatio::kMixedRatio;
    const int first = fontSizeRatioFromItem(m_items.first());
    if (first < 0)
        return KTDEFontSizeRatio::kMixedRatio;
    for (KTDEObject *item : m_items)
        if (!KTDEFontSizeRatio::isEqualToFontSizeRatio(first, fontSizeRatioFromItem(item)))
            return KTDEFontSizeRatio::kMixedRatio;
    return first;
}

vp::Color Self::fontColor() const
{
    if (m_items.isEmpty())
        return vp::Color::black();
    const std::optional<vp::Color> first = fontColorFromItem(m_items.first());
    if (!first)
        return vp::Color::black();
    for (KTDEObject *item : m_items)
        if (fontColorFromItem(item) != first)
            return vp::Color::black();
    return *first;
}

// ---- Writers.

void Self::writeEach(const QString &undoKey, const std::function<void(KTDEObject *)> &write)
{
    KTDEInspectorUndo::changeAsOneStep(m_undoManager, undoKey, [&] {
        KTDEInspectorMultipleValues::writeEachItem(m_items, [this](bool on) { m_isUpdatingItemsFont = on; }, write);
    });
}

void Self::setFontNameForItems(const QString &fontName)
{
    writeEach(QStringLiteral("Set Font"), [&](KTDEObject *o) { setFontNameForItem(o, fontName); });
}

void Self::setFontSizeForItems(double fontSize)
{
    writeEach(QStringLiteral("Set Font Size"), [&](KTDEObject *o) { setFontSizeForItem(o, fontSize); });
}

void Self::setFontSizeForItemsWithFontSizeRatio(int ratio)
{
    writeEach(QStringLiteral("Set Font Size"), [&](KTDEObject *o) { setFontSizeForItemWithFontSizeRatio(o, ratio); });
}

void Self::setFontColorForItems(const vp::Color &color)
{
    writeEach(QStringLiteral("Set Font Color"), [&](KTDEObject *o) { setFontColorForItem(o, color); });
}

// ---- Slider mapping.

int Self::sliderValueWithFontSizeRatio(int ratio) const
{
    if (!m_fontSizeSlider)
        return KTDEFontSizeRatio::kNoRatio;
    return KTDEFontSizeRatio::sliderValueWithFontSizeRatio(ratio, m_fontSizeSlider->minimum(),
                                                           m_fontSizeSlider->maximum());
}

int Self::fontSliderValueRatio() const
{
    if (!m_fontSizeSlider)
        return -1;
    return KTDEFontSizeRatio::fontSliderValueRatio(m_fontSizeSlider->value(), m_fontSizeSlider->minimum(),
                                                   m_fontSizeSlider->maximum());
}

// ---- Refresh.

void Self::updateControls()
{
    if (m_items.isEmpty() || m_isUpdatingItemsFont)
        return;
    updateFontPopupButton();
    updateFontSizeSlider();
    updateFontSizeControl();
    updateFontColorWell();
}

void Self::updateFontList()
{
    m_fontPopUpButton->updateFontList();
}

void Self::updateFontPopupButton()
{
    const QString name = fontName();
    if (!name.isEmpty())
        m_fontPopUpButton->setSelectedFamilyNameFromFontName(name);
    else
        m_fontPopUpButton->setCurrentIndex(-1);
    m_fontStylePopUpButton->updatePopUpMenuFromFontName(name);
}

void Self::updateFontSizeSlider()
{
    if (!m_fontSizeSlider)
        return;
    const QSignalBlocker blocker(m_fontSizeSlider);
    if (m_sliderIsPercent) {
        KTDEObject *first = m_items.first();
        int lo = kMinPercent, hi = kMaxPercent;
        fontSizeRange(first, &lo, &hi);
        m_fontSizeSlider->setRange(lo, hi);
        m_fontSizeSlider->setValue(int(std::clamp<double>(fontSizeFromItem(first), lo, hi)));
        return;
    }
    m_fontSizeSlider->setValue(sliderValueWithFontSizeRatio(fontSizeRatio()));
}

void Self::updateFontSizeControl()
{
    const double v = fontSize();
    if (m_fontSizeTextField)
        m_fontSizeTextField->setText(v == -1 ? QString() : KTDEInspectorNumber::format(v));
    if (m_fontSizeStepper) {
        const QSignalBlocker blocker(m_fontSizeStepper);
        // Sizes that differ: the stepper stands at 12.
        KTControllUtil::enableToStepperWithFloatValue(m_fontSizeStepper, v == -1 ? 12 : double(float(v)));
    }
    updateEnableFontSizeTextFieldAndStepper();
}

void Self::updateEnableFontSizeTextFieldAndStepper()
{
    // A field sized from its frame and text length takes no point size.
    const bool derived = std::any_of(m_items.begin(), m_items.end(), [](KTDEObject *o) {
        KTDESubitem *f = KTDEItemKinds::isExactly(o, "KTDESubitem") ? static_cast<KTDESubitem *>(o) : nullptr;
        return f && f->fontSizeType() == 2;
    });
    if (m_fontSizeTextField)
        m_fontSizeTextField->setEnabled(!derived);
    if (m_fontSizeStepper)
        m_fontSizeStepper->setEnabled(!derived);
}

void Self::updateFontColorWell()
{
    const QSignalBlocker blocker(m_fontColorWell);
    m_fontColorWell->setColor(fontColor().toQColor());
}

// ---- Actions.

void Self::fontPopUpButtonAction()
{
    setFontNameForItems(KTDEFontChoice::fontNameForChosenFamily(m_fontPopUpButton, m_fontStylePopUpButton));
}

void Self::fontStylePopUpButtonAction()
{
    setFontNameForItems(KTDEFontChoice::fontNameForChosenFace(m_fontPopUpButton, m_fontStylePopUpButton));
}

void Self::fontSizePercentSliderAction()
{
    // The pane of one automatic item: the percentage goes to that item and
    // its layout engine, as a step without a name of its own.
    auto *item = m_items.isEmpty() ? nullptr : autoItem(m_items.first());
    const qint64 percent = m_fontSizeSlider->value();
    if (!item || item->detailFontSize() == percent)
        return;
    KTDEInspectorUndo::changeAsOneStep(m_undoManager, QString(), [&] { item->setDetailFontSize(percent); });
    item->autoLayouter().SetSliderValue(percent);
}

void Self::fontSizeSliderAction()
{
    if (!m_fontSizeSlider)
        return;
    if (m_sliderIsPercent) {
        fontSizePercentSliderAction();
        return;
    }
    const int ratio = fontSliderValueRatio();
    if (ratio != fontSizeRatio())
        setFontSizeForItemsWithFontSizeRatio(ratio);
}

void Self::fontSizeTextFieldAction()
{
    if (!m_fontSizeTextField)
        return;
    // Empty or refused text shows the items' size again.
    const std::optional<double> typed = KTDEInspectorNumber::typedNumber(m_fontSizeTextField->text(),
                                                                         {kMinFontSize, kMaxFontSize});
    if (!typed) {
        updateControls();
        return;
    }
    const double v = double(float(*typed));
    if (v != fontSize())
        setFontSizeForItems(v);
}

void Self::fontSizeStepperAction()
{
    if (!m_fontSizeStepper)
        return;
    const double v = double(float(m_fontSizeStepper->value()));
    if (v != fontSize())
        setFontSizeForItems(v);
}

void Self::fontColorWellAction()
{
    setFontColorForItems(vp::Color::fromQColor(m_fontColorWell->color()));
}
