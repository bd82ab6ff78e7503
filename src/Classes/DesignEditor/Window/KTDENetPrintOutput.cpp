// A design window's images for an online print order.
#include "Classes/DesignEditor/Window/KTDENetPrintOutput.h"

#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEJpegCreatorForNetPrint.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"

KTDENetPrintOutput::KTDENetPrintOutput(KTDEDesignWindowController &window) : m_window(window) {}

KTDENetPrintOutput::~KTDENetPrintOutput() { netPrintWindowDidClose(); }

bool KTDENetPrintOutput::isTargetNetPrint() const
{
    KTDEDocument *d = m_window.designDocument();
    return d && !d->labelSheet().isLabelDesign() && KTDEDocumentLabelSheet::isPostCardSizeWithDoc(d);
}

void KTDENetPrintOutput::newJpegCreator()
{
    if (m_jpegCreator)
        m_jpegCreator->deleteTempFolderForNetPrint();
    m_jpegCreator = std::make_unique<KTDEJpegCreatorForNetPrint>();
    m_jpegCreator->didEndOutputOneDesign = [this] {
        if (m_orderWindow)
            m_orderWindow->didOutputOneDesign();
    };
    m_jpegCreator->failureExportJpeg = [this](const vp::Error &e) {
        if (m_orderWindow)
            m_orderWindow->failureOutputDesign(e);
    };
}

bool KTDENetPrintOutput::startOutputDesign(KTDEDesignWindowController *designSide, int paperType)
{
    KTDEDocument *d = m_window.designDocument();
    if (!d)
        return false;
    newJpegCreator();
    if (!m_jpegCreator->exportJpegForNetPrint(*d, m_window.printCoordinator().printContactXMLItemList(), false, paperType))
        return false;
    if (designSide && designSide->designDocument())
        return m_jpegCreator->exportJpegForNetPrint(*designSide->designDocument(), m_window.printCoordinator().printContactXMLItemList(), true,
                                                    paperType);
    return true;
}

bool KTDENetPrintOutput::outputDesignPreviewImage(int paperType)
{
    KTDEDocument *d = m_window.designDocument();
    if (!d)
        return false;
    newJpegCreator();
    return m_jpegCreator->exportJpegForNetPrint(*d, {}, true, paperType);
}

qint64 KTDENetPrintOutput::outputDesignCount(bool withDesign, int, KTDEDesignWindowController *designSide)
{
    const qint64 n = std::max<qint64>(1, m_window.printCoordinator().printContactXMLItemList().size());
    return withDesign && designSide ? 2 * n : n;
}

void KTDENetPrintOutput::summaryDesignImageByOrder(bool withDesign)
{
    if (withDesign && m_jpegCreator)
        m_jpegCreator->uniteOrder();
    if (m_orderWindow)
        QMetaObject::invokeMethod(this, [this] {
            if (m_orderWindow)
                m_orderWindow->didEndUnitOrder();
        }, Qt::QueuedConnection);
}

QList<QStringList> KTDENetPrintOutput::outputDesignImagePaths(bool withDesign)
{
    return m_jpegCreator ? m_jpegCreator->outputDesignImagePaths(withDesign, isTargetNetPrint()) : QList<QStringList>();
}

QStringList KTDENetPrintOutput::outputDesignOnlyImagePaths()
{
    return m_jpegCreator ? m_jpegCreator->outputDesignOnlyImagePaths(isTargetNetPrint()) : QStringList();
}

void KTDENetPrintOutput::interruptionOutputDesign()
{
    if (m_jpegCreator)
        m_jpegCreator->cancel();
}

void KTDENetPrintOutput::netPrintWindowDidClose()
{
    if (!m_jpegCreator)
        return;
    m_jpegCreator->cancel();
    m_jpegCreator->deleteTempFolderForNetPrint();
    m_jpegCreator.reset();
    m_orderWindow = nullptr;
}
