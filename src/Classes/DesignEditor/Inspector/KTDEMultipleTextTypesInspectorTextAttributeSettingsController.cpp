// Text attributes over several kinds of text items.
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorTextAttributeSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDETextDirectionButtons.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Layout/KTDEAutoAddress.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Layout/KTDESender.h"
#include "Classes/DesignEditor/Layout/KTDESubitem.h"
#include "Platform/UI/Stepper.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

using KTDEItemKinds::isExactly;
using Self = KTDEMultipleTextTypesInspectorTextAttributeSettingsController;

namespace {

template <typename T>
T *exactly(const KTDEObject *item, const char *className)
{
    return isExactly(item, className) ? static_cast<T *>(const_cast<KTDEObject *>(item)) : nullptr;
}

// Direction of the kinds that have one; -1 for the rest.
qint64 directionOf(const KTDEObject *item)
{
    if (auto *a = exactly<KTDEAutoAddress>(item, "KTDEAutoAddress"))
        return a->isVertical();
    if (auto *n = exactly<KTDEAutoName>(item, "KTDEAutoName"))
        return n->isVertical();
    if (auto *s = exactly<KTDESender>(item, "KTDESender"))
        return s->isVertical();
    if (auto *t = exactly<KTDETextArea>(item, "KTDETextArea"))
        return t->isVertical();
    if (auto *f = exactly<KTDESubitem>(item, "KTDESubitem"))
        return f->isVertical();
    if (auto *d = exactly<KTDEDate>(item, "KTDEDate"))
        return d->isVertical();
    return -1;
}

} // namespace

Self::KTDEMultipleTextTypesInspectorTextAttributeSettingsController(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("textAttributeSettingController"));
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    auto *directionRow = new QWidget(this);
    (new QHBoxLayout(directionRow))->setContentsMargins(0, 0, 0, 0);
    m_direction = KTDETextDirectionButtons::addDirectionButtons(directionRow);
    // The direction is written without comparing, as the buttons show.
    m_direction->setOnValue([this](qint64 d) { setTextDirectionForItems(d); });
    form->addRow(QStringLiteral("方向"), directionRow);
    auto *alignRow = new QWidget(this);
    (new QHBoxLayout(alignRow))->setContentsMargins(0, 0, 0, 0);
    m_alignment = KTDETextDirectionButtons::addAlignmentButtons(alignRow);
    m_alignment->setOnValue([this](qint64 a) { textAlignmentSquareButtonAction(a); });
    form->addRow(QStringLiteral("揃え"), alignRow);
    auto *kernRow = new QHBoxLayout;
    m_kernField = new QLineEdit(this);
    m_kernField->setObjectName(QStringLiteral("textKernTextField"));
    KTDEInspectorNumberBox::handUndoKeysToWindow(m_kernField);
    m_kernStepper = new QDoubleSpinBox(this);
    m_kernStepper->setObjectName(QStringLiteral("textKernStepper"));
    m_kernStepper->setRange(kMinKern, kMaxKern);
    vp::makeArrowsStepper(*m_kernStepper);
    kernRow->addWidget(m_kernField);
    kernRow->addWidget(m_kernStepper);
    form->addRow(QStringLiteral("字間"), kernRow);
    connect(m_kernField, &QLineEdit::editingFinished, this, [this] { textKernTextFieldAction(); });
    connect(m_kernStepper, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_kernStepper->signalsBlocked())
            textKernStepperAction();
    });
}

Self::~KTDEMultipleTextTypesInspectorTextAttributeSettingsController() = default;

qint64 Self::textDirectionFromItem(const KTDEObject *item)
{
    return directionOf(item);
}

qint64 Self::textAlignmentFromItem(const KTDEObject *item)
{
    qint64 a = kAlignmentNatural;
    if (auto *t = exactly<KTDETextArea>(item, "KTDETextArea"))
        a = t->attributes().textAlingnment();
    else if (auto *f = exactly<KTDESubitem>(item, "KTDESubitem"))
        a = f->textAlignment();
    else if (auto *d = exactly<KTDEDate>(item, "KTDEDate"))
        a = d->textAlignment();
    else
        return kAlignmentNatural;
    // A stored natural alignment is shown as left.
    return a == kAlignmentNatural ? kAlignmentLeft : a;
}

double Self::textKernFromItem(const KTDEObject *item)
{
    if (auto *t = exactly<KTDETextArea>(item, "KTDETextArea"))
        return t->attributes().kern();
    if (auto *f = exactly<KTDESubitem>(item, "KTDESubitem"))
        return f->textKern();
    if (auto *d = exactly<KTDEDate>(item, "KTDEDate"))
        return d->kerning();
    return kMixedKern;
}

qint64 Self::textDirection() const
{
    qint64 reference = -1;
    for (KTDEObject *item : m_items) {
        const qint64 d = textDirectionFromItem(item);
        if (d == -1)
            continue;
        if (reference == -1)
            reference = d;
        else if (d != reference)
            return -1;
    }
    return reference;
}

qint64 Self::textAlignment() const
{
    return KTDEInspectorMultipleValues::commonValue<qint64>(m_items, textAlignmentFromItem, kAlignmentNatural);
}

double Self::textKern() const
{
    return KTDEInspectorMultipleValues::commonValue<double>(m_items, textKernFromItem, kMixedKern);
}

void Self::setTextDirectionForItem(KTDEObject *item, qint64 direction)
{
    const bool v = direction == 1;
    if (auto *a = exactly<KTDEAutoAddress>(item, "KTDEAutoAddress"))
        a->setVertical(v);
    else if (auto *n = exactly<KTDEAutoName>(item, "KTDEAutoName"))
        n->setVertical(v);
    else if (auto *s = exactly<KTDESender>(item, "KTDESender"))
        s->setVertical(v);
    else if (auto *t = exactly<KTDETextArea>(item, "KTDETextArea"))
        t->setVertical(v);
    else if (auto *f = exactly<KTDESubitem>(item, "KTDESubitem"))
        f->setVertical(v);
    else if (auto *d = exactly<KTDEDate>(item, "KTDEDate"))
        d->setVertical(v);
}

void Self::setTextAlignmentForItem(KTDEObject *item, qint64 alignment)
{
    if (alignment < kAlignmentLeft || alignment > kAlignmentJustified)
        return;
    if (auto *t = exactly<KTDETextArea>(item, "KTDETextArea"))
        t->attributes().applyTextAlignmentForAllCharacters(vp::TextAlignment(alignment));
    else if (auto *f = exactly<KTDESubitem>(item, "KTDESubitem"))
        f->setTextAlignment(alignment);
    else if (auto *d = exactly<KTDEDate>(item, "KTDEDate"))
        d->setTextAlignment(int(alignment));
}

void Self::setKernForItem(KTDEObject *item, double kern)
{
    if (!std::isfinite(kern))
        return;
    kern = std::clamp(kern, kMinKern, kMaxKern);
    if (auto *t = exactly<KTDETextArea>(item, "KTDETextArea"))
        t->attributes().applyKernForAllCharacters(kern);
    else if (auto *f = exactly<KTDESubitem>(item, "KTDESubitem"))
        f->setTextKern(kern);
    else if (auto *d = exactly<KTDEDate>(item, "KTDEDate"))
        d->setKerning(kern);
}

void Self::writeEach(const QString &undoKey, const std::function<void(KTDEObject *)> &write)
{
    KTDEInspectorUndo::changeAsOneStep(m_undoManager, undoKey, [&] {
        KTDEInspectorMultipleValues::writeEachItem(
            m_items, [this](bool on) { m_isUpdatingItemsTextAttribute = on; }, write);
    });
}

void Self::setTextDirectionForItems(qint64 direction)
{
    if (direction != 0 && direction != 1)
        return;
    writeEach(QStringLiteral("Set Property"), [&](KTDEObject *o) { setTextDirectionForItem(o, direction); });
}

void Self::setTextAlignmentForItems(qint64 alignment)
{
    writeEach(QStringLiteral("Set Align"), [&](KTDEObject *o) { setTextAlignmentForItem(o, alignment); });
}

void Self::setKernForItems(double kern)
{
    writeEach(QStringLiteral("Set Kerning"), [&](KTDEObject *o) { setKernForItem(o, kern); });
}

void Self::updateControls()
{
    if (m_items.isEmpty() || m_isUpdatingItemsTextAttribute)
        return;
    const qint64 d = textDirection();
    m_direction->show(d);
    // Alignment means nothing while the direction is mixed.
    KTDETextDirectionButtons::showAlignmentLooks(*m_alignment, d == 1);
    m_alignment->setEnabled(d != -1);
    m_alignment->show(d == -1 ? kAlignmentNatural : textAlignment());
    const double k = textKern();
    const QSignalBlocker blocker(m_kernStepper);
    if (k != kMixedKern) {
        m_kernField->setText(QString::asprintf("%f", k));
        m_kernStepper->setValue(double(float(k)));
    } else {
        m_kernField->clear();
        m_kernStepper->setValue(0);
    }
}

void Self::textAlignmentSquareButtonAction(qint64 alignment)
{
    if (alignment < kAlignmentLeft || alignment > kAlignmentJustified)
        return;
    if (alignment != textAlignment())
        setTextAlignmentForItems(alignment);
}

void Self::textKernTextFieldAction()
{
    const std::optional<double> typed =
        KTDEInspectorNumber::typedNumber(m_kernField->text(), {kMinKern, kMaxKern});
    if (!typed) {
        updateControls();
        return;
    }
    const double v = *typed == 0 ? 0.0 : *typed; // minus zero is zero
    if (v != textKern())
        setKernForItems(v);
    else
        updateControls();
}

void Self::textKernStepperAction()
{
    const double v = m_kernStepper->value();
    if (v != textKern())
        setKernForItems(v);
}
