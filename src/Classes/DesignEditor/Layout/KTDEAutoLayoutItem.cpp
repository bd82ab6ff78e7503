// The shared part of the engine-owning automatic items.
#include "Classes/DesignEditor/Layout/KTDEAutoLayoutItem.h"

#include "Classes/DesignEditor/Items/KTDETextStorageHelper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemArchive.h"
#include "Classes/DesignEditor/Layout/KTDEAutoItemSupport.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/AttributedString.h"

#include <QPainter>

using namespace KTDEAutoItemArchive;

// Keeps a finished layout between drawings and rebuilds it only when something it depends on has
// changed. Changes to bounds, document, font, colour, size or direction just raise a flag, and the
// next drawItem does the work: the subclass's fillEngine supplies text and parameters, then
// makeLayout, prepareDraw and drawLayoutToView run in that order. drawForContact follows the same
// path with a temporary engine, so the cached layout stays untouched. The interactive setters
// register an undo step first, while the loading and copying helpers write the fields directly.
KTDEAutoLayoutItem::KTDEAutoLayoutItem(qint64 layoutType, const QString &fontName, qint64 detailFontSize)
    : m_engine(std::make_unique<KTDEAutoLayout>(layoutType)), m_fontName(fontName), m_detailFontSize(detailFontSize)
{
    observe();
    style().setStrokeDrawable(false);
    // A new contact needs a new layout.
    state().addPassOnHook([this](KTDEPassedState what, std::optional<double>) {
        // This is a weaker flag than m_needMakeLayout: drawItem may still keep the old layout when
        // the new contact yields the same inputs.
        if (what == KTDEPassedState::Contact)
            m_contactChanged = true;
    });
}

KTDEAutoLayoutItem::~KTDEAutoLayoutItem() = default;

void KTDEAutoLayoutItem::observe()
{
    // The design window posts it when the shown contact or its fields change.
    m_contactObserver = vp::ScopedObserver(QStringLiteral("KTCMContactInfDidUpdate"), nullptr,
                                           [this](const vp::Notification &) {
                                               // The strong flag is raised because the text can
                                               // change while the contact object stays the same; it
                                               // makes drawItem refill the engine without comparing
                                               // inputs.
                                               m_needMakeLayout = true;
                                               if (KTDEDesignViewInterface *v = link().designView())
                                                   v->setNeedsDisplay();
                                           });
}

void KTDEAutoLayoutItem::setSelectedContactProvider(SelectedContactProvider provider)
{
    KTDEAutoItemSupport::setSelectedContactProvider(std::move(provider));
}

const ContactXMLItem *KTDEAutoLayoutItem::contactForView(KTDEDesignViewInterface *view) const
{
    return KTDEAutoItemSupport::contactFor(*this, view);
}

void KTDEAutoLayoutItem::setBounds(const QRectF &r)
{
    m_needMakeLayout = true;
    KTDEObject::setBounds(KTDEAutoItemSupport::atLeastMinimum(*this, r));
}

void KTDEAutoLayoutItem::setDocument(KTDEDocument *document)
{
    KTDEObject::setDocument(document);
    m_needMakeLayout = true;
}

QSizeF KTDEAutoLayoutItem::requiredSize(double widthLimit) const
{
    return KTDEAutoItemSupport::requiredSizeForText(*this, naturalSizeText(), widthLimit);
}

// The huge width limit in effect lets the text run without wrapping. The top left corner stays
// put, and going through setBounds applies the minimum size and requests a new layout.
void KTDEAutoLayoutItem::makeNaturalSize() { setBounds(QRectF(bounds().topLeft(), requiredSize(1000000))); }

QSizeF KTDEAutoLayoutItem::maxSize() const { return KTDEAutoItemSupport::documentMaxSize(*this); }

void KTDEAutoLayoutItem::drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool)
{
    // When the editing frame takes over the drawing, both flags stay as they are, so a pending
    // layout is made at the first ordinary drawing afterwards.
    if (KTDEAutoItemSupport::drawEditingFrame(painter, view, *this))
        return;
    KTDELayoutContext &ctx = layoutContext();
    if (m_needMakeLayout || m_contactChanged) {
        const ContactXMLItem *contact = contactForView(view);
        QVariant inputs = contactLayoutInputs(contact);
        // Inputs are compared only when nothing but the contact changed, since bounds and font are
        // not part of them. A null variant means the subclass cannot name its inputs, so it forces
        // a layout. If two contacts in a row both give the same non-null value, the second skips
        // fillEngine and makeLayout and draws the first one's entries.
        if (m_needMakeLayout || inputs.isNull() || inputs != m_layoutInputs) {
            fillEngine(*m_engine, ctx.getLayoutCharBuf(), contact);
            m_engine->makeLayout(ctx, bounds(), layoutDirection());
            // Stored only together with a new layout, so the inputs describe what m_engine
            // currently holds.
            m_layoutInputs = std::move(inputs);
        }
        // Cleared even when the layout was kept, otherwise the comparison would run again at each
        // drawing.
        m_needMakeLayout = false;
        m_contactChanged = false;
    }
    prepareDraw(painter, view, *m_engine);
    m_engine->drawLayoutToView(ctx, painter, view);
}

KTDELayoutContext &KTDEAutoLayoutItem::layoutContext() const
{
    return m_context ? *m_context : KTDELayoutContext::forCurrentThread();
}

void KTDEAutoLayoutItem::drawForContact(QPainter &painter, const ContactXMLItem *contact,
                                        KTDELayoutContext *context) const
{
    KTDELayoutContext &ctx = context ? *context : layoutContext();
    KTDEAutoLayout engine(m_engine->layoutType());
    // The character buffer belongs to the context, not to the engine. Filling and laying out must
    // therefore follow each other directly; another item filling the same context in between would
    // replace this text.
    fillEngine(engine, ctx.getLayoutCharBuf(), contact);
    engine.makeLayout(ctx, bounds(), layoutDirection());
    // There is no view on this path, so an override of prepareDraw must accept a null one.
    prepareDraw(painter, nullptr, engine);
    engine.drawLayoutToView(ctx, painter, nullptr);
}

// ---------------------------------------------------------------- font

QString KTDEAutoLayoutItem::fontDisplayName() const
{
    if (auto f = KTDEFonts::fontWithName(m_fontName, 12))
        return f->displayName();
    // A font that cannot be found still shows under its stored name.
    return m_fontName;
}

void KTDEAutoLayoutItem::changed()
{
    // Raised before the report, so a drawing set off by didChange already sees that the layout is
    // stale.
    m_needMakeLayout = true;
    link().didChange();
}

void KTDEAutoLayoutItem::setContents(const QString &text)
{
    if (text == m_contents)
        return;
    const QString old = m_contents;
    // The undo action calls this same setter with the old text, so undoing registers the opposite
    // step in turn. The equality test above keeps unchanged text from adding an empty step.
    KTDEItemUndo::registerUndo<KTDEAutoLayoutItem>(this, [old](KTDEAutoLayoutItem &o) { o.setContents(old); });
    m_contents = text;
    link().didChange();
}

void KTDEAutoLayoutItem::setVertical(bool on)
{
    if (on == m_isVertical)
        return;
    const bool old = m_isVertical;
    KTDEItemUndo::registerUndo<KTDEAutoLayoutItem>(this, [old](KTDEAutoLayoutItem &o) { o.setVertical(old); });
    m_isVertical = on;
    changed();
}

void KTDEAutoLayoutItem::setFontName(const QString &name)
{
    if (name == m_fontName)
        return;
    const QString old = m_fontName;
    KTDEItemUndo::registerUndo<KTDEAutoLayoutItem>(this, [old](KTDEAutoLayoutItem &o) { o.setFontName(old); });
    m_fontName = name;
    changed();
}

void KTDEAutoLayoutItem::setFontColor(const vp::Color &color)
{
    if (color == m_fontColor)
        return;
    const vp::Color old = m_fontColor;
    KTDEItemUndo::registerUndo<KTDEAutoLayoutItem>(this, [old](KTDEAutoLayoutItem &o) { o.setFontColor(old); });
    m_fontColor = color;
    changed();
}

void KTDEAutoLayoutItem::setDetailFontSize(qint64 size)
{
    if (size == m_detailFontSize)
        return;
    const qint64 old = m_detailFontSize;
    KTDEItemUndo::registerUndo<KTDEAutoLayoutItem>(this, [old](KTDEAutoLayoutItem &o) { o.setDetailFontSize(old); });
    m_detailFontSize = size;
    changed();
}

QVariantMap KTDEAutoLayoutItem::fontAttribute() const
{
    vp::TextAttributes a;
    // The 12 points only serve to build a font object; the item's real size is the separate
    // percentage in m_detailFontSize. The fallback makes sure the dictionary carries the name even
    // when the lookup fails.
    a.font = KTDEFonts::fontWithName(m_fontName, 12).value_or(vp::Font::named(m_fontName, 12));
    a.foregroundColor = m_fontColor;
    vp::ParagraphStyle p;
    p.alignment = vp::TextAlignment::Center;
    a.paragraphStyle = p;
    return vp::AttributedString::attributeDictionary(a);
}

void KTDEAutoLayoutItem::setFontAttributeDictionary(const QVariantMap &attributes)
{
    const vp::TextAttributes a = vp::AttributedString::attributesFromDictionary(attributes);
    // Only name and colour are taken over. A missing entry or an empty name keeps the present
    // value, and the font's size and the paragraph style are ignored.
    if (a.font && !a.font->postScriptName().isEmpty())
        m_fontName = a.font->postScriptName();
    if (a.foregroundColor)
        m_fontColor = *a.foregroundColor;
    m_needMakeLayout = true;
}

bool KTDEAutoLayoutItem::passesFontCheck(KTDEFontCheck check) const
{
    if (check == KTDEFontCheck::Installed) {
        return KTDEFonts::isInstalledFont(m_fontName);
    }
    // The family check needs a real font, so a name that does not resolve fails it.
    const auto f = KTDEFonts::fontWithName(m_fontName, 12);
    return f && KTDEFonts::isContainedAvailableFontFamiliesFont(*f);
}

void KTDEAutoLayoutItem::useSystemFontIfNeed()
{
    if (passesFontCheck(KTDEFontCheck::Installed) && passesFontCheck(KTDEFontCheck::AvailableFamily))
        return;
    // Written directly, without an undo step or a change report; only the layout flag follows.
    m_fontName = KTDEFonts::systemFontOfSize(12).postScriptName();
    m_needMakeLayout = true;
}

QVariant KTDEAutoLayoutItem::valueForKey(const QString &key) const
{
    if (key == QLatin1String("fontName"))
        return m_fontName;
    if (key == QLatin1String("detailFontSize"))
        return m_detailFontSize;
    return KTDEObject::valueForKey(key);
}

bool KTDEAutoLayoutItem::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("fontName")) {
        setFontName(value.toString());
        return true;
    }
    if (key == QLatin1String("detailFontSize")) {
        setDetailFontSize(value.toLongLong());
        return true;
    }
    return KTDEObject::setValueForKey(value, key);
}

void KTDEAutoLayoutItem::copyAutoLayoutBaseTo(KTDEAutoLayoutItem &c) const
{
    KTDECopyItemBase(*this, c);
    c.m_fontName = m_fontName;
    c.m_fontColor = m_fontColor;
    c.m_detailFontSize = m_detailFontSize;
    // The copy has its own engine with nothing laid out yet, so it must start with a layout of its
    // own.
    c.m_needMakeLayout = true;
}

// ---------------------------------------------------------------- stored form

void KTDEAutoLayoutItem::loadFontAttribute(const QVariantMap &plist, const QString &key)
{
    // An absent entry or one of another type leaves the current font and colour alone.
    const QVariant v = archivedValue(plist, key);
    if (v.typeId() == QMetaType::QVariantMap)
        setFontAttributeDictionary(v.toMap());
}
