// The comment placeholder item.
#include "Classes/DesignEditor/Items/KTDEComment.h"

#include "Classes/DesignEditor/Items/KTDEDrawnTextLayouts.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/TextLayout.h"

#include <QPainter>

// Keeps a text storage in a resizable box, but always shows one fixed word when drawn. Text
// changes reach the item's change notice through an observer on the storage, which drawing lifts
// for a moment while it puts the shown word in. Measuring goes through one layout shared by all
// comments, separate from the cached layouts used for drawing. The text travels in the property
// list as archived data, which is validated by decoding it.
KTDE_REGISTER_ITEM(KTDEComment)

namespace {

vp::TextLayout &layout()
{
    // Created on first use and never destroyed. Whoever borrows it sets both the container and the
    // text, and clears the text afterwards.
    static vp::TextLayout *l = new vp::TextLayout;
    return *l;
}

double capped(double v) { return std::min(v, vp::TextLayout::LargeContainerExtent); }

const QString kShownText = QStringLiteral("Comment");

// The size the shown word takes on one line.
QSizeF shownTextSize()
{
    vp::TextLayout &L = layout();
    L.setContainerSize(QSizeF(vp::TextLayout::LargeContainerExtent, vp::TextLayout::LargeContainerExtent));
    L.setAttributedString(vp::AttributedString(kShownText));
    const QRectF used = L.usedRect();
    L.setAttributedString(vp::AttributedString());
    // One point of slack goes onto the width: a used width of 48 gives 49.
    return QSizeF(used.width() + 1, used.height());
}

// A comment has no size of its own for a new item without a dragged box (the
// design window's comment tool): it then starts as large as the word it shows,
// at the place the canvas gives new items.
class KTDECommentEditing : public KTDEItemEditing {
public:
    using KTDEItemEditing::KTDEItemEditing;
    // The base class gets the first try; only when it reports failure is the item sized from the
    // shown word. The result is still false if the bounds end up empty.
    bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override
    {
        if (KTDEItemEditing::createWithEvent(event, view))
            return true;
        KTDEObject &o = item();
        // The bounds change is bracketed by the two manipulateBounds calls, so both must stay
        // paired around it.
        o.manipulateBounds(true);
        o.setBounds(QRectF(o.bounds().topLeft(), shownTextSize()));
        o.manipulateBounds(false);
        return !o.bounds().isEmpty();
    }
};

} // namespace

// The text coders are registered here, before any comment can archive or read its text.
KTDEComment::KTDEComment() : m_contents(std::make_shared<KTDETextStorage>())
{
    style().setStrokeDrawable(false);
    setEditing(std::make_unique<KTDECommentEditing>(*this));
    KTDETextStorage::registerArchiveCoders();
    observeContents();
}

KTDEComment::~KTDEComment() = default;

void KTDEComment::observeContents()
{
    // Assigning the observer replaces an earlier subscription. The callback captures this, which
    // holds because the observer is a member and ends with the comment.
    m_contentsObserver = vp::NotificationCenter::defaultCenter().observe(
        QString::fromLatin1(KTDETextStorage::DidProcessEditingNotification), m_contents.get(),
        [this](const vp::Notification &) { link().didChange(); });
}

std::shared_ptr<KTDEObject> KTDEComment::copy() const
{
    // The copy gets the text in a storage of its own, so later edits of one do not show in the
    // other.
    auto c = std::make_shared<KTDEComment>();
    KTDECopyItemBase(*this, *c);
    c->setContents(m_contents->attributedString());
    return c;
}

void KTDEComment::setContents(const vp::AttributedString &text)
{
    // The old text is taken by value before the replacement. Undo runs through this same method,
    // which registers the opposite step for redo.
    const vp::AttributedString old = m_contents->attributedString();
    KTDEItemUndo::registerUndo<KTDEComment>(this, [old](KTDEComment &o) { o.setContents(old); });
    m_contents->replaceCharacters(m_contents->wholeRange(), text);
    link().didChange();
}

void KTDEComment::setContents(const QString &plainText) { setContents(vp::AttributedString(plainText)); }

void KTDEComment::drawInView(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    const QRectF b = bounds();
    if (style().drawsFill() && style().fillColor())
        p.fillRect(b, style().fillColor()->toQColor());
    // While the comment is being edited only its fill and a frame one point outside the bounds are
    // drawn, neither the text nor the base class's drawing.
    if (view && view->editingGraphic() == this) {
        p.save();
        p.setPen(QPen(QColor::fromRgbF(0.3, 0.3, 0.3), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(b.adjusted(-1, -1, 1, 1));
        p.restore();
        return;
    }
    // The shown text is set for display only: no undo step, no change notice.
    const vp::AttributedString plain(kShownText);
    if (m_contents->attributedString() != plain) {
        // With the observer dropped, the storage's notification cannot reach didChange in the
        // middle of a drawing. observeContents must follow, or later text edits would go
        // unnoticed.
        m_contentsObserver.reset();
        m_contents->setAttributedString(plain);
        observeContents();
    }
    // Laid out once for as long as the comment keeps its size.
    vp::TextLayout &L =
        KTDEDrawnTextLayouts::layoutFor(this, m_contents->attributedString(), QSizeF(b.width(), b.height()), false);
    if (L.characterRangeThatFits().length > 0)
        KTDEDrawnTextLayouts::draw(this, L, p, b.topLeft());
    KTDEObject::drawInView(p, view, selected);
}

QSizeF KTDEComment::maxSize() const
{
    // The document's size is the limit only when there is a document and its size is not empty;
    // otherwise the base class decides.
    if (KTDEDocument *d = link().document())
        if (!d->printSettings().documentSize().isEmpty())
            return d->printSettings().documentSize();
    return KTDEObject::maxSize();
}

// The limit narrows the width only; the height is bounded by maxSize. With a maximum width of 500
// and a limit of 200 the text wraps at 200. Empty text takes the minimum size.
QSizeF KTDEComment::requiredSize(double limit) const
{
    const QSizeF m = minSize();
    if (m_contents->isEmpty())
        return m;
    const QSizeF mx = maxSize();
    vp::TextLayout &L = layout();
    L.setContainerSize(QSizeF(capped(std::min(mx.width(), limit)), capped(mx.height())));
    L.setAttributedString(m_contents->attributedString());
    const QRectF u = L.usedRect();
    L.setAttributedString(vp::AttributedString());
    return QSizeF(std::max(m.width(), u.width() + 1), std::max(m.height(), u.height()));
}

void KTDEComment::makeNaturalSize()
{
    QRectF b = bounds();
    b.setSize(requiredSize(vp::TextLayout::LargeContainerExtent));
    setBounds(b);
}

// Too small a size is raised to the minimum with the top-left corner kept: if the minimum width is
// 10, a width of 4 at x = 30 becomes 30 to 40.
void KTDEComment::setBounds(const QRectF &r)
{
    const QSizeF m = minSize();
    QRectF c = r;
    c.setWidth(std::max(c.width(), m.width()));
    c.setHeight(std::max(c.height(), m.height()));
    KTDEObject::setBounds(c);
}

QVariant KTDEComment::valueForKey(const QString &key) const
{
    if (key == QLatin1String("fontAttribute"))
        return m_fontAttribute;
    if (key == QLatin1String("fontSizeType"))
        return m_fontSizeType;
    if (key == QLatin1String("fontSize"))
        return m_fontSize;
    return QVariant();
}

// Sets the field directly, with no undo step and no change notice. False means the key is not one
// of the three handled here; the base class is not asked.
bool KTDEComment::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("fontAttribute")) {
        m_fontAttribute = value.toMap();
        return true;
    }
    if (key == QLatin1String("fontSizeType")) {
        m_fontSizeType = value.toLongLong();
        return true;
    }
    if (key == QLatin1String("fontSize")) {
        m_fontSize = value.toDouble();
        return true;
    }
    return false;
}

QVariantMap KTDEComment::propertyListRepresentation() const
{
    QVariantMap d = KTDEObject::propertyListRepresentation();
    const QByteArray text = KTDETextStorage::archivedData(m_contents->attributedString());
    if (!text.isEmpty())
        d.insert(QStringLiteral("Comment"), text);
    return d;
}

void KTDEComment::loadPropertyListRepresentation(const QVariantMap &p)
{
    // The base fields come first. Text that cannot be decoded leaves the present contents as they
    // are.
    KTDEObject::loadPropertyListRepresentation(p);
    if (p.contains(QStringLiteral("Comment")))
        if (auto t = KTDETextStorage::textFromArchivedData(p.value(QStringLiteral("Comment")).toByteArray()))
            setContents(*t);
}

bool KTDEComment::validatePropertyList(const QVariantMap &p, vp::Error *error, int) const
{
    if (!KTDEObject::validatePropertyList(p, error))
        return false;
    // A missing text is accepted; one that is present must be a byte array that really decodes,
    // the same decoding the loading does.
    if (p.contains(QStringLiteral("Comment"))) {
        const QVariant v = p.value(QStringLiteral("Comment"));
        if (v.typeId() != QMetaType::QByteArray || !KTDETextStorage::textFromArchivedData(v.toByteArray()))
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("Comment")));
    }
    return true;
}
