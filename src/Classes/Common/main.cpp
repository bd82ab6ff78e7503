// Entry of the main program: logging, the application object, one instance
// per user, the document kinds, the menus, then the launch order of the
// application delegate.
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppImagePanels.h"
#include "Classes/Common/KTAppMenu.h"
#include "Classes/Common/KTCrashReporter.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/SettingWindow/KTCMSettingEtcTab.h"
#include "KTLog/KTLogger.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/CommandLine/CommandLine.h"
#include "Platform/Foundation/PrivateFiles.h"
#include "Platform/Graphics/FontStartup.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/FirstExposeMarker.h"
#include "Platform/UI/ImageReaderWarmUp.h"
#include "Platform/UI/ScriptingService.h"
#include "Platform/UI/SingleInstance.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <thread>

#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW)
#include "Classes/ContactManager/MainWindow/KTCMContactsSyncPlugin.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindow.h"
#include "Classes/ContactManager/MainWindow/KTCMMainWindowRegistration.h"
#include "Classes/Exchange/UI/KTCMDocumentReader.h"
#include "Classes/Exchange/KTExchangeEncodings.h"
#endif
#if defined(VP_HAVE_DESIGN_WINDOW)
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewClipboard.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/Window/KTDEDesignDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDENetPrintCommand.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "KTHandwritingPen/KTHandwritingPenDesignTool.h"
#include "KTKorokoroStamp/KTKorokoroStampDesignTool.h"
#include "KTCollage/KTCollageDesignTool.h"
#include "KTImageFilter/KTImageFilterProcessor.h"
#endif
#if defined(VP_HAVE_CONTACT_LIST)
#include "Classes/ContactManager/ContactList/KTCMContactListPaneRegistration.h"
#endif
#if defined(VP_HAVE_LIST_PRINT)
#include "Classes/ContactManager/ListPrint/KTCMListPrintRegistration.h"
#endif
#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW) && defined(VP_HAVE_DESIGN_WINDOW)
#include "Classes/Common/KTCMBookDesignBridge.h"
#endif

namespace {

const vp::CommandLineUsage kUsage{
    "VarnoPellik",
    "[OPTION...] [FILE...]",
    "住所録と、はがき・封筒・ラベルの宛名印刷のプログラムを起動し、指定した住所録、\n"
    "デザイン、住所のファイル（CSV、タブ区切りテキスト、vCard、XML）を開く。プログラムが\n"
    "すでに動いているときは、ファイルをそのプログラムに渡す。Qt のオプション\n"
    "（-platform NAME、-style NAME、-reverse）も使える。",
    "  --         これより後の引数をすべてファイルとして扱う\n"};

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer before anything starts: no display is needed.
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    if (const QString wrong = vp::Application::firstUnknownOption(argc, argv); !wrong.isEmpty())
        return vp::usageError(kUsage, "不明なオプション " + wrong.toStdString());
    // Whatever this program writes in the user's home is the user's alone.
    vp::makeNewFilesPrivate();
    // Qt takes the first thread that asks for its thread data as the main
    // one: asked here, before the workers below start, it is this thread.
    (void)QThread::currentThread();
    // The font-name mapping must be in place before Qt builds its font
    // database: it loads while the application connects to the display.
    vp::FontInitialization fonts;
    // Info.plist and the string tables are read beside it as well.
    const vp::Bundle &bundle = vp::Bundle::mainBundle();
    std::thread bundleTables([&bundle] { bundle.preload(); });
    // The print-order window's web engine shares its GL contexts: they are
    // made when its plugin first loads (vp::prepareSharedOpenGLContexts),
    // not here, as making them loads the GL driver at every start.
    vp::Application app(argc, argv);
    fonts.wait();
    bundleTables.join();
    // Qt's font database fills beside the start of the first window.
    vp::warmUpFontDatabase(QApplication::font());
    vp::FirstExposeMarker::installIfAsked();
    vp::Application::setApplicationName(QStringLiteral("VarnoPellik"));
    vp::Application::setApplicationVersion(
        vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString());
    KTLogger::setup();

    // A later start hands its files to the running one and ends.
    vp::SingleInstance instance(vp::Bundle::mainBundle().bundleIdentifier());
    if (!instance.registerPrimary(&app) && instance.handOff(app.launchFiles()))
        return 0;
    // The crash handler's first backtrace loads a library: done before the
    // image-format plugins start loading beside, as the loader runs one load
    // at a time and it would wait for them.
    KTCrashReporter::install();
    // The image-format plugins load beside the building of the first window.
    vp::warmUpImageReaders();
    // Scripts reach the open documents' items over the session bus.
    vp::ScriptingService::install(vp::Bundle::mainBundle().bundleIdentifier(), &app);

    KTDocumentController controller(&app);
#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW)
    registerKTCMDocumentClass([] { return KTAppDelegate::shared() && KTAppDelegate::shared()->isInQuickStart(); });
    // Comma and tab text, vCard and XML address files open as new books, in
    // the encoding the open panel names (or the one the file shows).
    KTCMImportDocumentReader::registerImportReaders([&controller] {
        const vp::Encoding e = KTExchangeEncodings::fromNumber(controller.lastOpenedDocumentEncoding());
        return e == vp::Encoding::Invalid ? vp::Encoding::Automatic : e;
    });
#endif
#if defined(VP_HAVE_CONTACT_LIST)
    // The address-book window's list pane is the contact list.
    registerContactListPane();
#endif
#if defined(VP_HAVE_LIST_PRINT)
    // The address-book window prints its contact list through the print preview.
    registerContactListPrinting();
#endif
#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW)
    // The address-book window syncs with the desktop's address book through
    // the sync wizard, whose plugin loads when a sync first runs.
    KTCMContactsSync::setRunnersFromPlugin();
#endif
#if defined(VP_HAVE_DESIGN_WINDOW)
    registerKTDEDocumentClass();
    // Pictures on designs draw and print with their adjustments and filter.
    KTDEImageSettings::setProcessor([](const QImage &image, const KTDEImageSettings::Adjustments &a) {
        return KTImageFilterProcessor::process(
            image, {a.saturation, a.brightness, a.contrast, a.filterRate, a.alpha, a.autoAdjust, a.filterID});
    });
    // The design window's hand-pen mode draws with the freehand pen.
    KTHandwritingPenDesignTool::install();
    // The design window's roller-stamp mode rolls the stamps.
    KTKorokoroStampDesignTool::install();
    // The design window's collage mode runs the photo collage editor, whose
    // plugin loads when the mode first runs.
    KTCollageDesignTool::install();
    // Photos chosen in the photo panel land on the front design window.
    KTAppImagePanels::setDesignImagePlacer([](QWidget *window, const QString &path) {
        auto *controller = dynamic_cast<KTDEDesignWindowController *>(vp::WindowController::forWindow(window));
        if (!controller || controller->isHandPenMode() || !controller->canvas())
            return false;
        return controller->canvas()->clipboard().makeNewImageFromContentsOfFile(path, QPointF(50, 50));
    });
    // Clip art double-clicked in the clip-art browser lands there the same way.
    KTAppImagePanels::setDesignClipArtPlacer([](QWidget *window, const QString &uniqueId) {
        auto *controller = dynamic_cast<KTDEDesignWindowController *>(vp::WindowController::forWindow(window));
        if (!controller || controller->isHandPenMode() || !controller->canvas())
            return false;
        controller->canvas()->clipboard().makeNewImageItemFromUniqueId(uniqueId);
        return true;
    });
    // The order window's choice of another design is the document controller's panel.
    KTDENetPrintCommand::setOpenPanelRunner([](QWidget *) {
        KTDocumentController *dc = KTDocumentController::sharedController();
        return dc ? dc->openDesignFromNetPrintDesignSelectView() : QString();
    });
    // The bottom bar's "Open Others Contacts…" is the document controller's bottom-bar panel.
    KTDEDesignWindowBinding::setOtherAddressBookOpener([](const KTDEDesignWindowBinding::OpenResult &done) {
        if (KTDocumentController *dc = KTDocumentController::sharedController())
            dc->runModalOpenPanelForBottomBarWithCompletionHandler(
                [done](vp::Document *, bool, const vp::Error &error) { done(error); });
    });
    // The design side's usage reports go through the program's report client.
    KTDEUsageReport::setSender([](const QString &functionID, const QString &actionID, const QString &option1,
                                  const QString &option2) {
        if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
            caller->callOperationAPIWithFunctionIDActionIDOption1Option2(functionID, actionID, option1, option2);
    });
#endif
#if defined(VP_HAVE_ADDRESS_BOOK_WINDOW) && defined(VP_HAVE_DESIGN_WINDOW)
    // Design windows print from the open address-book windows.
    KTCMBookDesignBridge::install(controller);
#endif
    KTAppMenu::install();
    // The settings window's usual design is chosen in the current-format design panel.
    KTCMSettingEtcTab::setDesignFileChooser([](QWidget *, const QString &) {
        KTDocumentController *dc = KTDocumentController::sharedController();
        if (!dc)
            return QString();
        QString chosen;
        bool ended = false;
        QEventLoop wait; // the panel runs after the click that asked for it
        dc->openLatestDesignDocumentWithCompletionHandler([&](const QStringList &paths) {
            chosen = paths.value(0);
            ended = true;
            wait.quit();
        });
        if (!ended)
            wait.exec();
        return chosen;
    });

    KTAppDelegate delegate;
    app.setDelegate(&delegate);
    // The quit waits for the finish report at most this long.
    app.setTerminateReplyTimeout(25000);
    // Without windows the program has nothing to show: it quits, as the menu's Quit would.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, [&app, &delegate] {
        QTimer::singleShot(0, &app, [&app, &delegate] {
            if (!delegate.isInQuickStart() && app.orderedWindows().isEmpty())
                app.terminate();
        });
    });
    delegate.awakeFromNib();
    return app.run();
}
