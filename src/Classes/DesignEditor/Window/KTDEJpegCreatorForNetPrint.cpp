// Online-print images: rendering, names, the private folder and the orders.
#include "Classes/DesignEditor/Window/KTDEJpegCreatorForNetPrint.h"

#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDENetPrintRenderingView.h"
#include "Classes/DesignEditor/Window/KTPrintSelectDialogData.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Print/PageRenderer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>

namespace {
constexpr double kQuality = 0.87;
constexpr double kDpi = 300;

// Encodes as JPEG and returns an empty array when the writer fails; the export takes an empty
// array as "no image here" and writes no file for it.
QByteArray jpeg(const QImage &image)
{
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    // 300 / 0.0254 is about 11811 dots per metre. This only marks the density in the file; the
    // pixel size is settled by the caller.
    copy.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
    copy.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(int(std::lround(kQuality * 100)));
    return writer.write(copy) ? data : QByteArray();
}
}

// Landscape sizes hold until an export sets them from its document.
KTDEJpegCreatorForNetPrint::KTDEJpegCreatorForNetPrint() { setSize(true); }
KTDEJpegCreatorForNetPrint::~KTDEJpegCreatorForNetPrint() = default;

// The code depends on the side as well as the paper: the design sides of NewYearsCard and
// NormalPostcard share "00", their address sides differ. Other paper types add nothing to the file
// name.
QString KTDEJpegCreatorForNetPrint::paperCode(int paperType, bool isDesign)
{
    switch (paperType) {
    case PhotoNewYearsCard: return isDesign ? QStringLiteral("05") : QStringLiteral("12");
    case NewYearsCard: return isDesign ? QStringLiteral("00") : QStringLiteral("11");
    case NormalPostcard: return isDesign ? QStringLiteral("00") : QStringLiteral("10");
    default: return QString();
    }
}

QString KTDEJpegCreatorForNetPrint::fileName(bool isDesign, int page, int paperType, int index)
{
    // The design side, page 3, NewYearsCard and index 0 give "IMG", "1", "000000000000003", "00",
    // "0" and ".jpg" in a row. The zero padding makes names sort by page within a side.
    return QStringLiteral("IMG%1%2%3%4.jpg")
        .arg(isDesign ? 1 : 2)
        .arg(page, 15, 10, QLatin1Char('0'))
        .arg(paperCode(paperType, isDesign))
        .arg(index);
}

void KTDEJpegCreatorForNetPrint::setSize(bool landscape)
{
    // At 300 dpi, 1748 x 1181 pixels are about 148 x 100 mm. The three sizes must turn together,
    // because pageImages takes the orientation from the block copy size alone and applies it to
    // all three.
    m_blockCopySize = landscape ? QSize(1748, 1181) : QSize(1181, 1748);
    m_thumnailSize = landscape ? QSize(199, 135) : QSize(135, 199);
    m_previewSize = landscape ? QSize(399, 270) : QSize(270, 399);
}

// Empty until the first export has created the folder.
QString KTDEJpegCreatorForNetPrint::jpgFolderPath() const { return m_folder ? m_folder->path() : QString(); }

bool KTDEJpegCreatorForNetPrint::deleteTempFolderForNetPrint()
{
    // Having no folder counts as success. The records keep their paths after the removal, so call
    // this only when the images have been used; uniteOrder reads them too. The next export creates
    // a new folder.
    if (!m_folder)
        return true;
    const bool ok = m_folder->remove();
    m_folder.reset();
    return ok;
}

// True when one design image serves all contacts: no KTDESubitem, and either no sender item or no
// sender number in the whole list. exportJpegForNetPrint then draws a single design page.
bool KTDEJpegCreatorForNetPrint::isSingleDesignSide(const KTDEDocument &document, const QList<ContactXMLItem *> &printList)
{
    return !hasItemOfClasses(document, {QStringLiteral("KTDESubitem")}) &&
           (!hasItemOfClasses(document, {QStringLiteral("KTDESender"), QStringLiteral("KTDEAutoSenderPostalCode")}) ||
            KTCMUtil::isAllSenderNumberBlank(printList));
}

bool KTDEJpegCreatorForNetPrint::hasItemOfClasses(const KTDEDocument &document, const QStringList &classes)
{
    // Top-level items are compared first, as that needs no descent into groups. Null references
    // are passed over in both loops, since the cast of a null pointer is null.
    for (const KTDEObjectRef &g : document.graphics())
        if (g && classes.contains(g->className()))
            return true;
    for (const KTDEObjectRef &g : document.graphics())
        if (auto *group = dynamic_cast<const KTDEGroup *>(g.get()))
            for (const QString &c : classes)
                if (group->hasClassObjectWithSet(QSet<QString>{c}))
                    return true;
    return false;
}

namespace {
// Page `page` of a view whose bounds are the layout (points) at an exact
// pixel size; the address side of a landscape card turned upright.
QImage rasterize(vp::PageSource &view, QSizeF layout, QSize pixels, int page, bool turn)
{
    // The null image returned here encodes to an empty array in jpeg().
    if (layout.isEmpty() || pixels.isEmpty())
        return {};
    vp::PrintInfo info;
    info.paperSize = layout;
    QImage image(pixels, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the paper must be painted white before the page is
    // drawn.
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Each axis gets its own factor, so the page fills the exact pixel size even if the
        // proportions differ slightly. A layout 420 points wide on 1748 pixels is scaled by about
        // 4.16.
        p.scale(pixels.width() / layout.width(), pixels.height() / layout.height());
        vp::PageRenderer::drawPage(view, p, page, info, vp::JobDisposition::Preview);
    }
    if (turn) // a quarter turn counterclockwise: upright for the service
        image = image.transformed(QTransform().rotate(-90));
    return image;
}

QSizeF layoutInPoints(const KTDEDocument &document)
{
    return QSizeF(KTDEUtil::convertPoint(document.layoutSize().width()),
                  KTDEUtil::convertPoint(document.layoutSize().height()));
}
}

// Draws one page in memory and writes no file. Without a contact the view gets no print array;
// with one, that contact is the whole list, so the page number is 1 either way.
QImage KTDEJpegCreatorForNetPrint::renderPage(KTDEDocument &document, ContactXMLItem *contact, QSize pixels, bool turn)
{
    KTDERenderingView view(document.graphics(), &document);
    view.setTotalPages(1);
    if (contact)
        view.setPrintArray({contact});
    KTDERenderingInfo geometry;
    geometry.layoutSize = document.layoutSize();
    view.setRenderingInfo(geometry);
    return rasterize(view, layoutInPoints(document), pixels, 1, turn);
}

std::unique_ptr<KTDENetPrintRenderingView> KTDEJpegCreatorForNetPrint::netPrintView(KTDEDocument &document,
                                                                                    const QList<ContactXMLItem *> &printList,
                                                                                    bool isDesign, int paperType)
{
    auto view = std::make_unique<KTDENetPrintRenderingView>(document.graphics(), &document, document.layoutSize());
    view->setPrintArray(printList);
    // An empty print list still counts as one page, matching the page count in
    // exportJpegForNetPrint.
    view->setTotalPages(std::max<qsizetype>(1, printList.size()));
    view->setIsExportingToDesign(isDesign);
    // PhotoNewYearsCard and ConveniencePrint count as photo on both sides, NewYearsCard only on
    // its address side.
    view->setIsExportingToPhoto(paperType == PhotoNewYearsCard || (paperType == NewYearsCard && !isDesign) ||
                                paperType == ConveniencePrint);
    view->setExportingDPIForNetPrint(qint64(kDpi));
    return view;
}

// The position in the result carries meaning: 0 is the block copy, 1 the thumbnail, 2 the preview.
// The export uses it both as the index in the file name and to choose the field of the record.
QList<QByteArray> KTDEJpegCreatorForNetPrint::pageImages(KTDENetPrintRenderingView &view, int page, bool isDesign,
                                                         int paperType) const
{
    const QSizeF layout = view.bounds().size();
    // Only the address side of a landscape card is turned; a design keeps its orientation.
    const bool turn = !isDesign && m_blockCopySize.width() > m_blockCopySize.height();
    view.setPrintPage(page);
    QList<QByteArray> images;
    view.setExportingToThumnailAndPreviewForNetPrint(false);
    // The address side of a PhotoNewYearsCard has no block copy. The empty array holds its place,
    // so that the thumbnail stays at 1 and the preview at 2.
    images.append(isDesign || paperType != PhotoNewYearsCard ? jpeg(rasterize(view, layout, m_blockCopySize, page, turn))
                                                             : QByteArray());
    view.setExportingToThumnailAndPreviewForNetPrint(true);
    if (paperType != ConveniencePrint) {
        images.append(jpeg(rasterize(view, layout, m_thumnailSize, page, turn)));
        images.append(jpeg(rasterize(view, layout, m_previewSize, page, turn)));
    }
    // The view is reused for the next page, so the flag is put back.
    view.setExportingToThumnailAndPreviewForNetPrint(false);
    return images;
}

// Exports one side and stores its records; uniteOrder later joins the sides. On false the stored
// lists are unchanged, though files already written stay in the folder. A cancel returns false
// without touching *error, which tells it from a failure.
bool KTDEJpegCreatorForNetPrint::exportJpegForNetPrint(KTDEDocument &document, const QList<ContactXMLItem *> &printList,
                                                      bool isDesign, int paperType, vp::Error *error)
{
    setSize(document.layoutSize().width() > document.layoutSize().height());
    int pages = printList.isEmpty() ? 1 : int(printList.size());
    // With 50 contacts and a design that is the same for all, one page is drawn instead of 50. The
    // cleared flag makes uniteOrder build a single order, as design and address pages no longer
    // pair up by index.
    if (isDesign && isSingleDesignSide(document, printList)) {
        pages = 1;
        m_isOutputHasSenderDesign = false;
    }
    // Later exports reuse the folder, so both sides end up together.
    if (!m_folder) {
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/varno-netprint-XXXXXX"));
        if (!m_folder->isValid()) {
            m_folder.reset();
            if (error)
                *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                   QStringLiteral("印刷用の画像を書き出すフォルダを作成できませんでした。"));
            return false;
        }
    }
    // The pages are drawn here, on the window's thread (the text layer's
    // faces belong to it). Between pages the windows repaint and timers run,
    // but no click or key is taken until the export is done, so nothing can
    // change the design or the print list meanwhile.
    const std::unique_ptr<KTDENetPrintRenderingView> view = netPrintView(document, printList, isDesign, paperType);
    // Collected apart from the members and handed over only after the last page, so a cancelled or
    // failed run leaves no partial list.
    auto records = std::make_unique<QList<OneSide>>();
    for (int page = 1; page <= pages; ++page) {
        // Events run before the flag is tested, so a cancel set by a timer or a callback takes
        // effect before the next page is drawn.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (m_isCancel)
            return false;
        const QList<QByteArray> images = pageImages(*view, page, isDesign, paperType);
        OneSide side;
        for (int i = 0; i < images.size(); ++i) {
            // The path in the record stays empty, and appendPaths leaves it out.
            if (images.at(i).isEmpty())
                continue;
            const QString path = QDir(m_folder->path()).filePath(fileName(isDesign, page, paperType, i));
            QString problem;
            if (!vp::FileIO::writeAtomically(path, images.at(i), &problem)) {
                const vp::Error e(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                  QStringLiteral("印刷用の画像 %1 を書き出せませんでした: %2").arg(path, problem),
                                  {{QString::fromLatin1(vp::FilePathErrorKey), path}});
                if (error)
                    *error = e;
                if (failureExportJpeg)
                    failureExportJpeg(e);
                return false;
            }
            (i == 0 ? side.blockCopyPath : i == 1 ? side.thumnailPath : side.previewPath) = path;
        }
        records->append(side);
        if (didEndOutputOneDesign)
            didEndOutputOneDesign();
    }
    // The first export of a side fills slot 0; later ones go to slot 1, each replacing what was
    // there.
    auto &sideLists = isDesign ? m_design : m_address;
    (sideLists[0] ? sideLists[1] : sideLists[0]) = std::move(records);
    return true;
}

QList<KTDEJpegCreatorForNetPrint::OneSide> KTDEJpegCreatorForNetPrint::unionOneOrder() const
{
    // Address pages come before design pages, and slot 0 before slot 1.
    QList<OneSide> out;
    for (const auto *list : {m_address[0].get(), m_address[1].get(), m_design[0].get(), m_design[1].get()})
        if (list && !list->isEmpty())
            out += *list;
    return out;
}

// Groups the exported pages into orders that share a design image. Run it after the exports and
// while the folder exists, since it reads the block copies back. It starts from an empty table, so
// it can be repeated.
void KTDEJpegCreatorForNetPrint::uniteOrder()
{
    m_orderDic.clear();
    // One design for all contacts makes one order, kept under an empty key.
    if (!m_isOutputHasSenderDesign) {
        m_orderDic.insert(QString(), unionOneOrder());
        return;
    }
    if (!m_design[0]) {
        if (m_address[0])
            m_orderDic.insert(QString(), *m_address[0]);
        return;
    }
    for (qsizetype i = 0; i < m_design[0]->size(); ++i) {
        const OneSide &d = m_design[0]->at(i);
        QFile file(d.blockCopyPath);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // Equal image bytes give equal keys. With three contacts whose first two design images
        // match, the result is two orders: design 1 with addresses 1 and 2, and design 3 with
        // address 3.
        const QString key = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toBase64());
        // Takes the record of the same contact from another list; a list that is missing or
        // shorter adds nothing.
        auto at = [i](const std::unique_ptr<QList<OneSide>> &list, QList<OneSide> &order) {
            if (list && i < list->size())
                order.append(list->at(i));
        };
        auto it = m_orderDic.find(key);
        // The order already holds this design, so only the contact's address pages are added.
        if (it != m_orderDic.end()) {
            at(m_address[0], *it);
            at(m_address[1], *it);
        } else {
            QList<OneSide> order{d};
            at(m_address[0], order);
            at(m_address[1], order);
            at(m_design[1], order);
            m_orderDic.insert(key, order);
        }
    }
}

namespace {
// The block copy goes out in both cases, thumbnail and preview only for the net print target.
// Empty paths stand for images that were not made.
void appendPaths(QStringList &out, const KTDEJpegCreatorForNetPrint::OneSide &r, bool isTarget)
{
    if (!r.blockCopyPath.isEmpty())
        out.append(r.blockCopyPath);
    if (isTarget) {
        if (!r.thumnailPath.isEmpty())
            out.append(r.thumnailPath);
        if (!r.previewPath.isEmpty())
            out.append(r.previewPath);
    }
}
}

QList<QStringList> KTDEJpegCreatorForNetPrint::outputDesignImagePaths(bool withDesign, bool isTargetNetPrint) const
{
    QList<QStringList> lists;
    // With the design there is one list per order, so uniteOrder must have run. Without it the
    // address records are read directly and the result is exactly one list, empty if no address
    // side was exported.
    if (withDesign) {
        for (const QList<OneSide> &order : m_orderDic) {
            QStringList paths;
            for (const OneSide &r : order)
                appendPaths(paths, r, isTargetNetPrint);
            lists.append(paths);
        }
        return lists;
    }
    QStringList paths;
    for (const auto *list : {m_address[0].get(), m_address[1].get()})
        if (list)
            for (const OneSide &r : *list)
                appendPaths(paths, r, isTargetNetPrint);
    lists.append(paths);
    return lists;
}

QStringList KTDEJpegCreatorForNetPrint::outputDesignOnlyImagePaths(bool isTargetNetPrint) const
{
    // Reads the design records themselves, not the orders, so uniteOrder is not needed and a
    // design shared by several contacts appears once for every page exported.
    QStringList paths;
    for (const auto *list : {m_design[0].get(), m_design[1].get()})
        if (list)
            for (const OneSide &r : *list)
                appendPaths(paths, r, isTargetNetPrint);
    return paths;
}
