// The common base of the automatic items that own a layout engine: the
// engine and its new-layout flag, the contact an item shows (the canvas's
// selected contact, or the contact set for printing), the item's stored text
// and its direction, the digit or text font and colour with its size
// percentage, the font checks, and drawing — the
// cached layout for the live item, or a private one-off layout for any
// contact (print runs draw one page per addressee without rebinding items).
#pragma once

#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Layout/KTDEAutoLayout.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <functional>
#include <memory>

class ContactXMLItem;

class KTDEAutoLayoutItem : public KTDEObject {
public:
    ~KTDEAutoLayoutItem() override;

    // The contact the canvas shows (its first selected contact), installed by
    // the design window for every automatic item (KTDEAutoItemSupport). Without
    // one, or without a view, the item's own contact (state().setContactXMLItem) is used.
    using SelectedContactProvider = std::function<const ContactXMLItem *(KTDEDesignViewInterface *view)>;
    static void setSelectedContactProvider(SelectedContactProvider provider);
    const ContactXMLItem *contactForView(KTDEDesignViewInterface *view) const;

    void setBounds(const QRectF &r) override;
    void setDocument(KTDEDocument *document) override;
    void drawItem(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    // Lays the item out for a contact in a private engine and draws it; the
    // live item's layout and contact are left as they are. Without a
    // context, the item's own (see setLayoutContext).
    void drawForContact(QPainter &painter, const ContactXMLItem *contact, KTDELayoutContext *context = nullptr) const;

    // The context the item lays out and draws in: the one given (a print
    // run's, for items drawn on its thread), else the calling thread's.
    void setLayoutContext(std::shared_ptr<KTDELayoutContext> context) { m_context = std::move(context); }
    KTDELayoutContext &layoutContext() const;

    // The engine of the last layout made for drawing.
    const KTDEAutoLayout &autoLayouter() const { return *m_engine; }
    KTDEAutoLayout &autoLayouter() { return *m_engine; }
    bool needsLayout() const { return m_needMakeLayout || m_contactChanged; }
    void setNeedsLayout() { m_needMakeLayout = true; }

    // The item's stored text: what it shows without a contact and measures
    // for its natural size.
    QString contents() const { return m_contents; }
    void setContents(const QString &text);
    // Vertical or horizontal layout (an item may keep the flag elsewhere).
    virtual bool isVertical() const { return m_isVertical; }
    virtual void setVertical(bool on);

    // Font, colour and size percentage of the text.
    QString fontName() const { return m_fontName; }
    QString fontDisplayName() const;
    vp::Color fontColor() const { return m_fontColor; }
    qint64 detailFontSize() const { return m_detailFontSize; }
    void setFontName(const QString &name);
    void setFontColor(const vp::Color &color);
    void setDetailFontSize(qint64 size);
    // The font attributes as a platform attribute dictionary ("NSFont", "NSColor").
    QVariantMap fontAttribute() const;
    void setFontAttributeDictionary(const QVariantMap &attributes);

    // The size the item's own text needs (the minimum size without one).
    QSizeF requiredSize(double widthLimit) const;
    void makeNaturalSize() override;

    QSizeF maxSize() const override;
    bool passesFontCheck(KTDEFontCheck check) const override;
    void useSystemFontIfNeed() override;

    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

protected:
    KTDEAutoLayoutItem(qint64 layoutType, const QString &fontName, qint64 detailFontSize);
    // Fills the (cleared) buffer and the engine's parameters for a contact.
    virtual void fillEngine(KTDEAutoLayout &engine, AtLayChar &buffer, const ContactXMLItem *contact) const = 0;
    // What of a contact the item's layout reads, when the item can say so
    // (null when it cannot): a new contact with the same inputs keeps the
    // layout made for the one before, as printing one card per addressee
    // does for an item that is the same on every card.
    virtual QVariant contactLayoutInputs(const ContactXMLItem *) const { return {}; }
    virtual qint64 layoutDirection() const { return isVertical() ? KTDELayoutCore::Vertical : KTDELayoutCore::Horizontal; }
    // The text measured for the natural size (the stored contents).
    virtual QString naturalSizeText() const { return m_contents; }
    // Drawing before the entries (guide boxes, the postcode band).
    virtual void prepareDraw(QPainter &, KTDEDesignViewInterface *, KTDEAutoLayout &) const {}
    // A setter's common tail: relayout at the next drawing and report the change.
    void changed();
    void copyAutoLayoutBaseTo(KTDEAutoLayoutItem &c) const;
    // The font attributes from an archived entry of the stored form
    // (KTDEAutoItemArchive).
    void loadFontAttribute(const QVariantMap &plist, const QString &key);

    // The stored text and direction as read and copied (no undo, no change report).
    QString m_contents;
    bool m_isVertical = false;

private:
    void observe();

    std::unique_ptr<KTDEAutoLayout> m_engine;
    std::shared_ptr<KTDELayoutContext> m_context;
    bool m_needMakeLayout = true;
    // The contact changed since the last layout, which was made for these inputs.
    bool m_contactChanged = false;
    QVariant m_layoutInputs;
    QString m_fontName;
    vp::Color m_fontColor = vp::Color::black();
    qint64 m_detailFontSize;
    vp::ScopedObserver m_contactObserver;
};
