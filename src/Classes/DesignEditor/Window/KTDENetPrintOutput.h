// A design window's side of an online print order: the images of the
// address and design sides for the order window, made by a
// KTDEJpegCreatorForNetPrint whose private folder lives until the order
// window closes.
#pragma once
#include "Classes/DesignEditor/Window/KTDENetPrintOrder.h"

#include <QObject>
#include <memory>

class KTDEJpegCreatorForNetPrint;

class KTDENetPrintOutput : public QObject, public KTDENetPrintOrderHost {
    Q_OBJECT
public:
    explicit KTDENetPrintOutput(KTDEDesignWindowController &window);
    ~KTDENetPrintOutput() override;

    void setNetPrintOrderWindow(KTDENetPrintOrderWindow *window) { m_orderWindow = window; }
    bool isTargetNetPrint() const;
    bool startOutputDesign(KTDEDesignWindowController *designSide, int paperType) override;
    bool outputDesignPreviewImage(int paperType) override;
    qint64 outputDesignCount(bool withDesign, int paperType, KTDEDesignWindowController *designSide) override;
    void summaryDesignImageByOrder(bool withDesign) override;
    QList<QStringList> outputDesignImagePaths(bool withDesign) override;
    QStringList outputDesignOnlyImagePaths() override;
    void interruptionOutputDesign() override;
    void netPrintWindowDidClose() override;
    KTDEJpegCreatorForNetPrint *jpegCreator() const { return m_jpegCreator.get(); }

private:
    void newJpegCreator();

    KTDEDesignWindowController &m_window;
    std::unique_ptr<KTDEJpegCreatorForNetPrint> m_jpegCreator;
    KTDENetPrintOrderWindow *m_orderWindow = nullptr;
};
