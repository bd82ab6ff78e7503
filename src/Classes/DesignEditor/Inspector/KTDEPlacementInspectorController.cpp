// The placement pane: size, position and angle of the selected items and the
// canvas's arrangement commands.
#include "Classes/DesignEditor/Inspector/KTDEPlacementInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDESettingViewHost.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/UI/Stepper.h"

#include <QDial>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

// Up and down arrows only; every click is reported, even one that leaves the
// value at the end of its range (the angle stepper turns that into 359°).
class KTDEStepper : public QDoubleSpinBox {
public:
    explicit KTDEStepper(QWidget *parent) : QDoubleSpinBox(parent)
    {
        vp::makeArrowsStepper(*this);
    }
    std::function<void(double)> onStep;
    void stepBy(int steps) override
    {
        // The base class clamps the value first, so onStep gets the result of the click: a down
        // click at 0 in the range 0 to 359 reports 0 again.
        QDoubleSpinBox::stepBy(steps);
        if (onStep)
            onStep(value());
    }

protected:
    // The base class would switch off the down arrow at the minimum and the up arrow at the
    // maximum, and such a click would never reach stepBy.
    StepEnabled stepEnabled() const override { return isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone; }
};


// setControlls sends the stepper's value through the same conversion, so that field and stepper
// agree on the angle.
QString shownAngle(double a)
{
    return KTDEInspectorNumber::format(KTDEFormatViewObjects::shownAngle(a));
}

} // namespace

// The controls are built here, before any items or document arrive, because setControlls uses the
// control pointers without checking them.
KTDEPlacementInspectorController::KTDEPlacementInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEAbstractInspectorController(host, parent)
{
    setObjectName(QStringLiteral("KTDEPlacementInspector"));
    buildControls();
}

void KTDEPlacementInspectorController::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The controls sit in a widget of their own so that another inspector can take it into its
    // layout. Their handlers still point to this object, which therefore has to live as long as
    // the controls are used.
    m_inspectorView = new QWidget(this);
    m_inspectorView->setObjectName(QStringLiteral("inspectorView"));
    outer->addWidget(m_inspectorView);
    outer->addStretch(1);
    auto *grid = new QGridLayout(m_inspectorView);

    // Makes one line of label, field and stepper and stores the two controls in the members passed
    // by reference. The name is a stem: "itemWidth" gives the object names "itemWidthField" and
    // "itemWidthStepper".
    auto addRow = [&](int row, const QString &title, const char *name, QLineEdit *&field, QDoubleSpinBox *&stepper,
                      Value value, double minimum, double maximum, double step) {
        grid->addWidget(new QLabel(title, m_inspectorView), row, 0);
        field = new QLineEdit(m_inspectorView);
        field->setObjectName(QString::fromLatin1(name) + QStringLiteral("Field"));
        KTDEInspectorNumberBox::handUndoKeysToWindow(field);
        grid->addWidget(field, row, 1);
        auto *s = new KTDEStepper(m_inspectorView);
        s->setObjectName(QString::fromLatin1(name) + QStringLiteral("Stepper"));
        s->setRange(minimum, maximum);
        s->setSingleStep(step);
        s->setDecimals(2);
        // Hooked to the click and not to valueChanged, so the setValue calls in setControlls don't
        // look like user input.
        s->onStep = [this, value](double) { stepperChanged(value); };
        stepper = s;
        grid->addWidget(s, row, 2);
        // Comes on Return or when the focus leaves, not for each key, so a half-typed number isn't
        // applied to the items.
        connect(field, &QLineEdit::editingFinished, this, [this, value] { fieldEdited(value); });
    };
    addRow(0, QStringLiteral("幅 (mm)"), "itemWidth", m_widthField, m_widthStepper, Value::Width, 0.4, 2000, 1);
    addRow(1, QStringLiteral("高さ (mm)"), "itemHeight", m_heightField, m_heightStepper, Value::Height, 0.4, 2000, 1);
    addRow(2, QStringLiteral("X (mm)"), "itemPosX", m_posXField, m_posXStepper, Value::PosX, -2000, 2000, 1);
    addRow(3, QStringLiteral("Y (mm)"), "itemPosY", m_posYField, m_posYStepper, Value::PosY, -2000, 2000, 1);
    addRow(4, QStringLiteral("角度 (°)"), "itemAngle", m_angleField, m_angleStepper, Value::Angle, 0, 359, 1);
    // Replaces the handler that addRow installed. stepperChanged has no case for the angle and
    // would read the Y stepper instead. The cast holds because addRow creates each stepper as a
    // KTDEStepper.
    static_cast<KTDEStepper *>(m_angleStepper)->onStep = [this](double s) { changeAngleStepper(s); };

    m_angleSlider = new QDial(m_inspectorView);
    m_angleSlider->setObjectName(QStringLiteral("itemAngleSlider"));
    // 360 is left out because it is the same direction as 0; with wrapping, the dial passes from
    // 359 straight to 0.
    m_angleSlider->setRange(0, 359);
    m_angleSlider->setWrapping(true);
    m_angleSlider->setFixedSize(48, 48);
    grid->addWidget(m_angleSlider, 0, 3, 3, 1);
    // Opens the undo group that the release handler closes, so a drag with many value changes
    // becomes one step. The two handlers must stay paired, both for the group and for
    // startRotating and stopRotating.
    connect(m_angleSlider, &QDial::sliderPressed, this, [this] {
        if (vp::UndoManager *um = undoManager())
            um->beginUndoGrouping();
        m_obj.setItems(items());
        m_obj.startRotating();
    });
    // setControlls also moves the dial, and that emits valueChanged too; without the flag, merely
    // showing a selection would rotate it.
    connect(m_angleSlider, &QDial::valueChanged, this, [this](int v) {
        if (!m_settingControls)
            changeAngleSlider(v);
    });
    connect(m_angleSlider, &QDial::sliderReleased, this, [this] {
        m_obj.setItems(items());
        m_obj.stopRotating();
        if (vp::UndoManager *um = undoManager()) {
            // The name is set while the group is still open, so that it belongs to this drag.
            um->setActionName(vp::localizedString(QStringLiteral("Rotate"), QStringLiteral("UndoStrings")));
            um->endUndoGrouping();
        }
        // During the drag only the angle field is refreshed, so the other controls catch up here.
        setControlls();
    });

    // Rows 0 to 4 hold the values. Both lambdas below capture this counter by reference, so each
    // ++row moves the buttons that follow down a line.
    int row = 5;
    // The command text reaches the host exactly as written here, so its spelling has to match the
    // name the host handles. Each button spans two of the four columns, starting at 0 or 2.
    auto addButton = [&](const QString &title, const char *name, const QString &command, int column) {
        auto *b = new QPushButton(title, m_inspectorView);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, command] { forward(command); });
        grid->addWidget(b, row, column, 1, column == 0 ? 2 : 2);
        return b;
    };
    m_flipVerticalButton = addButton(QStringLiteral("上下反転"), "itemFlipVerticalButton", QStringLiteral("ClickFlipVertical:"), 0);
    m_flipHorizontalButton =
        addButton(QStringLiteral("左右反転"), "itemFlipHorizontalButton", QStringLiteral("ClickFlipHrizonal:"), 2);
    ++row;
    m_lockButton = addButton(QStringLiteral("ロック"), "itemLockButton", QStringLiteral("lockItem:"), 0);
    m_unlockButton = addButton(QStringLiteral("ロック解除"), "itemUnlockButton", QStringLiteral("unLockItem:"), 2);
    ++row;

    auto addPopUp = [&](const QString &title, const char *name, const QString &command,
                        const QList<QPair<QString, int>> &entries, int column) {
        auto *b = new QToolButton(m_inspectorView);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(title);
        b->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(b);
        for (const auto &[entryTitle, tag] : entries) {
            QAction *a = menu->addAction(entryTitle);
            a->setData(tag);
            // The tag is copied with an initializer because a structured binding can't be captured
            // by name before C++20.
            connect(a, &QAction::triggered, this, [this, command, tag = tag] { forward(command, tag); });
        }
        b->setMenu(menu);
        grid->addWidget(b, row, column, 1, 2);
        return b;
    };
    // The tag and not the place in the menu tells the host which alignment is meant: the fifth
    // entry, 左揃え, sends 7. Entries can be reordered as long as they keep their tags.
    m_alignButton = addPopUp(QStringLiteral("整列"), "itemAlignButton", QStringLiteral("alignItemTo:"),
                             {{QStringLiteral("上揃え"), 0},
                              {QStringLiteral("上下中央揃え"), 1},
                              {QStringLiteral("下揃え"), 2},
                              {QStringLiteral("上下に均等配置"), 3},
                              {QStringLiteral("左揃え"), 7},
                              {QStringLiteral("左右中央揃え"), 8},
                              {QStringLiteral("右揃え"), 9},
                              {QStringLiteral("左右に均等配置"), 10}},
                             0);
    // These tags are numbered differently from those of alignItemTo:. Here 1 is the bottom and 2
    // the vertical centre, while there 1 is the vertical centre and 2 the bottom, so the two lists
    // can't share a table.
    m_alignPageButton = addPopUp(QStringLiteral("ページに整列"), "itemAlignPageButton", QStringLiteral("moveItemTo:"),
                                 {{QStringLiteral("上"), 0},
                                  {QStringLiteral("下"), 1},
                                  {QStringLiteral("上下中央"), 2},
                                  {QStringLiteral("左"), 7},
                                  {QStringLiteral("右"), 8},
                                  {QStringLiteral("左右中央"), 9}},
                                 2);
    ++row;
    // The four ordering buttons aren't kept in members, so setControlls doesn't enable or disable
    // them; with nothing selected, forward drops their clicks.
    addButton(QStringLiteral("最前面へ"), "itemBringFullFrontButton", QStringLiteral("bringToFullFront:"), 0);
    addButton(QStringLiteral("最背面へ"), "itemBringFullBackButton", QStringLiteral("sendToFullBack:"), 2);
    ++row;
    addButton(QStringLiteral("前面へ"), "itemBringFrontButton", QStringLiteral("bringToFront:"), 0);
    addButton(QStringLiteral("背面へ"), "itemBringBackButton", QStringLiteral("sendToBack:"), 2);
    ++row;
    m_groupButton = addButton(QStringLiteral("グループ化"), "itemGroupButton", QStringLiteral("createGroupItem:"), 0);
    m_removeGroupButton =
        addButton(QStringLiteral("グループ解除"), "itemRemoveGroupButton", QStringLiteral("removeGroupItem:"), 2);
}

// No list and an empty list are the same to m_obj, while the base class receives the difference.
// The base class has to take the list before setControlls, which reads it back through items().
void KTDEPlacementInspectorController::setItems(const std::optional<Items> &list)
{
    m_obj.setItems(list.value_or(Items()));
    KTDEAbstractInspectorController::setItems(list);
    setControlls();
}

void KTDEPlacementInspectorController::setDocument(KTDEDocument *document)
{
    KTDEAbstractInspectorController::setDocument(document);
    m_obj.setDocument(document);
}

void KTDEPlacementInspectorController::updateView()
{
    // Not skipped while the items rotate: the angle follows a rotation.
    setControlls();
}

std::optional<double> KTDEPlacementInspectorController::commonValue(Value value) const
{
    switch (value) {
    case Value::Width: return m_obj.widthInMM();
    case Value::Height: return m_obj.heightInMM();
    case Value::PosX: return m_obj.posXInMM();
    case Value::PosY: return m_obj.posYInMM();
    case Value::Angle: return m_obj.angle();
    }
    return std::nullopt;
}

// Rebuilds the state of the controls from the current items and the host's answers. It runs after
// each applied edit, after a refused entry and when the selection changes, so it must be harmless
// to call repeatedly.
void KTDEPlacementInspectorController::setControlls()
{
    m_obj.setItems(items());
    // Held until the end of the method: moving the dial emits valueChanged, and disabling a field
    // that has the focus can finish its editing. Either would otherwise write a value back to the
    // items.
    m_settingControls = true;
    // Without a common value the field is left blank and the stepper takes mixedStepper, from
    // which the next click counts.
    auto show = [](QLineEdit *field, QDoubleSpinBox *stepper, std::optional<double> v, double mixedStepper,
                   bool enabled, bool angle) {
        field->setText(v ? (angle ? shownAngle(*v) : KTDEInspectorNumber::format(*v)) : QString());
        stepper->setValue(v ? (angle ? KTDEFormatViewObjects::shownAngle(*v) : *v) : mixedStepper);
        field->setEnabled(enabled);
        stepper->setEnabled(enabled);
    };
    // With mixed widths the stepper rests at its minimum of 0.4, so a click up hands 1.4 to m_obj
    // for the whole selection.
    show(m_widthField, m_widthStepper, m_obj.widthInMM(), m_widthStepper->minimum(), m_obj.widthEditable(), false);
    show(m_heightField, m_heightStepper, m_obj.heightInMM(), m_heightStepper->minimum(), m_obj.heightEditable(), false);
    show(m_posXField, m_posXStepper, m_obj.posXInMM(), 0, m_obj.isMovable(), false);
    show(m_posYField, m_posYStepper, m_obj.posYInMM(), 0, m_obj.isMovable(), false);
    const bool rotatable = m_obj.isRotatable();
    show(m_angleField, m_angleStepper, m_obj.angle(), 0, rotatable, true);
    const std::optional<double> front = m_obj.angleOfFrontObject();
    // The dial follows the front object even when the angles differ and the field is blank.
    // Rounding can reach 360, for example from 359.7, and the remainder turns that into 0;
    // setValue would clamp it to 359.
    m_angleSlider->setValue(front ? int(std::lround(KTDEFormatViewObjects::sliderValueForAngle(float(*front)))) % 360 : 0);
    m_angleSlider->setEnabled(rotatable);
    // Comes after the show calls and so decides last for the steppers: they follow the locks,
    // while the fields keep the state that show gave them.
    updateEnabledSteppers(!m_obj.hasLockedItem());

    const bool hasItems = !m_obj.items().isEmpty();
    // The host is asked only when there are items; with no host or no selection the button is off.
    auto valid = [&](const char *command) {
        return hasItems && host() && host()->validateDesignCommand(QString::fromLatin1(command), 0);
    };
    // One answer serves both flip buttons.
    const bool flippable = valid("ClickFlipVertical:");
    m_flipVerticalButton->setEnabled(flippable);
    m_flipHorizontalButton->setEnabled(flippable);
    // Has to be tested first: isAllSameLockState() is true for an empty list, and the next branch
    // would then call first() on it.
    if (!hasItems) {
        m_lockButton->setEnabled(false);
        m_unlockButton->setEnabled(false);
    } else if (isAllSameLockState()) {
        KTDEObject *first = m_obj.items().first();
        m_lockButton->setEnabled(first->state().lockable() && !first->state().isLocked());
        m_unlockButton->setEnabled(first->state().isLocked());
    } else {
        // With locked and unlocked items mixed, both directions have something to change.
        m_lockButton->setEnabled(true);
        m_unlockButton->setEnabled(true);
    }
    m_alignButton->setEnabled(valid("alignItemTo:"));
    m_alignPageButton->setEnabled(valid("moveItemTo:"));
    m_groupButton->setEnabled(valid("createGroupItem:"));
    m_removeGroupButton->setEnabled(valid("removeGroupItem:"));
    m_settingControls = false;
}

// Compares each item with the first one. An empty selection gives true because the loop doesn't
// run.
bool KTDEPlacementInspectorController::isAllSameLockState() const
{
    const Items list = items();
    for (KTDEObject *item : list)
        if (item->state().isLocked() != list.first()->state().isLocked())
            return false;
    return true;
}

void KTDEPlacementInspectorController::updateEnabledSteppers(bool on)
{
    for (QDoubleSpinBox *s : {m_widthStepper, m_heightStepper, m_posXStepper, m_posYStepper, m_angleStepper})
        s->setEnabled(on);
}

// Turns the typed text into a number in the range for its kind of value and hands it to applyValue
// without a stepper, so it doesn't count as part of a run of clicks.
void KTDEPlacementInspectorController::fieldEdited(Value value)
{
    if (m_settingControls)
        return;
    // The last branch stands for the angle, so a new Value would need its own case here and in the
    // range below.
    QLineEdit *field = value == Value::Width    ? m_widthField
                       : value == Value::Height ? m_heightField
                       : value == Value::PosX   ? m_posXField
                       : value == Value::PosY   ? m_posYField
                                                : m_angleField;
    const KTDEInspectorNumber::Range range = value == Value::Width || value == Value::Height ? KTDEInspectorNumber::kSizeRange
                                             : value == Value::Angle                          ? KTDEInspectorNumber::kAngleRange
                                                                                              : KTDEInspectorNumber::kPositionRange;
    const std::optional<double> number = KTDEInspectorNumber::typedNumber(field->text(), range);
    if (!number) {
        // Empty, or not a number the items can take: they keep what they have.
        setControlls();
        return;
    }
    applyValue(value, *number);
}

// Serves width, height, X and Y; the angle stepper has its own handler. The stepper has already
// moved, so its value is the new one, and its address identifies the run of clicks.
void KTDEPlacementInspectorController::stepperChanged(Value value)
{
    if (m_settingControls)
        return;
    QDoubleSpinBox *s = value == Value::Width    ? m_widthStepper
                        : value == Value::Height ? m_heightStepper
                        : value == Value::PosX   ? m_posXStepper
                                                 : m_posYStepper;
    applyValue(value, s->value(), s);
}

// The common way for typed values, stepper clicks and dial moves outside a drag. The items are
// fetched again because the selection may differ from the one m_obj last held, and an empty one
// ends here without an undo step.
void KTDEPlacementInspectorController::applyValue(Value value, double number, const void *stepper)
{
    m_obj.setItems(items());
    if (m_obj.items().isEmpty())
        return;
    switch (value) {
    case Value::Width: changeItemsInRun(stepper, QStringLiteral("Set Size"), [&] { m_obj.setWidthInMM(number); }); break;
    case Value::Height: changeItemsInRun(stepper, QStringLiteral("Set Size"), [&] { m_obj.setHeightInMM(number); }); break;
    case Value::PosX: changeItemsInRun(stepper, QStringLiteral("Move"), [&] { m_obj.setPosXInMM(number); }); break;
    case Value::PosY: changeItemsInRun(stepper, QStringLiteral("Move"), [&] { m_obj.setPosYInMM(number); }); break;
    case Value::Angle: changeItemsInRun(stepper, QStringLiteral("Rotate"), [&] { m_obj.setAngle(number); }); break;
    }
    // Shows what the items actually took, which may differ from the number that was asked for.
    setControlls();
}

// Gets the stepper's value after the click and finds the direction by comparing it with the items'
// angle. The base step is one degree and the rotation unit is added to it: from 10 with a unit of
// 4, up gives 11 + 4 = 15 and down gives 9 - 4 = 5.
void KTDEPlacementInspectorController::changeAngleStepper(double s)
{
    if (m_settingControls)
        return;
    m_obj.setItems(items());
    if (m_obj.items().isEmpty())
        return;
    const double a = m_obj.angle().value_or(0);
    double u = 0;
    for (KTDEObject *item : m_obj.items()) {
        item->state().setRotating(true);
        // If several items have a unit, the last nonzero one in the list counts for the whole
        // selection.
        if (item->state().rotationUnit() != 0)
            u = item->state().rotationUnit();
    }
    // Equal values mean the click left the stepper where it was. Down from 0 thus wraps round: 359
    // with no unit, or 359 - 4 = 355 with a unit of 4, which is five degrees back.
    const double angle = s == a ? 359 - u : (a < s ? s + u : s - u);
    applyValue(Value::Angle, angle, m_angleStepper);
}

// Separates a drag from a change by key or wheel, where the dial isn't held down and no undo group
// was opened; that case takes the normal way through applyValue.
void KTDEPlacementInspectorController::changeAngleSlider(int value)
{
    m_obj.setItems(items());
    if (m_obj.items().isEmpty())
        return;
    const double angle = KTDEFormatViewObjects::sliderValueForAngle(value); // the same turn maps back
    if (m_angleSlider->isSliderDown()) {
        // One undo group spans the whole drag (opened on press).
        m_obj.setAngle(angle);
        m_settingControls = true;
        // Shows one decimal during the drag: 12.34 becomes 123.4, rounds to 123 and is shown as
        // 12.3. Only the text is rounded; the items got the full angle above.
        m_angleField->setText(shownAngle(std::round(angle * 10) / 10));
        m_settingControls = false;
    } else {
        applyValue(Value::Angle, angle);
    }
}

// Plain buttons send tag 0 and menu entries their own tag. The call changes nothing in this pane
// itself; the controls change at the next setControlls.
void KTDEPlacementInspectorController::forward(const QString &command, int tag)
{
    if (host() && !items().isEmpty())
        host()->performDesignCommand(command, tag);
}
