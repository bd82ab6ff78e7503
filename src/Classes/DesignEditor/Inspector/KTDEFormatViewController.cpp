// The format bar of the design window.
#include "Classes/DesignEditor/Inspector/KTDEFormatViewController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberBox.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Model/KTCoreContact/Accessors/ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCheckBox>
#include <QDial>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace {


// addObservedDesignView registers updateViews for each name in this table, so a notification added
// here is followed without further code.
const char *const kViewNotifications[] = {
    "KTDEDesignViewSelectionDidChange",
    "KTDEDesignViewGraphicsDidMove",
    "KTDEDesignViewGraphicsDidResize",
    "KTDEDesignViewPenToolModeDidStartNotification",
    "KTDEDesignViewPenToolModeDidEndNotification",
    "KTDEDesignViewGraphicsDidModifiedInPenToolModeNotification",
};

} // namespace

KTDEFormatViewController::KTDEFormatViewController(QWidget *parent) : QObject(parent)
{
    m_view = new QWidget(parent);
    m_view->setObjectName(QStringLiteral("formatView"));
    auto *row = new QHBoxLayout(m_view);
    row->setContentsMargins(6, 2, 6, 2);
    // The five number fields share one path: editingFinished carries the field's Value into
    // changeValue, and the event filter installed here gives Escape its meaning.
    auto addField = [&](const QString &title, const char *name, Value value) {
        row->addWidget(new QLabel(title, m_view));
        auto *f = new QLineEdit(m_view);
        f->setObjectName(QString::fromLatin1(name));
        KTDEInspectorNumberBox::handUndoKeysToWindow(f);
        f->setFixedWidth(64);
        // editingFinished also comes when a field merely loses focus, so changeValue must cope
        // with text nobody altered.
        connect(f, &QLineEdit::editingFinished, this, [this, value] { changeValue(value); });
        f->installEventFilter(this);
        row->addWidget(f);
        return f;
    };
    m_widthField = addField(QStringLiteral("幅"), "itemWidthField", Value::Width);
    m_heightField = addField(QStringLiteral("高さ"), "itemHeightField", Value::Height);
    m_posXField = addField(QStringLiteral("X"), "itemPosXField", Value::PosX);
    m_posYField = addField(QStringLiteral("Y"), "itemPosYField", Value::PosY);
    row->addWidget(new QLabel(QStringLiteral("mm"), m_view));
    m_angleField = addField(QStringLiteral("角度"), "itemAngleField", Value::Angle);
    m_angleSlider = new QDial(m_view);
    m_angleSlider->setObjectName(QStringLiteral("itemAngleSlider"));
    // The dial wraps and 360 degrees is the same place as 0, so 359 is the last position;
    // prv_updateView reduces its values modulo 360 to fit.
    m_angleSlider->setRange(0, 359);
    m_angleSlider->setWrapping(true);
    m_angleSlider->setFixedSize(28, 28);
    row->addWidget(m_angleSlider);
    // A press opens an undo group that stays open until the release. The many setAngle calls of
    // one drag land inside it and are undone together, so the two handlers must stay paired.
    connect(m_angleSlider, &QDial::sliderPressed, this, [this] {
        syncItems();
        if (vp::UndoManager *um = document() ? document()->undoManager() : nullptr)
            um->beginUndoGrouping();
        m_items.startRotating();
    });
    // setValue from code emits valueChanged as well. The flag tells a refresh of the dial from a
    // turn by the user; without it, showing an angle would rotate the items.
    connect(m_angleSlider, &QDial::valueChanged, this, [this](int v) {
        if (!m_settingControls)
            changeAngleSlider(v);
    });
    connect(m_angleSlider, &QDial::sliderReleased, this, [this] {
        syncItems();
        // Rotating ends while the group is still open, so whatever it registers belongs to the
        // same step, and the step is named before the group closes. The value notification is
        // posted here once, because changeAngleSlider posts none while the items are rotating.
        m_items.stopRotating();
        if (vp::UndoManager *um = document() ? document()->undoManager() : nullptr) {
            um->setActionName(vp::localizedString(QStringLiteral("Rotate"), QStringLiteral("UndoStrings")));
            um->endUndoGrouping();
        }
        vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ValueDidChangeNotification), this);
        prv_updateView();
    });
    m_individualSender = new QCheckBox(QStringLiteral("個別の差出人"), m_view);
    m_individualSender->setObjectName(QStringLiteral("itemIndividualSender"));
    // clicked, not toggled: only the user's click changes contacts.
    connect(m_individualSender, &QCheckBox::clicked, this, [this] { changeIndividualSender(); });
    row->addWidget(m_individualSender);
    row->addStretch(1);
}

KTDEFormatViewController::~KTDEFormatViewController() = default;

// Locks the weak pointers kept from the last selection and leaves out items that are gone. The
// result owns nothing: the raw pointers are good only while someone else holds the items, so it is
// fetched anew rather than stored.
QList<KTDEObject *> KTDEFormatViewController::items() const
{
    QList<KTDEObject *> live;
    for (const auto &w : m_kept)
        if (auto item = w.lock())
            live.append(item.get());
    return live;
}

// Handlers call this before they read or write through m_items, since an item may have been
// deleted after the last notification.
void KTDEFormatViewController::syncItems()
{
    // Items the design lost drop out rather than dangle.
    m_items.setItems(items());
}

void KTDEFormatViewController::initViews()
{
    prv_setControllDisabled();
    m_individualSender->setCheckState(Qt::Unchecked);
    m_individualSender->setEnabled(false);
}

void KTDEFormatViewController::prv_setControllDisabled()
{
    // The flag covers two side effects: setValue(0) would reach changeAngleSlider and turn the
    // items, and disabling a focused field can make it emit editingFinished, which would reach
    // changeValue.
    m_settingControls = true;
    for (QLineEdit *f : {m_widthField, m_heightField, m_posXField, m_posYField, m_angleField}) {
        f->clear();
        f->setEnabled(false);
    }
    m_angleSlider->setValue(0);
    m_angleSlider->setEnabled(false);
    m_settingControls = false;
}

// Replaces any canvas followed before, as clearing the observers ends their registrations. The
// strip is not refreshed here; it changes with the next notification or call of updateViews. The
// view is held as a plain pointer, so it must be removed before it is destroyed.
void KTDEFormatViewController::addObservedDesignView(const void *sender, KTDEDesignViewInterface *view)
{
    m_designViewSender = sender;
    m_designView = view;
    m_viewObservers.clear();
    for (const char *name : kViewNotifications)
        m_viewObservers.emplace_back(QString::fromLatin1(name), sender,
                                     [this](const vp::Notification &) { updateViews(); });
}

void KTDEFormatViewController::removeObservedDesignView(const void *sender)
{
    // A removal that arrives late from a canvas already replaced is ignored, so it cannot detach
    // the current one.
    if (sender != m_designViewSender)
        return;
    m_viewObservers.clear();
    m_designView = nullptr;
    m_designViewSender = nullptr;
}

bool KTDEFormatViewController::eventFilter(QObject *watched, QEvent *event)
{
    auto *f = qobject_cast<QLineEdit *>(watched);
    // Only a modified field takes Escape. prv_updateView sets the text again, which clears the
    // modified mark, so a second Escape passes on to its usual handling.
    if (f && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        f->isModified()) {
        prv_updateView();
        f->selectAll();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void KTDEFormatViewController::prv_commitPendingEdit()
{
    // Items that left the design take nothing more.
    syncItems();
    // One item missing from the document cancels the commit for all of them, so a pending value is
    // not written to part of the old selection.
    for (KTDEObject *item : m_items.items())
        if (!document() || document()->indexOfGraphic(item) < 0)
            return;
    for (Value v : {Value::Width, Value::Height, Value::PosX, Value::PosY, Value::Angle}) {
        QLineEdit *f = field(v);
        if (f->isEnabled() && f->isModified()) {
            // The mark is cleared first, so that if the change posts a canvas notification and
            // updateViews runs again inside it, the same text is not committed twice.
            f->setModified(false);
            changeValue(v);
        }
    }
}

void KTDEFormatViewController::updateViews()
{
    // Must run before m_kept and m_items are replaced: they still name the items the text was
    // typed for. Later, the value would go to the newly selected items.
    prv_commitPendingEdit();
    const QList<KTDEObject *> selection = m_designView ? m_designView->selectedGraphics() : QList<KTDEObject *>();
    m_itemObservers.clear();
    m_kept.clear();
    for (KTDEObject *item : selection)
        m_kept.push_back(item->weak_from_this());
    m_items.setItems(selection);
    bool editable = !selection.isEmpty();
    // While the pen tool is still adding points to a selected path, the whole strip is disabled,
    // even if other items are selected with it.
    if (editable && m_designView && m_designView->isPenToolMode())
        for (KTDEObject *item : selection) {
            const auto *path = dynamic_cast<const KTDEBezierPath *>(item);
            if (item->state().isEditing() && path && path->isExtendingPath())
                editable = false;
        }
    if (!editable) {
        prv_setControllDisabled();
        return;
    }
    for (KTDEObject *item : selection)
        m_itemObservers.emplace_back(QStringLiteral("KTDEObjectDidChange"), item,
                                     [this, item](const vp::Notification &) { objectDicChanged(item); });
    prv_updateView();
}

void KTDEFormatViewController::objectDicChanged(const KTDEObject *item)
{
    // Changes made by the strip itself are skipped while the flag is set, so writing to ten items
    // does not cause ten refreshes. The pointer is only compared with the live items.
    if (!m_settingControls && items().contains(const_cast<KTDEObject *>(item)))
        prv_updateView();
}

void KTDEFormatViewController::prv_updateView()
{
    syncItems();
    m_settingControls = true;
    // A missing value means the items differ: the field goes empty but may stay enabled, so a
    // number typed there makes them all agree.
    auto show = [](QLineEdit *field, std::optional<double> v, bool enabled) {
        field->setText(v ? KTDEInspectorNumber::format(*v) : QString());
        field->setEnabled(enabled);
    };
    show(m_widthField, m_items.widthInMM(), m_items.widthEditable());
    show(m_heightField, m_items.heightInMM(), m_items.heightEditable());
    show(m_posXField, m_items.posXInMM(), m_items.isMovable());
    show(m_posYField, m_items.posYInMM(), m_items.isMovable());
    const std::optional<double> angle = m_items.angle();
    const bool rotatable = m_items.isRotatable();
    m_angleField->setText(angle ? KTDEInspectorNumber::format(KTDEFormatViewObjects::shownAngle(*angle)) : QString());
    // Unlike the other fields, the angle field is disabled when the angles differ. The dial
    // follows the front item instead and stays usable then.
    m_angleField->setEnabled(angle && rotatable);
    const std::optional<double> front = m_items.angleOfFrontObject();
    if (front && rotatable) {
        // Rounding can reach 360: 359.6 becomes 360, and the modulo makes it 0. Without it the
        // dial would hold the value at its maximum, 359.
        m_angleSlider->setValue(int(std::lround(KTDEFormatViewObjects::sliderValueForAngle(*front))) % 360);
        m_angleSlider->setEnabled(true);
    } else {
        m_angleSlider->setValue(0);
        m_angleSlider->setEnabled(false);
    }
    m_settingControls = false;
    updateIndividualSender();
}

QLineEdit *KTDEFormatViewController::field(Value value) const
{
    switch (value) {
    case Value::Width: return m_widthField;
    case Value::Height: return m_heightField;
    case Value::PosX: return m_posXField;
    case Value::PosY: return m_posYField;
    case Value::Angle: return m_angleField;
    }
    return nullptr;
}

// Checks the typed text, writes it to all items as one undo step, refreshes the strip and only
// then posts the notification, so listeners find the fields already up to date.
void KTDEFormatViewController::changeValue(Value value)
{
    if (m_settingControls)
        return;
    syncItems();
    if (m_items.items().isEmpty())
        return;
    QLineEdit *f = field(value);
    const std::optional<double> common = value == Value::Width    ? m_items.widthInMM()
                                         : value == Value::Height ? m_items.heightInMM()
                                         : value == Value::PosX   ? m_items.posXInMM()
                                         : value == Value::PosY   ? m_items.posYInMM()
                                                                  : m_items.angle();
    const KTDEInspectorNumber::Range range = value == Value::Width || value == Value::Height ? KTDEInspectorNumber::kSizeRange
                                             : value == Value::Angle                          ? KTDEInspectorNumber::kAngleRange
                                                                                              : KTDEInspectorNumber::kPositionRange;
    const std::optional<double> typed = KTDEInspectorNumber::typedNumber(f->text(), range);
    if (!typed) {
        // Empty, or not a number the items can take: they keep what they have.
        prv_updateView();
        return;
    }
    // Leaving a field showing the common value, say 100, adds no undo step; the refresh only
    // restores the usual number format. Items that differ have no common value, so any accepted
    // number is written.
    if (common && *common == *typed) {
        prv_updateView();
        return;
    }
    const double v = *typed;
    vp::UndoManager *um = document() ? document()->undoManager() : nullptr;
    m_settingControls = true; // one refresh after all the items changed
    switch (value) {
    case Value::Width: KTDEInspectorUndo::changeAsOneStep(um, QStringLiteral("Set Size"), [&] { m_items.setWidthInMM(v); }); break;
    case Value::Height: KTDEInspectorUndo::changeAsOneStep(um, QStringLiteral("Set Size"), [&] { m_items.setHeightInMM(v); }); break;
    case Value::PosX: KTDEInspectorUndo::changeAsOneStep(um, QStringLiteral("Move"), [&] { m_items.setPosXInMM(v); }); break;
    case Value::PosY: KTDEInspectorUndo::changeAsOneStep(um, QStringLiteral("Move"), [&] { m_items.setPosYInMM(v); }); break;
    case Value::Angle: KTDEInspectorUndo::changeAsOneStep(um, QStringLiteral("Rotate"), [&] { m_items.setAngle(v); }); break;
    }
    m_settingControls = false;
    prv_updateView();
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ValueDidChangeNotification), this);
}

void KTDEFormatViewController::changeAngleSlider(int value)
{
    syncItems();
    if (m_items.items().isEmpty())
        return;
    const double angle = KTDEFormatViewObjects::sliderValueForAngle(value);
    // Keeps the items' change notifications from refreshing the dial while the user is turning it.
    m_settingControls = true;
    // Only the shown text is rounded to one decimal, so 33.37 reads 33.4; the items receive the
    // unrounded angle.
    m_angleField->setText(KTDEInspectorNumber::format(std::round(angle * 10) / 10));
    if (m_angleSlider->isSliderDown()) {
        m_items.setAngle(angle); // inside the drag's undo group
    } else {
        // The dial also moves without a drag, by wheel or keyboard. No group is open then, so each
        // such change becomes its own step.
        vp::UndoManager *um = document() ? document()->undoManager() : nullptr;
        KTDEInspectorUndo::changeAsOneStep(um, QStringLiteral("Rotate"), [&] { m_items.setAngle(angle); });
    }
    m_settingControls = false;
    if (!m_items.isRotating())
        vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(ValueDidChangeNotification), this);
}

void KTDEFormatViewController::update()
{
    updateIndividualSender();
}

void KTDEFormatViewController::updateIndividualSender()
{
    const std::optional<QList<ContactXMLItem *>> contacts = m_contactProvider ? m_contactProvider() : std::nullopt;
    syncItems();
    // The box needs both selected contacts and a sender item among the selected items; an unset
    // provider counts as no bound book.
    if (!contacts || contacts->isEmpty() || !m_items.hasSenderItem()) {
        m_individualSender->setTristate(false);
        m_individualSender->setCheckState(Qt::Unchecked);
        m_individualSender->setEnabled(false);
        return;
    }
    int own = 0;
    for (ContactXMLItem *c : *contacts)
        own += c->hasIndivisualSender() ? 1 : 0;
    m_individualSender->setEnabled(true);
    // With five contacts, two having their own sender show the partial state, none shows off and
    // five shows on. Tristate is switched off outside the mixed case so that a click cannot step
    // into the partial state.
    if (own > 0 && own < contacts->size()) {
        m_individualSender->setTristate(true);
        m_individualSender->setCheckState(Qt::PartiallyChecked);
    } else {
        m_individualSender->setTristate(false);
        m_individualSender->setCheckState(own > 0 ? Qt::Checked : Qt::Unchecked);
    }
}

void KTDEFormatViewController::changeIndividualSender()
{
    const std::optional<QList<ContactXMLItem *>> contacts = m_contactProvider ? m_contactProvider() : std::nullopt;
    if (!contacts || contacts->isEmpty())
        return;
    // Counted from the contacts, not read from the box, because Qt has already changed the box's
    // state when clicked arrives.
    int own = 0;
    for (ContactXMLItem *c : *contacts)
        own += c->hasIndivisualSender() ? 1 : 0;
    const qint64 defaultSender = vp::UserDefaults::standard().integerForKey(QStringLiteral("KTDefaultSender"));
    // By the state before the click: all on turns every one off; mixed gives
    // the rest the default sender; none gives every one the default sender.
    if (own == contacts->size()) {
        for (ContactXMLItem *c : *contacts)
            if (c->hasIndivisualSender())
                c->setAsBlankSender();
    } else {
        for (ContactXMLItem *c : *contacts)
            if (own == 0 || !c->hasIndivisualSender())
                c->setValueForKey(defaultSender, QStringLiteral("senderNumber"));
    }
    // Sets the box from the contacts again, replacing the state Qt gave it on the click.
    updateIndividualSender();
}
