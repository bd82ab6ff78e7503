// Card pages: one design per addressee, drawn from print copies.
#include "Classes/DesignEditor/Window/KTDERenderingView.h"

#include "Classes/DesignEditor/Items/KTDECompositeObject.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEPainterStateKeeper.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/InkProbe.h"
#include "Platform/Graphics/PageMarks.h"

#include <QPainter>

#include <cmath>

namespace {
// A copy the print may bind and lay out freely.
KTDEObjectRef printCopy(const KTDEObjectRef &item)
{
    vp::Error error;
    KTDEObjectRef copy = KTDEObjectPlist::itemFromPropertyList(item->propertyListRepresentation(), &error);
    return copy ? copy : item->copy();
}

// Undo registration is off while copies draw, so no layout an addressee
// causes can reach the design's undo stack.
class UndoRegistrationOff {
public:
    explicit UndoRegistrationOff(KTDEDocument *document) : m_um(document ? document->undoManager() : nullptr)
    {
        if (m_um)
            m_um->disableUndoRegistration();
    }
    ~UndoRegistrationOff()
    {
        if (m_um)
            m_um->enableUndoRegistration();
    }

private:
    vp::UndoManager *m_um;
};
}

KTDERenderingView::KTDERenderingView(const QList<KTDEObjectRef> &graphics, KTDEDocument *document)
{
    if (document)
        m_document = document->lifetimeToken();
    UndoRegistrationOff off(document);
    m_items.reserve(graphics.size());
    for (const KTDEObjectRef &g : graphics) {
        if (!g)
            continue;
        KTDEObjectRef c = printCopy(g);
        if (!c)
            continue;
        c->setDocument(document);
        m_items.append(c);
    }
    const auto same = [this](qsizetype i) { return m_items.at(i)->drawsTheSameForEveryAddressee(); };
    while (m_sameAtBack < m_items.size() && same(m_items.size() - 1 - m_sameAtBack))
        ++m_sameAtBack;
    // Every item the same: all of it is shared below, and each page's own drawing is empty.
    while (m_sameAtBack + m_sameAtFront < m_items.size() && same(m_sameAtFront))
        ++m_sameAtFront;
}

vp::PageSource::SharedLayers KTDERenderingView::sharedLayers() const
{
    return {m_sameAtBack > 0, m_sameAtFront > 0};
}

KTDERenderingView::~KTDERenderingView() = default;

KTDEDocument *KTDERenderingView::document() const
{
    const auto d = m_document.lock();
    return d ? *d : nullptr;
}

ContactXMLItem *KTDERenderingView::contactXMLItemAtIndex(qint64 position, vp::JobDisposition disposition)
{
    if (position < 1 || position > m_printArray.size())
        return nullptr;
    ContactXMLItem *c = m_printArray.at(position - 1);
    if (c && disposition == vp::JobDisposition::Spool)
        m_newlyMarkedArray.append(c);
    return c;
}

QRectF KTDERenderingView::clipProcess(const QRectF &rect, const KTDERenderingInfo &info, const QRectF &clip)
{
    return info.printableArea.isEmpty() ? clip : clip & info.printableArea.translated(rect.topLeft());
}

void KTDERenderingView::drawProcess(QPainter &painter, KTDEObject &item) { item.drawInView(painter, nullptr, false); }

void KTDERenderingView::bindItems(ContactXMLItem *contact)
{
    m_card.reset();
    if (contact)
        m_card.emplace(contact);
    for (const KTDEObjectRef &item : std::as_const(m_items))
        item->state().setContactXMLItem(contact);
}

void KTDERenderingView::startPrinting()
{
    for (const KTDEObjectRef &item : std::as_const(m_items)) {
        item->state().setPrinting(true);
        item->manipulateBounds(true);
    }
}

void KTDERenderingView::stopPrinting()
{
    for (const KTDEObjectRef &item : std::as_const(m_items)) {
        item->manipulateBounds(false);
        item->state().setPrinting(false);
    }
}

bool KTDERenderingView::inksNear(KTDEObject &item, const QRectF &deviceRect, const QPaintDevice &device,
                                 const QTransform &toDevice, QPointF offset, bool withHooks, const QRectF &rect)
{
    // The item drawn ahead of its turn on a probe that only looks where its
    // ink goes: a box that merely holds the rectangle (a name's column over
    // a barcode) leaves it clear. A point of room around it.
    const double point = std::hypot(toDevice.m11(), toDevice.m12());
    vp::InkProbe probe(device, deviceRect, point);
    const QRectF before = item.bounds();
    if (!withHooks || correctProcess(rect, item)) {
        QPainter onProbe(probe.device());
        onProbe.setTransform(toDevice);
        onProbe.translate(offset);
        drawProcess(onProbe, item);
    }
    if (item.bounds() != before)
        item.setBounds(before);
    return probe.met();
}

void KTDERenderingView::drawItems(QPainter &painter, QPointF offset, const QRectF &clip, bool withHooks,
                                  const QRectF &rect, qsizetype front, qsizetype back)
{
    // A clip that holds the whole device (a printed page within its paper;
    // the device's size in whole pixels may pass the paper by a fraction of
    // a point) clips nothing: it is left out, as each costs a PDF page a
    // graphics state.
    bool invertible = false;
    const QTransform toLogical = painter.deviceTransform().inverted(&invertible);
    const QPaintDevice *device = painter.device();
    const bool clipsNothing =
        invertible && device &&
        clip.adjusted(-1, -1, 1, 1).contains(toLogical.mapRect(QRectF(0, 0, device->width(), device->height())));
    // Fills a PDF run writes into the page after Qt's drawing (the bars of
    // a barcode) must lie above all that is drawn after them: whatever the
    // items in front of the one drawing put within a point of the fill
    // (the pixels two neighbours' edges share) keeps the fill on Qt's page.
    const qsizetype first = std::max<qsizetype>(front, 0);
    vp::PageMarksRecorder *marks = movesFillsToPageEnd() ? vp::PageMarksRecorder::forDevice(device) : nullptr;
    const QTransform toDevice = painter.combinedTransform();
    const auto onDevice = [&](const KTDEObject &item) {
        return toDevice.mapRect(item.drawingBounds().translated(offset).adjusted(-1, -1, 1, 1));
    };
    qsizetype drawing = -1;
    if (marks)
        marks->setCoverTest([&](const QRectF &fill) {
            for (qsizetype j = drawing - 1; j >= first; --j) {
                KTDEObject &later = *m_items.at(j);
                if (onDevice(later).intersects(fill) && inksNear(later, fill, *device, toDevice, offset, withHooks, rect))
                    return true;
            }
            return false;
        });
    for (qsizetype i = std::min(m_items.size() - 1, back); i >= first; --i) {
        KTDEObject &item = *m_items.at(i);
        const QRectF before = item.bounds();
        if (withHooks && !correctProcess(rect, item)) {
            if (item.bounds() != before)
                item.setBounds(before);
            continue;
        }
        const QRectF drawn = item.drawingBounds().translated(offset);
        if (drawn.intersects(clip)) {
            drawing = i;
            const QRectF drawnOnDevice = marks ? onDevice(item) : QRectF();
            // The parts of a group lie one over another where the cover test
            // sees only the whole: a group keeps its drawing on Qt's page.
            if (marks)
                marks->beginItem(!dynamic_cast<KTDEGroup *>(&item) && !dynamic_cast<KTDECompositeObject *>(&item));
            // Only a clip needs a saved painter; the rest is put back by value.
            const bool clips = !clipsNothing && !clip.contains(drawn);
            if (clips) {
                painter.save();
                painter.setClipRect(drawn & clip, Qt::IntersectClip);
            }
            {
                KTDEPainterStateKeeper keep(painter);
                if (!offset.isNull())
                    painter.translate(offset);
                drawProcess(painter, item);
            }
            if (clips)
                painter.restore();
            // An item that moved or grew while drawn may have come over a fill
            // its look-ahead did not meet.
            if (marks && onDevice(item) != drawnOnDevice)
                marks->drewElsewhere(drawnOnDevice | onDevice(item));
        }
        // The next page starts from the design's own geometry again.
        if (item.bounds() != before)
            item.setBounds(before);
    }
    if (marks)
        marks->setCoverTest({});
}

bool KTDERenderingView::drawPage(QPainter &painter, const vp::PageContext &context, vp::Error *error)
{
    UndoRegistrationOff off(document());
    return drawPageContents(painter, context, error);
}

bool KTDERenderingView::drawPageContents(QPainter &painter, const vp::PageContext &context, vp::Error *)
{
    const QRectF rect = settingRectProcess(context.pageRect);
    const double f = context.printInfo ? context.printInfo->effectiveScalingFactor() : 1.0;
    const QRectF pageClip(rect.topLeft(), rect.size() / f);
    painter.save();
    beforeDrawingProcess(painter, rect);
    const KTDERenderingInfo &g = m_renderingInfo;
    const QRectF layoutClip(rect.x() + g.printPosition.x(), rect.y() + g.printPosition.y(),
                            KTDEUtil::convertPoint(g.layoutSize.width()), KTDEUtil::convertPoint(g.layoutSize.height()));
    // A shared layer is drawn bound to no addressee: its items read none.
    const bool shared = context.layer == vp::PageLayer::SharedBelow || context.layer == vp::PageLayer::SharedAbove;
    ContactXMLItem *addressee = shared ? nullptr : contactXMLItemAtIndex(context.page, context.disposition);
    startPrinting();
    bindItems(addressee);
    QRectF clip = pageClip;
    if (!layoutClip.isEmpty())
        clip &= layoutClip;
    clip = clipProcess(rect, g, clip);
    // The layer's copies, from the front-most to the back-most.
    const qsizetype count = m_items.size();
    qsizetype front = 0, back = count - 1;
    switch (context.layer) {
    case vp::PageLayer::Whole:
        break;
    case vp::PageLayer::SharedBelow:
        front = count - m_sameAtBack;
        break;
    case vp::PageLayer::Own:
        front = m_sameAtFront;
        back = count - 1 - m_sameAtBack;
        break;
    case vp::PageLayer::SharedAbove:
        back = m_sameAtFront - 1;
        break;
    }
    drawItems(painter, g.printPosition + rect.topLeft(), clip, true, rect, front, back);
    bindItems(nullptr);
    stopPrinting();
    afterDrawingProcess(painter, rect);
    painter.restore();
    return true;
}
