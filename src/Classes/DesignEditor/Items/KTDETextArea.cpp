// The free text item: text, direction, layout and drawing, sizing, font
// checks, the property-list form and in-place editing with its attribute
// appliers.
#include "Classes/DesignEditor/Items/KTDETextArea.h"

#include "Classes/DesignEditor/Items/KTDETextAreaInPlaceEditor.h"
#include "Classes/DesignEditor/Items/KTDEVerticalLayoutManager.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/TextLayout.h"

#include <QPainter>
#include <cmath>

KTDE_REGISTER_ITEM(KTDETextArea)

namespace {

// The class-wide layouts of text areas, made on first use and kept: the
// horizontal one measures text of both directions and draws horizontal
// text; the vertical one draws vertical text.
struct TextAreaLayouts {
    vp::TextLayout horizontal;
    KTDEVerticalLayoutManager vertical;
};

TextAreaLayouts &layouts()
{
    static TextAreaLayouts *l = new TextAreaLayouts;
    return *l;
}

struct SharedEditor {
    std::unique_ptr<KTDETextAreaEditor> editor;
    bool inUse = false;
    KTDETextArea::EditViewFactory factory;
};

SharedEditor &shared()
{
    static SharedEditor *s = new SharedEditor;
    return *s;
}

// Detaches a layout from the text it was given, so that the text is not kept.
void detach(vp::TextLayout &layout) { layout.setAttributedString(vp::AttributedString()); }

// Largest text container of the editor (the platform's container size).
double capped(double v) { return std::min(v, vp::TextLayout::LargeContainerExtent); }

QColor knobColor() { return QColor::fromRgbF(0.3, 0.3, 0.3); }

// The text area's knobs: one of them is the cross of hidden text.
class TextAreaHandles : public KTDEObjectHandles {
public:
    explicit TextAreaHandles(KTDETextArea &text) : KTDEObjectHandles(text), m_text(text) {}
    void drawKnobsInView(QPainter &p, KTDEDesignViewInterface *view) override { m_text.drawKnobsInView(p, view); }

private:
    KTDETextArea &m_text;
};

} // namespace

// ---------------------------------------------------------------- life cycle

KTDETextArea::KTDETextArea() : m_contents(std::make_shared<KTDETextStorage>())
{
    KTDETextStorage::registerArchiveCoders();
    setHandles(std::make_unique<TextAreaHandles>(*this));
    m_backupBounds = bounds();
    setFillColor(KTDEMakeColor(vp::Color::clear()));
    vp::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(KTDETextStorage::DidProcessEditingNotification), m_contents.get(),
        [this](const vp::Notification &) {
            if (KTDEDocument *d = document())
                d->invalidateGraphic(this);
        });
}

KTDETextArea::~KTDETextArea()
{
    vp::NotificationCenter::defaultCenter().removeObserver(this);
    releaseEditor();
}

void KTDETextArea::releaseEditor()
{
    if (!m_editor)
        return;
    m_editor->setDelegate(nullptr);
    m_editor->removeFromSuperview();
    m_editor->setTextStorage(nullptr);
    if (m_usesSharedEditor) {
        shared().inUse = false;
        m_editor->setTextArea(nullptr);
    }
    m_editor = nullptr;
    m_ownEditor.reset();
    m_usesSharedEditor = false;
}

std::shared_ptr<KTDEObject> KTDETextArea::copy() const
{
    auto c = std::make_shared<KTDETextArea>();
    copyBaseTo(*c);
    c->setContents(m_contents->attributedString());
    c->setVertical(m_isVertical);
    return c;
}

bool KTDETextArea::createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view)
{
    const bool ok = KTDEObject::createWithEvent(event, view);
    if (ok)
        setVertical(false);
    return ok;
}

void KTDETextArea::calledOperationAPI() const { sendUsageReport(); }

void KTDETextArea::sendUsageReport() { KTDEUsageReport::send(QString::fromLatin1(kDesignCharFunctionNo)); }

// ---------------------------------------------------------------- text

void KTDETextArea::prv_replaceContents(const vp::AttributedString &text)
{
    const vp::AttributedString old = m_contents->attributedString();
    KTDEItemUndo::registerUndo<KTDETextArea>(this, [old](KTDETextArea &o) { o.setContents(old); });
    m_contents->replaceCharacters(m_contents->wholeRange(), text);
    didChange();
    if (m_editor)
        m_editor->didChangeText();
}

void KTDETextArea::setContents(const vp::AttributedString &text) { prv_replaceContents(text); }

void KTDETextArea::setContents(const QString &plainText) { prv_replaceContents(vp::AttributedString(plainText)); }

void KTDETextArea::setContents(const KTDETextStorageRef &storage)
{
    if (!storage)
        return;
    if (storage != m_contents) {
        prv_replaceContents(storage->attributedString());
        return;
    }
    const vp::AttributedString old = m_contents->attributedString();
    KTDEItemUndo::registerUndo<KTDETextArea>(this, [old](KTDETextArea &o) { o.setContents(old); });
    didChange();
    if (m_editor)
        m_editor->didChangeText();
}

QVariant KTDETextArea::coerceValueForContents(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString || value.typeId() == qMetaTypeId<vp::AttributedString>())
        return value;
    return QVariant::fromValue(vp::AttributedString(value.toString()));
}

std::shared_ptr<KTDETextStorageHelper> KTDETextArea::helper() const
{
    return KTDETextStorageHelper::helperWithStorage(m_contents);
}

// ---------------------------------------------------------------- direction

void KTDETextArea::setVertical(bool vertical)
{
    setContents(m_contents);
    m_contents->setVerticalGlyphForm(vertical ? 1 : 0, m_contents->wholeRange());
    const bool old = m_isVertical;
    if (m_editor && isEditing()) {
        const int oldOrientation = old ? 1 : 0;
        auto itemStep = [old](KTDETextArea &o) { o.setVertical(old); };
        auto editorStep = [oldOrientation](KTDETextArea &o) {
            if (o.m_editor)
                o.m_editor->setLayoutOrientation(oldOrientation);
        };
        vp::UndoManager *um = undoManager();
        if (um && um->isUndoing()) {
            KTDEItemUndo::registerUndo<KTDETextArea>(this, itemStep);
            KTDEItemUndo::registerUndo<KTDETextArea>(this, editorStep);
        } else {
            KTDEItemUndo::registerUndo<KTDETextArea>(this, editorStep);
            KTDEItemUndo::registerUndo<KTDETextArea>(this, itemStep);
        }
    } else {
        KTDEItemUndo::registerUndo<KTDETextArea>(this, [old](KTDETextArea &o) { o.setVertical(old); });
    }
    m_isVertical = vertical;
    didChange();
}

void KTDETextArea::flipBounds() { setBounds(KTDEUtil::flipRect(bounds(), true)); }

// ---------------------------------------------------------------- sizes

QSizeF KTDETextArea::maxSize() const
{
    if (KTDEDocument *d = document())
        if (!d->printSettings().documentSize().isEmpty())
            return d->printSettings().documentSize();
    return KTDEObject::maxSize();
}

void KTDETextArea::setBounds(const QRectF &r)
{
    const QSizeF m = minSize();
    QRectF c = r;
    if (c.width() < m.width())
        c.setWidth(m.width());
    if (c.height() < m.height())
        c.setHeight(m.height());
    m_backupBounds = c;
    KTDEObject::setBounds(c);
}

void KTDETextArea::setBoundsNoUndo(const QRectF &r)
{
    vp::UndoManager *um = undoManager();
    if (um)
        um->disableUndoRegistration();
    setBounds(r);
    if (um)
        um->enableUndoRegistration();
}

QSizeF KTDETextArea::requiredSize(double limit) const
{
    const QSizeF m = minSize();
    if (m_contents->isEmpty())
        return m;
    const double maxH = capped(maxSize().height());
    const double extent = m_isVertical ? bounds().height() : bounds().width();
    vp::TextLayout &L = layouts().horizontal;
    L.setContainerSize(QSizeF(capped(std::min(extent, limit)), maxH));
    L.setAttributedString(m_contents->attributedString());
    const QRectF u = L.usedRect();
    detach(L);
    const double w = std::max(m.width(), u.width() + 1);
    const double h = std::max(m.height(), u.height());
    return m_isVertical ? QSizeF(h, w) : QSizeF(w, h);
}

QRectF KTDETextArea::naturalBounds() const
{
    QRectF b = bounds();
    const QSizeF r = requiredSize(vp::TextLayout::LargeContainerExtent);
    if (m_isVertical)
        b.setWidth(r.width());
    else
        b.setHeight(r.height());
    return b;
}

void KTDETextArea::makeNaturalSize()
{
    setBounds(prv_calcEdgeFixedBoundsWithOldBounds(bounds(), naturalBounds(), angle(), m_isVertical ? 3 : 1));
}

QPointF KTDETextArea::prv_rotatedOriginWithBounds(const QRectF &bounds, double angle, QPointF where)
{
    const QTransform rot = KTDEGeometry::affineForRotationByAngleCenterScale(angle, QPointF(0, 0), 1, 1);
    return rot.map(where - bounds.center());
}

QPointF KTDETextArea::prv_knobLocationForBounds(const QRectF &b, qint64 knob)
{
    if (knob == 1)
        return b.topLeft();
    if (knob == 3)
        return QPointF(b.x() + b.width(), b.y());
    return QPointF();
}

QRectF KTDETextArea::prv_calcEdgeFixedBoundsWithOldBounds(const QRectF &O, const QRectF &P, double a, qint64 k)
{
    const QPointF l = prv_rotatedOriginWithBounds(O, a, prv_knobLocationForBounds(O, k));
    const QPointF t = prv_rotatedOriginWithBounds(P, a, prv_knobLocationForBounds(P, k));
    QRectF r(QPointF(), P.size());
    r.moveCenter(O.center());
    return r.translated(-(t.x() - l.x()), -(t.y() - l.y()));
}

KTDEItemCapabilities KTDETextArea::capabilities() const
{
    KTDEItemCapabilities c = KTDEObject::capabilities();
    c.editable = true;
    if (isEditing())
        c.rotatable = false;
    return c;
}

bool KTDETextArea::canRotateByMouse(QPointF) const { return capabilities().rotatable; }

void KTDETextArea::setValueInMM(KTDEMMField field, double mm)
{
    endEditing();
    KTDEObject::setValueInMM(field, mm);
}

vp::TextLayout *KTDETextArea::container() const
{
    return m_isVertical ? static_cast<vp::TextLayout *>(&layouts().vertical) : &layouts().horizontal;
}

// ---------------------------------------------------------------- drawing

void KTDETextArea::prv_drawString(QPainter &p, const vp::AttributedString &text, const QRectF &r)
{
    if (text.isEmpty())
        return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    vp::TextLayout &L = *container();
    const double W = m_backupBounds.width(), H = m_backupBounds.height();
    L.setContainerSize(m_isVertical ? QSizeF(H, W) : QSizeF(W, H));
    L.setAttributedString(text);
    bool hidden = true;
    if (L.characterRangeThatFits().length > 0 && L.firstLineFits()) {
        L.draw(p, r.topLeft());
        hidden = L.firstUnlaidCharacterIndex() < text.length();
    }
    m_hasHiddenChars = hidden;
    detach(L);
    p.restore();
}

void KTDETextArea::drawItem(QPainter &p, KTDEDesignViewInterface *view, bool)
{
    const QRectF b = bounds();
    if (isEditing())
        p.fillRect(b, QColor::fromRgbF(1, 1, 1, 0.5));
    else if (drawsFill() && style().fillColor())
        p.fillRect(b, style().fillColor()->toQColor());
    if (!view || view->editingGraphic() != this) {
        vp::AttributedString copy = m_contents->attributedString();
        copy.setVerticalGlyphForm(m_isVertical ? 1 : 0, {0, copy.length()});
        prv_drawString(p, copy, b);
        return;
    }
    view->setNeedsDisplayInRect(b.adjusted(-1, -1, 1, 1));
    view->setNeedsDisplayInRect(KTDEUtil::flipRect(b, true).adjusted(-1, -1, 1, 1));
    p.save();
    p.setPen(QPen(knobColor(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(b.adjusted(-1, -1, 1, 1));
    p.restore();
}

QPointF KTDETextArea::prv_crossHandlePositionInGraphicBounds(const QRectF &b) const
{
    if (m_isVertical)
        return QPointF(b.x(), b.y() + b.height() / 2);
    return QPointF(b.x() + b.width() / 2, b.y() + b.height());
}

QRectF KTDETextArea::prv_corssHandleRectAtPoint(QPointF point, KTDEDesignViewInterface *view) const
{
    if (!view)
        return QRectF();
    const QPointF q = geometry().rotatePoint(point);
    const double s = KTDEItemDrawing::drawingScaleWithView(view);
    return view->centerScanRect(QRectF(q.x() - 4 / s, q.y() - 4 / s, 10 / s, 10 / s));
}

bool KTDETextArea::prv_isEventInCrossHandle(const KTDEEvent &event, KTDEDesignViewInterface *view) const
{
    if (!m_hasHiddenChars)
        return false;
    const QRectF r = prv_corssHandleRectAtPoint(prv_crossHandlePositionInGraphicBounds(bounds()), view);
    return r.contains(event.location);
}

void KTDETextArea::drawCrossHandleAtPoint(QPainter &p, QPointF point, KTDEDesignViewInterface *view)
{
    const QRectF r = prv_corssHandleRectAtPoint(point, view);
    if (r.isNull())
        return;
    const double s = KTDEItemDrawing::drawingScaleWithView(view);
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    p.fillRect(r, QColor(39, 155, 237));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(31, 132, 201), 2 / s));
    p.drawRect(r);
    p.setPen(QPen(Qt::white, 2 / s));
    p.drawLine(QPointF(x + w / 2, y + h - 1 / s), QPointF(x + w / 2, y + 1 / s));
    p.drawLine(QPointF(x + 1 / s, y + h / 2), QPointF(x + w - 1 / s, y + h / 2));
    p.restore();
}

void KTDETextArea::drawKnobsInView(QPainter &p, KTDEDesignViewInterface *view)
{
    const qint64 mask = handles().knobMask();
    const qint64 crossKnob = m_hasHiddenChars ? (m_isVertical ? 4 : 7) : 0;
    const QRectF b = bounds();
    for (qint64 k = 1; k <= 8; ++k) {
        if (!(mask & (qint64(1) << k)))
            continue;
        if (k == crossKnob)
            drawCrossHandleAtPoint(p, prv_crossHandlePositionInGraphicBounds(b), view);
        else
            handles().drawHandleAtPoint(p, KTDEKnobs::pointOnKnobCenter(k, b), view);
    }
}

// ---------------------------------------------------------------- font checks

bool KTDETextArea::isExistUsingFont() const
{
    if (m_contents->isEmpty())
        return true;
    const std::optional<vp::Font> f = m_contents->attributesAt(0).font;
    if (!f || !f->isValid())
        return false;
    return KTDEFonts::isInstalledFont(f->postScriptName());
}

bool KTDETextArea::isUsedAvailableFontFamiliesFont() const
{
    if (m_contents->isEmpty())
        return false;
    const std::optional<vp::Font> f = m_contents->attributesAt(0).font;
    if (!f || !f->isValid())
        return false;
    return KTDEFonts::isContainedAvailableFontFamiliesFont(*f);
}

void KTDETextArea::useSystemFontIfNeed()
{
    if (isExistUsingFont() && isUsedAvailableFontFamiliesFont())
        return;
    if (m_contents->isEmpty())
        return;
    const vp::Font system = KTDEFonts::systemFontOfSize(12);
    m_contents->beginEditing();
    for (qsizetype i = 0; i < m_contents->length(); ++i) {
        vp::TextAttributes a = m_contents->attributesAt(i);
        a.font = system;
        m_contents->setAttributes(a, {i, 1});
    }
    m_contents->endEditing();
}

// ---------------------------------------------------------------- property list

QVariantMap KTDETextArea::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    const QByteArray text = KTDETextStorage::archivedData(m_contents->attributedString());
    if (!text.isEmpty())
        d.insert(QStringLiteral("Text"), text);
    const QByteArray vertical = KTDEObjectPlist::archive(QVariant(m_isVertical));
    if (!vertical.isEmpty())
        d.insert(QStringLiteral("TextIsVertical"), vertical);
    return d;
}

void KTDETextArea::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    if (p.contains(QStringLiteral("Text")))
        if (auto t = KTDETextStorage::textFromArchivedData(p.value(QStringLiteral("Text")).toByteArray()))
            setContents(*t);
    if (p.contains(QStringLiteral("TextIsVertical"))) {
        const QVariant v = KTDEObjectPlist::unarchive(p.value(QStringLiteral("TextIsVertical")).toByteArray());
        if (v.isValid())
            setVertical(v.toBool());
    }
}

bool KTDETextArea::validatePropertyList(const QVariantMap &p, vp::Error *error, int) const
{
    if (!KTDEObject::validatePropertyList(p, error))
        return false;
    if (p.contains(QStringLiteral("Text"))) {
        const QVariant v = p.value(QStringLiteral("Text"));
        vp::Error e;
        if (v.typeId() != QMetaType::QByteArray || !KTDETextStorage::textFromArchivedData(v.toByteArray(), &e))
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("Text")));
    }
    if (p.contains(QStringLiteral("TextIsVertical"))) {
        const QVariant v = p.value(QStringLiteral("TextIsVertical"));
        if (v.typeId() != QMetaType::QByteArray)
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("TextIsVertical")));
        const QVariant n = KTDEObjectPlist::unarchive(v.toByteArray());
        if (!n.isValid() || !n.canConvert<bool>() || n.typeId() == QMetaType::QString)
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("TextIsVertical")));
    }
    return true;
}

// ---------------------------------------------------------------- in-place editing

void KTDETextArea::setEditViewFactory(EditViewFactory factory) { shared().factory = std::move(factory); }

std::unique_ptr<KTDETextAreaEditor> KTDETextArea::newTextAreaEditView(KTDETextArea *textArea)
{
    if (shared().factory)
        return shared().factory(textArea);
    auto e = std::make_unique<KTDETextAreaInPlaceEditor>();
    e->setTextArea(textArea);
    return e;
}

KTDETextAreaEditor *KTDETextArea::sharedEditor() { return shared().editor.get(); }

bool KTDETextArea::isSharedEditorInUse() { return shared().inUse; }

void KTDETextArea::startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view)
{
    if (m_editor)
        return;
    if (event && prv_isEventInCrossHandle(*event, view)) {
        makeNaturalSize();
        return;
    }
    m_angleBeforeEditting = angle();
    if (m_angleBeforeEditting != 0) {
        setAngle(0);
        if (view)
            view->setNeedsDisplay();
    }
    KTDEObject::startEditingWithEvent(event, view);
    KTDEItemUndo::registerUndo<KTDETextArea>(this, [view](KTDETextArea &o) { o.endEditingInView(view); });

    const QSizeF paper = maxSize();
    const QSizeF mn = minSize();
    const QRectF b = bounds();

    KTDETextAreaEditor *ed = nullptr;
    SharedEditor &s = shared();
    if (s.inUse) {
        m_ownEditor = newTextAreaEditView(this);
        ed = m_ownEditor.get();
        m_usesSharedEditor = false;
    } else {
        if (!s.editor)
            s.editor = newTextAreaEditView(this);
        s.inUse = true;
        s.editor->setTextArea(this);
        ed = s.editor.get();
        m_usesSharedEditor = true;
    }
    if (!m_isVertical) {
        const double width = b.width() > mn.width() + 1 ? b.width() : paper.width();
        ed->geometry().setContainerSize(QSizeF(capped(width), capped(paper.height())));
        ed->geometry().setHorizontallyResizable(false);
        ed->geometry().setVerticallyResizable(true);
        ed->geometry().setMinSize(mn);
    } else {
        const double length = b.height() > mn.height() + 1 ? b.height() : paper.height();
        ed->geometry().setContainerSize(QSizeF(capped(length), capped(paper.width())));
        ed->geometry().setHorizontallyResizable(true);
        ed->geometry().setVerticallyResizable(false);
        ed->geometry().setMinSize(b.size());
    }
    ed->geometry().setMaxSize(QSizeF(capped(paper.width()), capped(paper.height())));
    ed->setLayoutOrientation(m_isVertical ? 1 : 0);
    ed->setTextStorage(m_contents);
    ed->addToView(view);
    if (view)
        view->setEditingGraphic(this, ed);
    ed->setFrame(b);
    ed->setDelegate(this);
    m_editor = ed;
    didChange();
    ed->makeFirstResponder();
}

void KTDETextArea::endEditingInView(KTDEDesignViewInterface *) { endEditing(); }

void KTDETextArea::endEditing()
{
    if (!m_editor)
        return;
    KTDETextAreaEditor *ed = m_editor;
    KTDEDesignViewInterface *v = ed->superview();
    ed->replaceCharactersInRange({0, 0}, QString());
    ed->setSelectedRange({0, 0});
    ed->setDelegate(nullptr);
    ed->removeFromSuperview();
    ed->setTextStorage(nullptr);
    if (m_usesSharedEditor) {
        shared().inUse = false;
        ed->setTextArea(nullptr);
    } else {
        ed->detachTextContainer();
    }
    if (v)
        v->setEditingGraphic(nullptr, nullptr);
    KTDEObject::endEditingInView(v);
    if (m_angleBeforeEditting != 0) {
        setAngle(m_angleBeforeEditting);
        if (v)
            v->setNeedsDisplay();
    }
    didChange();
    m_editor = nullptr;
    m_usesSharedEditor = false;
    m_ownEditor.reset();
}

bool KTDETextArea::textViewShouldChangeTextInRange(vp::TextRange, const QString &) { return true; }

void KTDETextArea::textDidChange()
{
    const QRectF b = bounds();
    const QSizeF r = requiredSize(vp::TextLayout::LargeContainerExtent);
    if (r.width() > b.width() || r.height() > b.height()) {
        vp::UndoManager *um = undoManager();
        if (um)
            um->disableUndoRegistration();
        if (m_editor && m_editor->geometry().isHorizontallyResizable()) {
            if (r.width() > b.width()) {
                const QRectF nb(b.x() + b.width() - r.width(), b.y(), r.width(), b.height());
                setBounds(nb);
                m_editor->setFrame(bounds());
            }
        } else {
            setBounds(QRectF(b.x(), b.y(), b.width(), std::max(b.height(), r.height())));
            if (m_editor)
                m_editor->setFrame(bounds());
        }
        if (um)
            um->enableUndoRegistration();
    }
    if (m_editor) {
        vp::TextAttributes t = m_editor->typingAttributes();
        t.verticalGlyphForm = m_isVertical ? 1 : 0;
        m_editor->setTypingAttributes(t);
    }
}

void KTDETextArea::textViewDidChangeSelection() { didChange(); }

vp::TextAttributes KTDETextArea::textViewShouldChangeTypingAttributes(const vp::TextAttributes &,
                                                                     const vp::TextAttributes &newAttributes)
{
    return newAttributes;
}
