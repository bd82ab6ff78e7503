// The date item: text made from the clock at each drawing, font, colour,
// alignment, kerning, direction, numerals and format type with undo, and its
// property-list form.
#include "Classes/DesignEditor/Items/KTDEDate.h"

#include "Classes/DesignEditor/Items/KTDEDrawnTextLayouts.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/Util/KTDateFormatter.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/TextLayout.h"

#include <QPainter>
#include <cmath>

// Holds a date's text attributes in a text storage and replaces the characters there with the
// current date at each drawing. The storage therefore serves as the carrier of font, colour,
// alignment and kerning, and has to keep at least one character for them. The setters skip values
// that change nothing, register an undo step through themselves and announce the change. Size
// measuring sees whatever text the storage holds at that moment, which is the last one drawn.
// Loading a property list runs through the same setters, in an order that matters.
KTDE_REGISTER_ITEM(KTDEDate)

namespace {

struct DateLayouts {
    vp::TextLayout horizontal;
};

DateLayouts &layouts()
{
    // Shared by all date items and never destroyed; requiredSize clears the text when it has
    // finished.
    static DateLayouts *l = new DateLayouts;
    return *l;
}

double capped(double v) { return std::min(v, vp::TextLayout::LargeContainerExtent); }

QColor knobColor() { return QColor::fromRgbF(0.3, 0.3, 0.3); }

// Translates the stored index, whose order is this item's own, into the platform's value. Any
// index outside 0 to 3 becomes Natural, which alignment() reports as 0.
vp::TextAlignment platformAlignmentForIndex(qint64 index)
{
    switch (index) {
    case 0: return vp::TextAlignment::Left;
    case 1: return vp::TextAlignment::Center;
    case 2: return vp::TextAlignment::Right;
    case 3: return vp::TextAlignment::Justified;
    default: return vp::TextAlignment::Natural;
    }
}

// Format types the date formatter knows.
bool isKnownFormatType(qint64 t) { return (t >= 0 && t <= 9) || (t >= 100 && t <= 102); }

} // namespace

KTDEDate::KTDEDate() : m_contents(std::make_shared<KTDETextStorage>())
{
    // A tall box writes vertically; once on the design the direction is
    // set as the user would (without an undo step).
    setEditing(std::make_unique<KTDEItemCreationSteps>(
        *this,
        [this](bool created) {
            // The direction is set directly here, without undo or notice. Only a box taller than
            // wide turns vertical, and a failed creation leaves the direction alone.
            if (created)
                m_isVertical = bounds().width() < bounds().height();
        },
        [this] {
            // setVertical would register an undo step, so registration is off around it. The two
            // calls must stay balanced, and both are skipped when there is no undo manager.
            vp::UndoManager *um = link().undoManager();
            if (um)
                um->disableUndoRegistration();
            // Here a square box counts as vertical too: 50 by 50 stays horizontal in the first
            // step and turns vertical in this one.
            setVertical(bounds().width() <= bounds().height());
            if (um)
                um->enableUndoRegistration();
        }));
    style().setStrokeDrawable(false);
    // The date's colour is its text's; a fill colour has no part in it.
    style().setFillColorTaker([](const KTDEColorRef &) {});
    KTDETextStorage::registerArchiveCoders();
    vp::TextAttributes a;
    a.font = KTDEFonts::systemFontOfSize(12);
    a.foregroundColor = vp::Color::black();
    vp::ParagraphStyle p;
    p.alignment = vp::TextAlignment::Left;
    a.paragraphStyle = p;
    a.kern = 0;
    // A single space rather than empty text, because attributes need a character to sit on. With
    // empty storage font() would have nothing to return and the attribute setters would drop their
    // changes.
    m_contents->setAttributedString(vp::AttributedString(QStringLiteral(" "), a));
}

KTDEDate::~KTDEDate() = default;

std::shared_ptr<KTDEObject> KTDEDate::copy() const
{
    auto c = std::make_shared<KTDEDate>();
    KTDECopyItemBase(*this, *c);
    c->setContents(m_contents->attributedString());
    return c;
}

void KTDEDate::calledOperationAPI() const { sendUsageReport(); }

void KTDEDate::sendUsageReport() { KTDEUsageReport::send(QString::fromLatin1(kDesignDateFunctionNo)); }

// ---------------------------------------------------------------- text

void KTDEDate::setContents(const vp::AttributedString &text)
{
    // No undo step and no change notice: the setters and loaders around it handle the item's
    // state, and the text itself is remade at the next drawing.
    m_contents->replaceCharacters(m_contents->wholeRange(), text);
}

void KTDEDate::setContents(const QString &plainText)
{
    // drawItem comes through here at each drawing, so a notice or undo step at this place would
    // turn plain repainting into an edit.
    m_contents->replaceCharacters(m_contents->wholeRange(), plainText);
}

QString KTDEDate::createDateString() const
{
    // The clock is read once, so that the day tested against the kept text and the day given to
    // the formatter cannot fall on different sides of midnight.
    const QDateTime now = vp::Clock::now();
    // The text names the day in the program's zone (its era included), so it
    // changes only with the day, the zone, the format and the numerals: a
    // print run makes it once, not once a card.
    const vp::TimeZone zone = vp::TimeZone::local();
    const QDate day = zone.isValid() ? zone.toZone(now).date() : QDate();
    const bool byDay = day.isValid();
    // All four parts must match. Drawings at 10:00 and 16:00 of one day share a text, while a new
    // day, another zone, format or numeral setting makes a new one.
    if (byDay && m_lastDateText && m_lastDateText->day == day && m_lastDateText->zone == zone.identifier() &&
        m_lastDateText->formatType == m_dateFormatType && m_lastDateText->kanji == m_isKanji)
        return m_lastDateText->text;
    const KTDateFormatter f(now.toLocalTime(), m_dateFormatType);
    QString text = f.formattedDateWithIsKanji(m_isKanji);
    // Without a valid zone or day there is no key to compare later, so the kept text is dropped
    // and the next call formats again.
    if (byDay)
        m_lastDateText = DateText{zone.identifier(), day, m_dateFormatType, m_isKanji, text};
    else
        m_lastDateText.reset();
    return text;
}

void KTDEDate::drawItem(QPainter &p, KTDEDesignViewInterface *view, bool)
{
    const QRectF b = bounds();
    // An item being edited shows only a frame one point outside its bounds; the storage is left
    // untouched.
    if (view && view->editingGraphic() == this) {
        p.save();
        p.setPen(QPen(knobColor(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(b.adjusted(-1, -1, 1, 1));
        p.restore();
        return;
    }
    QString s = createDateString();
    // Vertical text gets the full-width forms of the full stop and slash. The change is made on a
    // local string, so the text kept by createDateString stays valid for either direction.
    if (m_isVertical) {
        s.replace(QLatin1Char('.'), QChar(0xFF0E));
        s.replace(QLatin1Char('/'), QChar(0xFF0F));
    }
    // Must come before setContents: an empty string would leave the storage without a character
    // and so lose the font and the other attributes.
    if (s.isEmpty())
        return;
    setContents(s);
    // Spreads the first character's attributes over the whole new text, so the date is always
    // drawn in one style.
    m_contents->setAttributes(m_contents->attributesAt(0), m_contents->wholeRange());

    p.save();
    // Clipping is limited to the bounds within any clip already set, and the save and restore
    // around it give the painter back unchanged.
    p.setClipRect(b, Qt::IntersectClip);
    vp::AttributedString text = m_contents->attributedString();
    // The vertical form is set on a local copy, so it reaches neither the storage nor the archived
    // text.
    text.setVerticalGlyphForm(m_isVertical ? 1 : 0, {0, text.length()});
    vp::TextLayout &L = KTDEDrawnTextLayouts::layoutFor(
        this, text, m_isVertical ? QSizeF(b.height(), b.width()) : QSizeF(b.width(), b.height()), m_isVertical,
        m_isVertical && !m_isKanji);
    // If not even the first line fits, nothing is drawn.
    if (L.characterRangeThatFits().length > 0 && L.firstLineFits())
        L.draw(p, b.topLeft());
    p.restore();
}

// ---------------------------------------------------------------- sizes

QSizeF KTDEDate::maxSize() const
{
    // A document with a non-empty size sets the limit; without one the base class's limit holds.
    if (KTDEDocument *d = link().document())
        if (!d->printSettings().documentSize().isEmpty())
            return d->printSettings().documentSize();
    return KTDEObject::maxSize();
}

// Measures the text now in the storage, not a fresh date: before the first drawing of a new item
// that is the single space. The limit restricts the width only, and the result is never below
// minSize.
QSizeF KTDEDate::requiredSize(double limit) const
{
    const QSizeF m = minSize();
    if (m_contents->isEmpty())
        return m;
    const QSizeF mx = maxSize();
    vp::TextLayout &L = layouts().horizontal;
    L.setContainerSize(QSizeF(capped(std::min(mx.width(), limit)), capped(mx.height())));
    L.setAttributedString(m_contents->attributedString());
    const QRectF u = L.usedRect();
    L.setAttributedString(vp::AttributedString());
    // One point is added to the used width but none to the height: 80 by 14 needs 81 by 14, if the
    // minimum is smaller.
    return QSizeF(std::max(m.width(), u.width() + 1), std::max(m.height(), u.height()));
}

void KTDEDate::makeNaturalSize()
{
    // Only the size changes; the top-left corner stays where it is.
    QRectF b = bounds();
    b.setSize(requiredSize(vp::TextLayout::LargeContainerExtent));
    setBounds(b);
}

void KTDEDate::setBounds(const QRectF &r)
{
    // Width and height are raised to the minimum separately, so a box too narrow but tall enough
    // keeps its height.
    const QSizeF m = minSize();
    QRectF c = r;
    c.setWidth(std::max(c.width(), m.width()));
    c.setHeight(std::max(c.height(), m.height()));
    KTDEObject::setBounds(c);
}

// ---------------------------------------------------------------- direction, numerals, format

void KTDEDate::setVertical(bool vertical)
{
    // An unchanged value returns early, so it leaves neither an undo step nor a change notice.
    if (vertical == m_isVertical)
        return;
    const bool old = m_isVertical;
    // The step calls this setter again with the old value, which in turn registers the way back
    // for redo.
    KTDEItemUndo::registerUndo<KTDEDate>(this, [old](KTDEDate &o) { o.setVertical(old); });
    m_isVertical = vertical;
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Direction"));
    link().didChange();
}

void KTDEDate::setIsKanji(bool kanji)
{
    if (kanji == m_isKanji)
        return;
    // A format that has no form with these numerals is exchanged first, with an undo step of its
    // own. Undone in reverse order, the numerals go back before the format does. The action name
    // set further down replaces the one left by the format change.
    if (kanji && KTDateFormatter::formatTypeIsNotKanji(m_dateFormatType))
        setDateFormatType(KTDateFormatter::alternativeFormatForIsKanji(m_dateFormatType, true));
    const bool old = m_isKanji;
    KTDEItemUndo::registerUndo<KTDEDate>(this, [old](KTDEDate &o) { o.setIsKanji(old); });
    m_isKanji = kanji;
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Numeric Notation"));
    link().didChange();
}

// The type is stored as given, without a range check; for property lists the check is in
// validatePropertyList.
void KTDEDate::setDateFormatType(qint64 type)
{
    if (type == m_dateFormatType)
        return;
    const qint64 old = m_dateFormatType;
    KTDEItemUndo::registerUndo<KTDEDate>(this, [old](KTDEDate &o) { o.setDateFormatType(old); });
    m_dateFormatType = type;
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Date Format"));
    link().didChange();
}

// ---------------------------------------------------------------- font and attributes

void KTDEDate::setContentsAttribute(const std::function<void(vp::TextAttributes &)> &change)
{
    // Starts from the first character's attributes and writes the changed set over the whole text,
    // so any differences between characters are levelled. With empty storage the change is made on
    // a temporary and lost, though the notice is still sent. Registers no undo; that is left to
    // the callers.
    vp::TextAttributes a = m_contents->isEmpty() ? vp::TextAttributes() : m_contents->attributesAt(0);
    change(a);
    if (!m_contents->isEmpty())
        m_contents->setAttributes(a, m_contents->wholeRange());
    link().didChange();
}

std::optional<vp::TextAttributes> KTDEDate::contentsAttributes() const
{
    // No value means there is no character to ask, which callers must tell apart from attributes
    // with unset fields.
    if (m_contents->isEmpty())
        return std::nullopt;
    return m_contents->attributesAt(0);
}

std::optional<vp::Font> KTDEDate::font() const
{
    if (m_contents->isEmpty())
        return std::nullopt;
    return m_contents->attributesAt(0).font;
}

// Changes the font without an undo step; setFontName and setFontSize register theirs before
// calling it.
void KTDEDate::setFont(const vp::Font &f)
{
    setContentsAttribute([&](vp::TextAttributes &a) { a.font = f; });
}

QString KTDEDate::fontName() const
{
    const std::optional<vp::Font> f = font();
    return f ? f->displayName() : QString();
}

double KTDEDate::fontSize() const
{
    const std::optional<vp::Font> f = font();
    return f ? f->pointSize() : 0;
}

void KTDEDate::setFontName(const QString &displayName)
{
    if (displayName == fontName())
        return;
    // The present size is carried over to the new font, with 12 standing in when there is none.
    const double size = fontSize() > 0 ? fontSize() : 12;
    const vp::Font f = KTDEFonts::fontFromLocalizedFontName(displayName, size);
    // An unknown name ends here, before the undo step is registered, so a failed change leaves
    // nothing to undo.
    if (!f.isValid())
        return;
    const QString old = fontName();
    KTDEItemUndo::registerUndo<KTDEDate>(this, [old](KTDEDate &o) { o.setFontName(old); });
    setFont(f);
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Font"));
    link().didChange();
}

void KTDEDate::setFontSize(double size)
{
    // Infinite, NaN, zero and negative sizes are ignored without a message.
    if (!std::isfinite(size) || size <= 0 || size == fontSize())
        return;
    // The same face is looked up again by its PostScript name at the new size; text without a font
    // gets the system font. If the lookup fails the old font stays.
    const std::optional<vp::Font> cur = font();
    const std::optional<vp::Font> f = cur ? KTDEFonts::fontWithName(cur->postScriptName(), size)
                                          : std::optional<vp::Font>(KTDEFonts::systemFontOfSize(size));
    if (!f)
        return;
    // Has to be read before setFont, or the undo step would hold the new size.
    const double old = fontSize();
    KTDEItemUndo::registerUndo<KTDEDate>(this, [old](KTDEDate &o) { o.setFontSize(old); });
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Size"));
    setFont(*f);
}

vp::Color KTDEDate::fontColor() const
{
    if (m_contents->isEmpty())
        return vp::Color::black();
    // Text without a colour attribute counts as black, so setting black on it is treated as no
    // change.
    return m_contents->attributesAt(0).foregroundColor.value_or(vp::Color::black());
}

void KTDEDate::setFontColor(const vp::Color &color)
{
    if (color == fontColor())
        return;
    const vp::Color old = fontColor();
    KTDEItemUndo::registerUndo<KTDEDate>(this, [old](KTDEDate &o) { o.setFontColor(old); });
    setContentsAttribute([&](vp::TextAttributes &a) { a.foregroundColor = color; });
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Font Color"));
    link().didChange();
}

// Gives the platform's own number for the alignment, unlike alignment(), which gives this item's
// index. The two numberings must not be mixed. A missing paragraph style reads as 0.
int KTDEDate::textAlignment() const
{
    const std::optional<vp::TextAttributes> a = contentsAttributes();
    if (!a || !a->paragraphStyle)
        return 0;
    return int(a->paragraphStyle->alignment);
}

qint64 KTDEDate::alignment() const
{
    const std::optional<vp::TextAttributes> a = contentsAttributes();
    if (!a || !a->paragraphStyle)
        return 0;
    // The inverse of platformAlignmentForIndex for 0 to 3. Left and Natural both give 0, so the
    // index cannot tell them apart.
    switch (a->paragraphStyle->alignment) {
    case vp::TextAlignment::Right: return 2;
    case vp::TextAlignment::Center: return 1;
    case vp::TextAlignment::Justified: return 3;
    default: return 0;
    }
}

void KTDEDate::writeParagraphAlignment(vp::TextAlignment alignment)
{
    setContentsAttribute([&](vp::TextAttributes &a) {
        // Only the alignment is exchanged; the other paragraph settings are kept, and a default
        // style is made when there is none.
        vp::ParagraphStyle p = a.paragraphStyle.value_or(vp::ParagraphStyle());
        p.alignment = alignment;
        a.paragraphStyle = p;
    });
}

void KTDEDate::setAlignment(qint64 index)
{
    // Since Natural text also reads as 0, asking for index 0 there changes nothing and the text
    // stays Natural.
    if (index == alignment())
        return;
    const qint64 old = alignment();
    KTDEItemUndo::registerUndo<KTDEDate>(this, [old](KTDEDate &o) { o.setAlignment(old); });
    writeParagraphAlignment(platformAlignmentForIndex(index));
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Align"));
    link().didChange();
}

void KTDEDate::setTextAlignment(int platformAlignment)
{
    // The number is cast straight to the enumeration below, so anything outside 0 to 4 is turned
    // away first.
    if (platformAlignment == textAlignment() || platformAlignment < 0 || platformAlignment > 4)
        return;
    const int old = textAlignment();
    KTDEItemUndo::registerUndo<KTDEDate>(this, [old](KTDEDate &o) { o.setTextAlignment(old); });
    writeParagraphAlignment(vp::TextAlignment(platformAlignment));
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Align"));
    link().didChange();
}

double KTDEDate::kerning() const
{
    const std::optional<vp::TextAttributes> a = contentsAttributes();
    // A missing kerning attribute reads as 0, so setting 0 on such text is no change.
    return a && a->kern ? *a->kern : 0;
}

void KTDEDate::setKerning(double kern)
{
    // NaN has to be refused explicitly: it equals nothing, so the comparison with the present
    // value would let it through.
    if (!std::isfinite(kern) || kern == kerning())
        return;
    const double old = kerning();
    KTDEItemUndo::registerUndo<KTDEDate>(this, [old](KTDEDate &o) { o.setKerning(old); });
    setContentsAttribute([&](vp::TextAttributes &a) { a.kern = kern; });
    KTDEItemUndo::setUndoActionName(*this, QStringLiteral("Set Kerning"));
    link().didChange();
}

bool KTDEDate::passesFontCheck(KTDEFontCheck check) const
{
    // Installed looks the font up by its PostScript name, while any other check asks whether it
    // belongs to the available families. A missing or invalid font fails either way.
    if (check == KTDEFontCheck::Installed) {
        const std::optional<vp::Font> f = font();
        if (!f || !f->isValid())
            return false;
        return KTDEFonts::isInstalledFont(f->postScriptName());
    }
    const std::optional<vp::Font> f = font();
    if (!f || !f->isValid())
        return false;
    return KTDEFonts::isContainedAvailableFontFamiliesFont(*f);
}

void KTDEDate::useSystemFontIfNeed()
{
    // Failing either check is enough. The replacement is always 12 points, whatever the size was,
    // and leaves no undo step.
    if (!passesFontCheck(KTDEFontCheck::Installed) || !passesFontCheck(KTDEFontCheck::AvailableFamily))
        setFont(KTDEFonts::systemFontOfSize(12));
}

// ---------------------------------------------------------------- property list

QVariantMap KTDEDate::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    const QByteArray text = KTDETextStorage::archivedData(m_contents->attributedString());
    // An empty archive is left out entirely, as validatePropertyList would reject data that does
    // not decode.
    if (!text.isEmpty())
        d.insert(QStringLiteral("Date"), text);
    // The flags are written as strings, not booleans; validatePropertyList accepts them in no
    // other type.
    d.insert(QStringLiteral("IsVertical"), m_isVertical ? "YES" : "NO");
    d.insert(QStringLiteral("IsKanji"), m_isKanji ? "YES" : "NO");
    d.insert(QStringLiteral("DateFormatType"), m_dateFormatType);
    return d;
}

void KTDEDate::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEObject::loadPropertyListRepresentation(p);
    // This text mainly brings back the attributes, since its characters are replaced at the next
    // drawing. Data that does not decode is passed over.
    if (p.contains(QStringLiteral("Date")))
        if (auto t = KTDETextStorage::textFromArchivedData(p.value(QStringLiteral("Date")).toByteArray()))
            setContents(*t);
    if (p.contains(QStringLiteral("IsVertical")))
        setVertical(KTDEObjectPlist::yes(p.value(QStringLiteral("IsVertical"))));
    if (p.contains(QStringLiteral("IsKanji")))
        setIsKanji(KTDEObjectPlist::yes(p.value(QStringLiteral("IsKanji"))));
    // Has to come after the numerals: setIsKanji may exchange the format for an alternative, and
    // the stored type must have the last word. Loaded the other way round, a stored format could
    // be replaced.
    if (p.contains(QStringLiteral("DateFormatType")))
        setDateFormatType(p.value(QStringLiteral("DateFormatType")).toLongLong());
}

bool KTDEDate::validatePropertyList(const QVariantMap &p, vp::Error *error, int) const
{
    if (!KTDEObject::validatePropertyList(p, error))
        return false;
    // Every key is optional, but one that is present must have the right type, and the text must
    // decode.
    if (p.contains(QStringLiteral("Date"))) {
        const QVariant v = p.value(QStringLiteral("Date"));
        if (v.typeId() != QMetaType::QByteArray || !KTDETextStorage::textFromArchivedData(v.toByteArray()))
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("Date")));
    }
    for (const char *key : {"IsVertical", "IsKanji"}) {
        const QString k = QString::fromLatin1(key);
        if (p.contains(k) && p.value(k).typeId() != QMetaType::QString)
            return vp::setError(error, KTDEObjectPlist::damaged(k));
    }
    if (p.contains(QStringLiteral("DateFormatType"))) {
        bool ok = false;
        const QVariant v = p.value(QStringLiteral("DateFormatType"));
        const qint64 t = v.toLongLong(&ok);
        // The string test is needed because a text such as "5" converts to a number without error.
        // Of the numbers, 0 to 9 and 100 to 102 pass, so 10 is reported as damaged and 101 is
        // accepted.
        if (!ok || v.typeId() == QMetaType::QString || !isKnownFormatType(t))
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("DateFormatType")));
    }
    return true;
}
