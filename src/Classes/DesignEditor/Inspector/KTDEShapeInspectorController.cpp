// The shape inspector: line and fill settings of the selected shapes.
#include "Classes/DesignEditor/Inspector/KTDEShapeInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTColorWell.h"
#include "Platform/Graphics/Color.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shows and edits the line, fill and lock state of the selected shapes, counting the mask of a
// mask group as a shape. Edits by the user reach the shapes through changeShapes, or for the lock
// through changeItems, under one undo key for the whole selection. updateView runs the other way
// and fills the controls from the shapes, leaving a popup blank where they differ. While it does
// so m_settingControls is set, and the edit handlers that test it ignore what the controls report.
// shapes() is asked afresh for each operation, so no list of shapes is kept between calls.
constexpr KTDEInspectorNumber::Range kLineWidthRange{0.1, 100};

// Each row carries its tag as item data. Handlers read the tag and not the row number, so rows can
// be reordered without changing what they mean.
QComboBox *popUp(QWidget *parent, const char *name, const QList<QPair<QString, qint64>> &entries)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const auto &[title, tag] : entries)
        box->addItem(title, tag);
    return box;
}

// Without a tag, or with one that no row has, the index becomes -1 and the popup shows no choice.
// Setting the index does not emit activated, so nothing is written to the shapes.
void selectTag(QComboBox *box, std::optional<qint64> tag)
{
    box->setCurrentIndex(tag ? box->findData(*tag) : -1);
}

// A missing colour is shown as black; the shape itself is not changed.
QColor wellColor(const KTDEColorRef &c)
{
    return c ? c->toQColor() : QColor(Qt::black);
}

// True for an empty list, where first() is not evaluated; a caller that goes on to read
// list.first() has to rule out the empty list itself. Numbers are compared exactly, without a
// tolerance.
template <typename Get>
bool allSame(const QList<KTDEPathObject *> &shapes, Get get)
{
    return std::all_of(shapes.begin(), shapes.end(), [&](KTDEPathObject *s) { return get(s) == get(shapes.first()); });
}

// Two missing colours are equal, one missing and one present are not; two separate colour objects
// are compared by value.
bool sameColor(const KTDEColorRef &a, const KTDEColorRef &b)
{
    return a == b || (a && b && *a == *b);
}

} // namespace

KTDEShapeInspectorController::KTDEShapeInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEPlacementHostingInspector(host, parent)
{
    setObjectName(QStringLiteral("KTDEShapeInspector"));
    buildControls();
}

// The preset widths in millimetres, the unit of the field's label. They are suggestions only, as
// any width that kLineWidthRange admits can be typed.
const QList<double> &KTDEShapeInspectorController::lineWidths()
{
    static const QList<double> widths = {0.5, 1, 1.5, 2, 3, 4, 5};
    return widths;
}

// Wider than isShape: a mask group is accepted too unless it is in ModeImage, because shapes() can
// hand out its mask.
bool KTDEShapeInspectorController::acceptsItem(KTDEObject *item)
{
    return KTDEItemKinds::isShape(item) ||
           (KTDEItemKinds::isKindOf<KTDEMaskGroup>(item) && KTDEItemKinds::maskGroupMode(item) != KTDEMaskGroup::ModeImage);
}

void KTDEShapeInspectorController::buildControls()
{
    QVBoxLayout *content = contentLayout();
    m_shapeCaption = new QLabel(QStringLiteral("図形"), this);
    m_shapeCaption->setObjectName(QStringLiteral("shapeCaption"));
    content->addWidget(m_shapeCaption);
    m_lockCheckBox = new QCheckBox(QStringLiteral("ロック"), this);
    m_lockCheckBox->setObjectName(QStringLiteral("lockCheckBox"));
    content->addWidget(m_lockCheckBox);
    // Qt emits clicked for the user's action but not for setCheckState, so prv_updateLockState can
    // set the box without locking anything.
    connect(m_lockCheckBox, &QCheckBox::clicked, this, [this] { lockStatusChanged(); });
    auto separator = [&](const char *name) {
        auto *line = new QFrame(this);
        line->setObjectName(QString::fromLatin1(name));
        line->setFrameShape(QFrame::HLine);
        content->addWidget(line);
        return line;
    };
    m_separatorBetweenLockAndLine = separator("separatorBetweenLockAndLine");

    auto *lineForm = new QFormLayout;
    content->addLayout(lineForm);
    m_lineType = popUp(this, "lineTypePopUpButton",
                       {{QStringLiteral("なし"), KTDEPathObject::LineTypeNone}, {QStringLiteral("線"), KTDEPathObject::LineTypeLine}});
    lineForm->addRow(QStringLiteral("線"), m_lineType);
    m_lineTab = new QStackedWidget(this);
    m_lineTab->setObjectName(QStringLiteral("lineTabView"));
    // The order of the pages matters: showLineTab picks index 0 for no line and index 1 for a
    // line.
    m_lineTab->addWidget(new QWidget(m_lineTab)); // "1": no line
    auto *linePage = new QWidget(m_lineTab);       // "2": a line
    auto *linePageForm = new QFormLayout(linePage);
    m_lineStyle = popUp(linePage, "lineStylePopUpButton",
                        {{QStringLiteral("なし"), KTDEPathObject::LineStyleNone},
                         {QStringLiteral("実線"), KTDEPathObject::LineStyleSolid},
                         {QStringLiteral("点線"), KTDEPathObject::LineStyleDotted},
                         {QStringLiteral("破線"), KTDEPathObject::LineStyleDashed}});
    linePageForm->addRow(QStringLiteral("スタイル"), m_lineStyle);
    m_lineWidth = new QComboBox(linePage);
    m_lineWidth->setObjectName(QStringLiteral("lineWidthComboBox"));
    m_lineWidth->setEditable(true);
    // A typed width does not become a new row, so the list stays at the presets.
    m_lineWidth->setInsertPolicy(QComboBox::NoInsert);
    // The row texts come from the same format call that prv_updateLineControls searches with,
    // which is how it finds a preset by its text.
    for (double w : lineWidths())
        m_lineWidth->addItem(KTDEInspectorNumber::format(w), w);
    linePageForm->addRow(QStringLiteral("太さ (mm)"), m_lineWidth);
    m_lineColor = new KTColorWell(linePage);
    m_lineColor->setObjectName(QStringLiteral("lineColor"));
    linePageForm->addRow(QStringLiteral("色"), m_lineColor);
    m_lineTab->addWidget(linePage);
    content->addWidget(m_lineTab);
    m_separatorBetweenLineAndFill = separator("separatorBetweenLineAndFill");

    m_fillBox = new QWidget(this);
    m_fillBox->setObjectName(QStringLiteral("fillBox"));
    auto *fillForm = new QFormLayout(m_fillBox);
    m_fillType = popUp(m_fillBox, "fillTypePopUpButton",
                       {{QStringLiteral("なし"), KTDEPathObject::FillTypeNone},
                        {QStringLiteral("塗りつぶし"), KTDEPathObject::FillTypeFill}});
    m_fillLabel = new QLabel(QStringLiteral("塗り"), m_fillBox);
    fillForm->addRow(m_fillLabel, m_fillType);
    content->addWidget(m_fillBox);
    m_fillTab = new QStackedWidget(this);
    m_fillTab->setObjectName(QStringLiteral("fillTypeTabView"));
    // As with the line pages, showFillTab counts on the empty page being index 0 and the colour
    // page index 1.
    m_fillTab->addWidget(new QWidget(m_fillTab)); // "0": no fill
    auto *fillPage = new QWidget(m_fillTab);       // "1": a fill colour
    auto *fillPageForm = new QFormLayout(fillPage);
    m_fillColor = new KTColorWell(fillPage);
    m_fillColor->setObjectName(QStringLiteral("fillColor"));
    fillPageForm->addRow(QStringLiteral("色"), m_fillColor);
    m_fillTab->addWidget(fillPage);
    content->addWidget(m_fillTab);

    connect(m_lineType, &QComboBox::activated, this, [this](int i) {
        const qint64 tag = m_lineType->itemData(i).toLongLong();
        changeShapes(QStringLiteral("Set Line Type"), [tag](KTDEPathObject *s) { s->setLineType(tag); });
    });
    connect(m_lineStyle, &QComboBox::activated, this, [this](int i) {
        const qint64 tag = m_lineStyle->itemData(i).toLongLong();
        changeShapes(QStringLiteral("Set Line Style"), [tag](KTDEPathObject *s) { s->setLineStyle(tag); });
    });
    connect(m_fillType, &QComboBox::activated, this, [this](int i) {
        const qint64 tag = m_fillType->itemData(i).toLongLong();
        changeShapes(QStringLiteral("Set Fill Type"), [tag](KTDEPathObject *s) { s->setFillType(tag); });
    });
    // One entry can raise both this signal and editingFinished. lineWidthEntered compares with the
    // shapes' width first, so the second call with the same width changes nothing.
    connect(m_lineWidth, &QComboBox::activated, this, [this] { lineWidthEntered(); });
    connect(m_lineWidth->lineEdit(), &QLineEdit::editingFinished, this, [this] { lineWidthEntered(); });
    connect(m_lineColor, &KTColorWell::colorChanged, this, [this](const QColor &c) {
        if (m_settingControls)
            return;
        const KTDEColorRef color = KTDEMakeColor(vp::Color::fromQColor(c));
        changeShapes(QStringLiteral("Set Line Color"), [color](KTDEPathObject *s) {
            // Choosing a colour also switches the stroke on, so that the colour shows on shapes
            // that drew no stroke before.
            s->style().setStrokeColor(color);
            s->style().setDrawsStroke(true);
        });
    });
    connect(m_fillColor, &KTColorWell::colorChanged, this, [this](const QColor &c) {
        if (m_settingControls)
            return;
        const KTDEColorRef color = KTDEMakeColor(vp::Color::fromQColor(c));
        changeShapes(QStringLiteral("Set Fill Color"), [color](KTDEPathObject *s) {
            // As with the stroke, a chosen colour turns the fill on in every shape changed.
            s->style().setFillColor(color);
            s->style().setDrawsFill(true);
        });
    });
}

// Turns the selection into the paths to edit: a mask group gives its mask, a path gives itself,
// and other items or a group without a mask give nothing. The result can therefore be empty while
// items() is not. The pointers do not own the shapes, so the list is for immediate use.
QList<KTDEPathObject *> KTDEShapeInspectorController::shapes() const
{
    QList<KTDEPathObject *> out;
    for (KTDEObject *item : items()) {
        if (auto *group = dynamic_cast<KTDEMaskGroup *>(item)) {
            if (auto mask = group->maskObject())
                out.append(mask.get());
        } else if (auto *shape = dynamic_cast<KTDEPathObject *>(item)) {
            out.append(shape);
        }
    }
    return out;
}

// One mask group among the items is enough; callers use this to leave out the fill controls for
// the whole selection.
bool KTDEShapeInspectorController::hasMaskGroup() const
{
    const Items list = items();
    return std::any_of(list.begin(), list.end(), [](KTDEObject *o) { return KTDEItemKinds::isKindOf<KTDEMaskGroup>(o); });
}

// Looks only at the first item, which has to be a bezier path still being extended. A mask group
// anywhere in the selection makes the answer false, and so does an empty selection.
bool KTDEShapeInspectorController::prv_isItemCreatingPath() const
{
    if (hasMaskGroup())
        return false;
    const Items list = items();
    auto *path = list.isEmpty() ? nullptr : dynamic_cast<KTDEBezierPath *>(list.first());
    return path && path->isExtendingPath();
}

// True as soon as one shape is a KTDELine or a bezier path that is a single segment. The fill
// controls then go off for the whole selection, even if the other shapes have a fill.
bool KTDEShapeInspectorController::prv_hasItemLineSegment() const
{
    const QList<KTDEPathObject *> list = shapes();
    return std::any_of(list.begin(), list.end(), [](KTDEPathObject *s) {
        auto *path = dynamic_cast<KTDEBezierPath *>(s);
        return dynamic_cast<KTDELine *>(s) || (path && path->isLineSegment());
    });
}

void KTDEShapeInspectorController::showLineTab(qint64 lineType)
{
    // Any tag other than LineTypeLine, unknown ones included, leads to the empty page.
    m_lineTab->setCurrentIndex(lineType == KTDEPathObject::LineTypeLine ? 1 : 0);
}

void KTDEShapeInspectorController::showFillTab(qint64 fillType)
{
    m_fillTab->setCurrentIndex(fillType == KTDEPathObject::FillTypeFill ? 1 : 0);
}

void KTDEShapeInspectorController::updateView()
{
    // During a rotation the controls keep what they show, and the placement part is not refreshed
    // either.
    if (isAnyItemRotating())
        return;
    // Has to be cleared again before the method ends: an early return added between here and the
    // reset would leave changeShapes and lineWidthEntered ignoring the user from then on.
    m_settingControls = true;
    const QList<KTDEPathObject *> list = shapes();
    const bool creating = prv_isItemCreatingPath();
    // The pages are first set from the first shape, and the two update methods below may correct
    // them. With one shape that has a line and one that has none, the line page is chosen here and
    // prv_updateLineControls then goes back to the empty page.
    showLineTab(list.isEmpty() || creating ? KTDEPathObject::LineTypeNone : list.first()->lineType());
    showFillTab(hasMaskGroup() || creating || prv_hasItemLineSegment() || list.isEmpty() ? KTDEPathObject::FillTypeNone
                                                                                        : list.first()->fillType());
    // With no shapes, as for the pen tool, the popups and the lock box keep their last values and
    // only the pages turn empty. The test also guards the list.first() calls in the update
    // methods.
    if (!list.isEmpty()) {
        prv_updateLineControls(list);
        prv_updateFillControls(list);
        prv_updateLockState();
    }
    const Items selected = items();
    // All items must be mask groups, but only the first one's mode is tested.
    const bool wholeMaskGroups =
        !selected.isEmpty() &&
        std::all_of(selected.begin(), selected.end(), [](KTDEObject *o) { return KTDEItemKinds::isKindOf<KTDEMaskGroup>(o); }) &&
        KTDEItemKinds::maskGroupMode(selected.first()) == KTDEMaskGroup::ModeGroup;
    // The casts give the list a single element type, which the braces need because the controls
    // are of different classes.
    for (QWidget *w : {static_cast<QWidget *>(m_lockCheckBox), static_cast<QWidget *>(m_shapeCaption),
                       static_cast<QWidget *>(m_separatorBetweenLockAndLine),
                       static_cast<QWidget *>(m_separatorBetweenLineAndFill)})
        w->setVisible(!wholeMaskGroups);
    m_settingControls = false;
    updatePlacement();
}

void KTDEShapeInspectorController::prv_updateLineControls(const QList<KTDEPathObject *> &list)
{
    // When the line types differ the popup goes blank and the empty page covers style, width and
    // colour, so those are left as they are.
    if (!allSame(list, [](KTDEPathObject *s) { return s->lineType(); })) {
        selectTag(m_lineType, std::nullopt);
        showLineTab(KTDEPathObject::LineTypeNone);
        return;
    }
    // While the pen is still extending the path its line type can be neither read nor chosen here.
    if (prv_isItemCreatingPath()) {
        selectTag(m_lineType, std::nullopt);
        m_lineType->setEnabled(false);
    } else {
        m_lineType->setEnabled(true);
        selectTag(m_lineType, list.first()->lineType());
    }
    const bool sameStyle = allSame(list, [](KTDEPathObject *s) { return s->lineStyle(); });
    selectTag(m_lineStyle, sameStyle ? std::optional<qint64>(list.first()->lineStyle()) : std::nullopt);
    if (allSame(list, [](KTDEPathObject *s) { return s->style().strokeLineWidth(); })) {
        const double mm = KTDEUtil::convertMm(list.first()->style().strokeLineWidth());
        // A preset is found by its text: 2 mm is row 3. For 2.5 mm findText gives -1, and
        // setEditText below still shows the number.
        const int row = m_lineWidth->findText(KTDEInspectorNumber::format(mm));
        m_lineWidth->setCurrentIndex(row);
        m_lineWidth->setEditText(KTDEInspectorNumber::format(mm));
    } else {
        // Clearing the row of an editable combo box also clears its text, so the text is saved
        // first and put back. With differing widths the field thus keeps what it showed before.
        const QString text = m_lineWidth->currentText();
        m_lineWidth->setCurrentIndex(-1); // only the list selection goes
        m_lineWidth->setEditText(text);
    }
    const bool sameColor_ = std::all_of(list.begin(), list.end(), [&](KTDEPathObject *s) {
        return sameColor(s->style().strokeColor(), list.first()->style().strokeColor());
    });
    // Black here only stands in for differing colours; m_settingControls keeps it from being
    // written to the shapes.
    m_lineColor->setColor(sameColor_ ? wellColor(list.first()->style().strokeColor()) : QColor(Qt::black));
}

void KTDEShapeInspectorController::prv_updateFillControls(const QList<KTDEPathObject *> &list)
{
    // Tested before the fill types are compared, so a selection with a line in it shows no fill
    // even where the other shapes differ among themselves.
    if (prv_hasItemLineSegment()) {
        selectTag(m_fillType, KTDEPathObject::FillTypeNone);
        m_fillType->setEnabled(false);
        return;
    }
    if (!allSame(list, [](KTDEPathObject *s) { return s->fillType(); })) {
        selectTag(m_fillType, std::nullopt);
        showFillTab(KTDEPathObject::FillTypeNone);
        return;
    }
    // A mask or a path still being drawn offers no fill choice, so label, popup and box are hidden
    // together and the tag is cleared.
    const bool hidden = hasMaskGroup() || prv_isItemCreatingPath();
    m_fillBox->setVisible(!hidden);
    m_fillLabel->setVisible(!hidden);
    m_fillType->setVisible(!hidden);
    m_fillType->setEnabled(!hidden);
    selectTag(m_fillType, hidden ? std::nullopt : std::optional<qint64>(list.first()->fillType()));
    const bool sameColor_ = std::all_of(list.begin(), list.end(), [&](KTDEPathObject *s) {
        return sameColor(s->style().fillColor(), list.first()->style().fillColor());
    });
    m_fillColor->setColor(sameColor_ ? wellColor(list.first()->style().fillColor()) : QColor(Qt::black));
}

void KTDEShapeInspectorController::prv_updateLockState()
{
    const QList<KTDEPathObject *> list = shapes();
    if (allSame(list, [](KTDEPathObject *s) { return s->state().isLocked(); })) {
        if (!m_lockCheckBox->isTristate() || m_lockCheckBox->checkState() != Qt::PartiallyChecked)
            m_lockCheckBox->setTristate(false);
        const bool locked = !list.isEmpty() && list.first()->state().isLocked();
        m_lockCheckBox->setCheckState(locked ? Qt::Checked : Qt::Unchecked);
    } else {
        // Shapes that differ in their lock state show the third state. lockStatusChanged takes the
        // tristate setting as the sign that the next click has to settle them all.
        m_lockCheckBox->setTristate(true);
        m_lockCheckBox->setCheckState(Qt::PartiallyChecked);
    }
}

// Reads the typed or chosen text, turns millimetres into points and writes the width only if some
// shape does not have it yet. The text is used and not the row, since a typed width may have no
// row.
void KTDEShapeInspectorController::lineWidthEntered()
{
    if (m_settingControls)
        return;
    const QString text = m_lineWidth->currentText();
    const QList<KTDEPathObject *> list = shapes();
    if (list.isEmpty())
        return;
    const std::optional<double> mm = KTDEInspectorNumber::parse(text, kLineWidthRange);
    if (!mm) {
        // Empty, not a number, or below 0.1 mm: the shapes keep their width.
        if (!KTDEInspectorNumber::isBlank(text))
            QApplication::beep();
        // Where the shapes share one width, the refresh puts it back in place of the rejected
        // text.
        updateView();
        return;
    }
    const double points = KTDEUtil::convertPoint(*mm);
    // Both parts are needed: differing widths must go on to the change even when the first shape
    // already has the new one. The exact comparison holds for a repeated entry, as the same text
    // converts to the same number.
    if (allSame(list, [](KTDEPathObject *s) { return s->style().strokeLineWidth(); }) && list.first()->style().strokeLineWidth() == points)
        return;
    changeShapes(QStringLiteral("Set Line Width"),
                 [points](KTDEPathObject *s) { s->style().setStrokeLineWidth(points); });
}

void KTDEShapeInspectorController::lockStatusChanged()
{
    // From the mixed state a click locks everything, whatever state Qt has moved the box to; after
    // that it has two states again.
    if (m_lockCheckBox->isTristate()) {
        m_lockCheckBox->setTristate(false);
        m_lockCheckBox->setCheckState(Qt::Checked);
    }
    // By the time clicked is emitted Qt has already switched the box, so its state is the wanted
    // one.
    const bool wanted = m_lockCheckBox->checkState() == Qt::Checked;
    const Items selected = items();
    const QList<KTDEPathObject *> list = shapes();
    // Both loops run inside one changeItems call, so groups and shapes share one undo key. Each
    // setLocked is preceded by a comparison, which leaves alone an item already in the wanted
    // state, such as a mask that was locked along with its group.
    changeItems(wanted ? QStringLiteral("Lock") : QStringLiteral("Unlock"), [&] {
        // A mask group locks as a whole, with both its members.
        for (KTDEObject *item : selected)
            if (KTDEItemKinds::isKindOf<KTDEMaskGroup>(item) && item->state().isLocked() != wanted)
                item->setLocked(wanted);
        for (KTDEPathObject *s : list)
            if (s->state().isLocked() != wanted)
                s->setLocked(wanted);
    });
}

void KTDEShapeInspectorController::doAddObservers()
{
    // The base class registers its own observers first, so they are in place even when there is no
    // canvas and the method returns below.
    KTDEPlacementHostingInspector::doAddObservers();
    const Items list = items();
    // The canvas is found through the first item, so with an empty selection the two canvas
    // notifications are not observed.
    KTDEDesignViewInterface *view = list.isEmpty() ? nullptr : list.first()->link().designView();
    if (!view)
        return;
    // The canvas posts as its item host: the whole object behind the items' view.
    const void *canvas = dynamic_cast<const void *>(view);
    // dynamic_cast to const void * gives the address of the complete object, which can differ from
    // that of its KTDEDesignViewInterface part. Observing the interface address could miss
    // notifications posted under the object's own address.
    vp::NotificationCenter &center = vp::NotificationCenter::defaultCenter();
    // Once the pen is done the path no longer counts as being drawn, so the line and fill controls
    // held back until then have to be worked out again.
    m_viewObservers.push_back(center.observe(QStringLiteral("KTDEDesignViewPenToolModeDidEndNotification"), canvas,
                                             [this](const vp::Notification &) { updateView(); }));
    m_viewObservers.push_back(center.observe(QStringLiteral("KTDEDesignViewFontAttributesWillChangeNotification"), canvas,
                                             [this](const vp::Notification &) {
                                                 m_lineColor->deactivate();
                                                 m_fillColor->deactivate();
                                             }));
}

void KTDEShapeInspectorController::doRemoveObservers()
{
    // The handlers capture this, so they must not stay registered longer than the pane observes;
    // they go in the reverse order of doAddObservers.
    m_viewObservers.clear();
    KTDEPlacementHostingInspector::doRemoveObservers();
}

// The common route for line and fill edits: the change is applied to every shape in one
// changeItems call under the given key, and the pane is refreshed afterwards.
void KTDEShapeInspectorController::changeShapes(const QString &undoKey, const std::function<void(KTDEPathObject *)> &change)
{
    // Stops a value that updateView has just put into a control from being written back to the
    // shapes.
    if (m_settingControls)
        return;
    const QList<KTDEPathObject *> list = shapes();
    if (list.isEmpty())
        return;
    // The lambda refers to the local list and to change by reference, so it relies on changeItems
    // running it before returning.
    changeItems(undoKey, [&] {
        for (KTDEPathObject *s : list)
            change(s);
    });
    // The pages and popups depend on the values just written: setting the line type to
    // LineTypeLine, for example, has to bring up the line page.
    updateView();
}
