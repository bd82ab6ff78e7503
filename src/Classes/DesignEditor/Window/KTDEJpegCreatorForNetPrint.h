// The image set an online print order uploads: for every addressee of the
// print list one record of JPEG images of one side of the card (the block
// copy that is printed, a thumbnail and a preview, 300 dpi, quality 0.87),
// named "IMG<side><page><paper code><index>.jpg", and the grouping of the
// records into orders by the bytes of the design side.
//
// The images go into a private folder of this creator (mode 0700, made with
// a new name), removed with it. The pages are drawn by an online-print
// rendering view (fitted to the service's printable area, with the preview
// frame on thumbnails and previews) one after the other on the calling
// (main) thread; between pages the windows repaint, but the user's input
// waits until the export is done.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class ContactXMLItem;
class KTDEDocument;
class KTDENetPrintRenderingView;
class QImage;
class QTemporaryDir;

class KTDEJpegCreatorForNetPrint {
public:
    // Paper types of the print service.
    enum PaperType { PhotoNewYearsCard = 0, NewYearsCard = 1, NormalPostcard = 2, ConveniencePrint = 4 };

    struct OneSide {
        QString blockCopyPath, thumnailPath, previewPath; // empty: not written
    };

    KTDEJpegCreatorForNetPrint();
    ~KTDEJpegCreatorForNetPrint();

    static QString paperCode(int paperType, bool isDesign);
    // "IMG%d%015d%s%d.jpg": side 1 design / 2 address, page, paper code, image index.
    static QString fileName(bool isDesign, int page, int paperType, int index);
    // The pixel sizes of the three images for a landscape or portrait design.
    void setSize(bool landscape);
    QSize blockCopySize() const { return m_blockCopySize; }
    QSize thumnailSize() const { return m_thumnailSize; }
    QSize previewSize() const { return m_previewSize; }

    // Renders one side for every addressee (or once, when the design side is
    // the same for all); false when cancelled or when an image could not be
    // written (*error says which).
    bool exportJpegForNetPrint(KTDEDocument &document, const QList<ContactXMLItem *> &printList, bool isDesign,
                               int paperType, vp::Error *error = nullptr);
    // A design side that is the same for every addressee (no field item, and
    // no sender item or no sender number): drawn once for all.
    static bool isSingleDesignSide(const KTDEDocument &document, const QList<ContactXMLItem *> &printList);
    // Thread-safe: the export stops before its next page.
    void cancel() { m_isCancel = true; }
    bool isCancelled() const { return m_isCancel; }
    bool isOutputHasSenderDesign() const { return m_isOutputHasSenderDesign; }

    const QList<OneSide> *designPathAry() const { return m_design[0].get(); }
    const QList<OneSide> *anotherDesignPathAry() const { return m_design[1].get(); }
    const QList<OneSide> *adressPathAry() const { return m_address[0].get(); }
    const QList<OneSide> *anotherAdressPathAry() const { return m_address[1].get(); }

    // Groups the records into orders (key: Base64 of the SHA-1 of the design
    // side's block copy; "" for a single order).
    void uniteOrder();
    const QMap<QString, QList<OneSide>> &orderDic() const { return m_orderDic; }
    // The path lists handed to the print-order window.
    QList<QStringList> outputDesignImagePaths(bool withDesign, bool isTargetNetPrint) const;
    QStringList outputDesignOnlyImagePaths(bool isTargetNetPrint) const;

    QString jpgFolderPath() const;
    bool deleteTempFolderForNetPrint();

    // Called after each page, and when a write failed.
    std::function<void()> didEndOutputOneDesign;
    std::function<void(const vp::Error &)> failureExportJpeg;

    // One image of a page at an exact pixel size (the address side of a
    // landscape card turned upright), JPEG at 300 dpi.
    static QImage renderPage(KTDEDocument &document, ContactXMLItem *contact, QSize pixels, bool turn);

    // The view an export of one side draws its pages with, its flags set
    // for the side and paper type.
    static std::unique_ptr<KTDENetPrintRenderingView> netPrintView(KTDEDocument &document,
                                                                   const QList<ContactXMLItem *> &printList,
                                                                   bool isDesign, int paperType);

private:
    // The JPEG images of one page: block copy (empty when the paper has
    // none), then thumbnail and preview unless the paper takes only one.
    QList<QByteArray> pageImages(KTDENetPrintRenderingView &view, int page, bool isDesign, int paperType) const;
    QList<OneSide> unionOneOrder() const;
    static bool hasItemOfClasses(const KTDEDocument &document, const QStringList &classes);

    std::unique_ptr<QTemporaryDir> m_folder;
    QSize m_blockCopySize, m_thumnailSize, m_previewSize;
    std::atomic<bool> m_isCancel{false};
    bool m_isOutputHasSenderDesign = true;
    std::unique_ptr<QList<OneSide>> m_design[2], m_address[2];
    QMap<QString, QList<OneSide>> m_orderDic;
};
