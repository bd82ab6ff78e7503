// A design window's side of an online print order: the print-order command
// (menu, toolbar and print control), the order window it opens centred on
// the design window, and the images of the address and design sides it
// renders for that window, made by a KTDEJpegCreatorForNetPrint whose
// private folder lives until the order window closes.
#pragma once
#include "Classes/DesignEditor/Window/KTDENetPrintCommand.h"
#include "Classes/DesignEditor/Window/KTDENetPrintOrder.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class KTDEDocument;
class KTDEJpegCreatorForNetPrint;
class KTNPWindowController;
class QWidget;

class KTDENetPrintOutput : public QObject, public KTDENetPrintCommand, public KTDENetPrintOrderHost {
    Q_OBJECT
public:
    explicit KTDENetPrintOutput(KTDEDesignWindowController &window);
    ~KTDENetPrintOutput() override;

    // The order prints command: the address selection first for a design
    // with addressee items, then the order window. transitionPrintButton: 1
    // the menu or toolbar, 2 a print control.
    void netPrintDocument(qint64 transitionPrintButton) override;
    // Opens the order window: a design-only order, or one for the chosen addressees.
    void showNetPrintDescriptionView(bool isPrintDesign, qint64 transitionPrintButton);
    KTNPWindowController *ktnpWindowController() const;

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

    // How the order window's first page is made (the description page of
    // the program's resources by default; tests without a display set it).
    using DescriptionPageFactory = std::function<QWidget *()>;
    static void setDescriptionPageFactory(DescriptionPageFactory factory);

private:
    class OrderDelegate;
    void newJpegCreator();
    bool renderSide(KTDEDocument &document, bool isDesign, int paperType);
    bool renderSideNow(KTDEDocument &document, bool isDesign, int paperType);
    void openDesignDocumentWhenRunModal(const QString &path);
    void closeOrderWindow();

    KTDEDesignWindowController &m_window;
    std::unique_ptr<KTDEJpegCreatorForNetPrint> m_jpegCreator;
    std::unique_ptr<OrderDelegate> m_delegate;
    // The order window (a KTNPWindowController) while it is up.
    QPointer<QObject> m_ktnpObject;
    bool m_rendering = false;
    bool m_cleanUpAfterRendering = false;
};
