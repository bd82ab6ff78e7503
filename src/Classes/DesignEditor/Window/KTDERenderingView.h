// Draws a design once per page for printing, previews and images: page n
// shows the design laid out for the n-th addressee of the print list.
//
// The view never touches the design's live items. At creation it takes a
// print copy of every item (through the items' property-list form); each
// page binds the copies to its addressee, draws them with painter
// transforms for the print position and puts their geometry back, so the
// design stays exactly as it was, with no undo step and no change mark,
// whatever a page does.
//
// Subclasses (label sheets, online-print images) override the hooks.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"
#include "Classes/DesignEditor/Window/KTDERenderingInfo.h"
#include "Platform/Print/PageRenderer.h"

#include <QList>
#include <limits>
#include <optional>

class ContactXMLItem;
class KTDEDocument;

class KTDERenderingView : public vp::PageSource {
public:
    // graphics: the design's items (index 0 is the front-most). document:
    // the design they belong to (for what items read of it, e.g. the sender).
    KTDERenderingView(const QList<KTDEObjectRef> &graphics, KTDEDocument *document = nullptr);
    ~KTDERenderingView() override;

    void setRenderingInfo(const KTDERenderingInfo &info) { m_renderingInfo = info; }
    const KTDERenderingInfo &renderingInfo() const { return m_renderingInfo; }
    void setPrintArray(const QList<ContactXMLItem *> &contacts) { m_printArray = contacts; }
    const QList<ContactXMLItem *> &printArray() const { return m_printArray; }
    void setTotalPages(qint64 pages) { m_totalPages = pages; }
    qint64 totalPages() const { return m_totalPages; }
    // The addressees handed out while a spooled job was drawn, in drawing
    // order, duplicates included.
    const QList<ContactXMLItem *> &newlyMarkedArray() const { return m_newlyMarkedArray; }
    void clearNewlyMarkedArray() { m_newlyMarkedArray.clear(); }

    // The addressee of a 1-based position, or none past the list; recorded
    // as printed when the job is spooled.
    ContactXMLItem *contactXMLItemAtIndex(qint64 position, vp::JobDisposition disposition);

    int pageCount() const override { return int(m_totalPages); }
    // Draws with the design's undo registration off, so nothing a page does
    // can reach the design's undo stack.
    bool drawPage(QPainter &painter, const vp::PageContext &context, vp::Error *error) final;
    // The items at the back and at the front that draw the same for every
    // addressee are the card's shared layers; what lies between them (from
    // the first item that reads the addressee to the last) is each page's own.
    SharedLayers sharedLayers() const override;

    // The print copies, for subclasses and tests.
    const QList<KTDEObjectRef> &printItems() const { return m_items; }

protected:
    // One page's drawing: the card page here, label sheets in the subclass.
    virtual bool drawPageContents(QPainter &painter, const vp::PageContext &context, vp::Error *error);
    // Hooks of the card page, in the order drawPage calls them.
    virtual QRectF settingRectProcess(const QRectF &rect) { return rect; }
    virtual void beforeDrawingProcess(QPainter &, const QRectF &) {}
    // Narrows the page's clip (base: to the printable area moved by the
    // page's origin).
    virtual QRectF clipProcess(const QRectF &rect, const KTDERenderingInfo &info, const QRectF &clip);
    // False: the item is not drawn on this page.
    virtual bool correctProcess(const QRectF &, KTDEObject &) { return true; }
    virtual void drawProcess(QPainter &painter, KTDEObject &item);
    virtual void afterDrawingProcess(QPainter &, const QRectF &) {}
    // Whether a PDF run may write a card's fills (a barcode's bars) after the
    // rest of its page; a label sheet, whose labels touch, keeps them where
    // they are drawn, as one label's check cannot see the next label's items.
    virtual bool movesFillsToPageEnd() const { return true; }

    // Binds every copy to the addressee (none unbinds); while bound, the
    // items read the addressee's fields once for the card.
    void bindItems(ContactXMLItem *contact);
    // Draws the copies from index back to index front (0: the front-most),
    // from the back to the front, moved by offset, clipped to clip, and puts
    // their geometry back afterwards. Items inside the clip are drawn
    // unclipped: every clip costs a clip path per drawing in PDF.
    void drawItems(QPainter &painter, QPointF offset, const QRectF &clip, bool withHooks, const QRectF &rect,
                   qsizetype front = 0, qsizetype back = std::numeric_limits<qsizetype>::max());
    void startPrinting();
    void stopPrinting();
    // Whether item, drawn by drawItems on device through toDevice, would put
    // anything within a point of deviceRect (in the device's coordinates).
    bool inksNear(KTDEObject &item, const QRectF &deviceRect, const QPaintDevice &device, const QTransform &toDevice,
                  QPointF offset, bool withHooks, const QRectF &rect);
    KTDEDocument *document() const;

private:
    QList<KTDEObjectRef> m_items;
    std::weak_ptr<KTDEDocument *> m_document;
    KTDERenderingInfo m_renderingInfo;
    QList<ContactXMLItem *> m_printArray;
    QList<ContactXMLItem *> m_newlyMarkedArray;
    qint64 m_totalPages = 1;
    std::optional<KTDEContactFields::CardScope> m_card;
    // How many copies at the back and at the front draw the same for every addressee.
    qsizetype m_sameAtBack = 0;
    qsizetype m_sameAtFront = 0;
};
