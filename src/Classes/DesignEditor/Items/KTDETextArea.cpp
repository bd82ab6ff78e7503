// The free text item: text, direction, layout and drawing, sizing, font
// checks and the property-list form; in-place editing and the cross handle
// are parts of their own.
#include "Classes/DesignEditor/Items/KTDETextArea.h"

#include "Classes/DesignEditor/Items/KTDEDrawnTextLayouts.h"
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

// The class-wide layout of text areas, made on first use and kept: it
// measures text of both directions (drawing uses KTDEDrawnTextLayouts).
struct TextAreaLayouts {
    vp::TextLayout horizontal;
};

TextAreaLayouts &layouts()
{
    static TextAreaLayouts *l = new TextAreaLayouts;
    return *l;
}

// Detaches a layout from the text it was given, so that the text is not kept.
void detach(vp::TextLayout &layout) { layout.setAttributedString(vp::AttributedString()); }

// Largest text container (the platform's container size).
double capped(double v) { return std::min(v, vp::TextLayout::LargeContainerExtent); }

QColor knobColor() { return QColor::fromRgbF(0.3, 0.3, 0.3); }

// The text area's knobs: one of them is the cross of hidden text.
class TextAreaHandles : public KTDEObjectHandles {
public:
    explicit TextAreaHandles(KTDETextArea &text) : KTDEObjectHandles(text), m_text(text) {}
    void drawKnobsInView(QPainter &p, KTDEDesignViewInterface *view) override
    {
        m_text.crossHandle().drawKnobsInView(p, view);
    }

private:
    KTDETextArea &m_text;
};

} // namespace

// ---------------------------------------------------------------- life cycle

KTDETextArea::KTDETextArea() : m_contents(std::make_shared<KTDETextStorage>())
{
    KTDETextStorage::registerArchiveCoders();
    style().setStrokeDrawable(false);
    setHandles(std::make_unique<TextAreaHandles>(*this));
    setEditing(std::make_unique<KTDETextAreaEditing>(*this));
    m_backupBounds = bounds();
    style().setFillColor(KTDEMakeColor(vp::Color::clear()));
    m_contentsObserver = vp::NotificationCenter::defaultCenter().observe(
        QString::fromLatin1(KTDETextStorage::DidProcessEditingNotification), m_contents.get(),
        [this](const vp::Notification &) {
            if (KTDEDocument *d = link().document())
                d->invalidateGraphic(this);
        });
}

KTDETextArea::~KTDETextArea()
{
    // The editor is given back while the item is whole.
    setEditing(nullptr);
    m_contentsObserver.reset();
}

std::shared_ptr<KTDEObject> KTDETextArea::copy() const
{
    auto c = std::make_shared<KTDETextArea>();
    KTDECopyItemBase(*this, *c);
    c->setContents(m_contents->attributedString());
    c->setVertical(m_isVertical);
    return c;
}

void KTDETextArea::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0001")); }

// ---------------------------------------------------------------- text

void KTDETextArea::prv_replaceContents(const vp::AttributedString &text)
{
    const vp::AttributedString old = m_contents->attributedString();
    KTDEItemUndo::registerUndo<KTDETextArea>(this, [old](KTDETextArea &o) { o.setContents(old); });
    m_contents->replaceCharacters(m_contents->wholeRange(), text);
    link().didChange();
    if (KTDETextAreaEditor *ed = editing().editor())
        ed->didChangeText();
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
    link().didChange();
    if (KTDETextAreaEditor *ed = editing().editor())
        ed->didChangeText();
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
    if (editing().editor() && state().isEditing()) {
        const int oldOrientation = old ? 1 : 0;
        auto itemStep = [old](KTDETextArea &o) { o.setVertical(old); };
        auto editorStep = [oldOrientation](KTDETextArea &o) {
            if (KTDETextAreaEditor *ed = o.editing().editor())
                ed->setLayoutOrientation(oldOrientation);
        };
        vp::UndoManager *um = link().undoManager();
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
    link().didChange();
}

void KTDETextArea::flipBounds() { setBounds(KTDEUtil::flipRect(bounds(), true)); }

// ---------------------------------------------------------------- sizes

QSizeF KTDETextArea::maxSize() const
{
    if (KTDEDocument *d = link().document())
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
    setBounds(KTDETextAreaCrossHandle::prv_calcEdgeFixedBoundsWithOldBounds(bounds(), naturalBounds(), angle(), m_isVertical ? 3 : 1));
}

KTDEItemCapabilities KTDETextArea::capabilities() const
{
    KTDEItemCapabilities c = KTDEObject::capabilities();
    c.editable = true;
    if (state().isEditing())
        c.rotatable = false;
    return c;
}

bool KTDETextArea::canRotateByMouse(QPointF) const { return capabilities().rotatable; }

void KTDETextArea::setValueInMM(KTDEMMField field, double mm)
{
    editing().endEditing();
    KTDEObject::setValueInMM(field, mm);
}

// ---------------------------------------------------------------- drawing

void KTDETextArea::prv_drawString(QPainter &p, const vp::AttributedString &text, const QRectF &r)
{
    if (text.isEmpty())
        return;
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    const double W = m_backupBounds.width(), H = m_backupBounds.height();
    vp::TextLayout &L = KTDEDrawnTextLayouts::layoutFor(this, text, m_isVertical ? QSizeF(H, W) : QSizeF(W, H), m_isVertical);
    bool hidden = true;
    if (L.characterRangeThatFits().length > 0 && L.firstLineFits()) {
        KTDEDrawnTextLayouts::draw(this, L, p, r.topLeft());
        hidden = L.firstUnlaidCharacterIndex() < text.length();
    }
    m_crossHandle.setHasHiddenChars(hidden);
    p.restore();
}

void KTDETextArea::drawItem(QPainter &p, KTDEDesignViewInterface *view, bool)
{
    const QRectF b = bounds();
    if (state().isEditing())
        p.fillRect(b, QColor::fromRgbF(1, 1, 1, 0.5));
    else if (style().drawsFill() && style().fillColor())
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

// ---------------------------------------------------------------- font checks

bool KTDETextArea::passesFontCheck(KTDEFontCheck check) const
{
    if (check == KTDEFontCheck::Installed) {
        if (m_contents->isEmpty())
            return true;
        const std::optional<vp::Font> f = m_contents->attributesAt(0).font;
        if (!f || !f->isValid())
            return false;
        return KTDEFonts::isInstalledFont(f->postScriptName());
    }
    if (m_contents->isEmpty())
        return false;
    const std::optional<vp::Font> f = m_contents->attributesAt(0).font;
    if (!f || !f->isValid())
        return false;
    return KTDEFonts::isContainedAvailableFontFamiliesFont(*f);
}

void KTDETextArea::useSystemFontIfNeed()
{
    if (passesFontCheck(KTDEFontCheck::Installed) && passesFontCheck(KTDEFontCheck::AvailableFamily))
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
