// A design window's own commands, as its menus and toolbar send them: new
// items by tool identifier, masks, view options and zoom, paper settings,
// record stepping and export, and the rules that enable them (modal
// windows, hand-pen mode, paper kind, version browsing), with check marks.
#pragma once
#include <QString>

class KTDEDesignWindowController;
class QAction;
namespace vp {
class CommandHandlers;
}

class KTDEDesignWindowCommands {
public:
    explicit KTDEDesignWindowCommands(KTDEDesignWindowController &window) : m_window(window) {}

    // Registers the window's commands (printing's included) in its table.
    void registerCommands(vp::CommandHandlers &commands);

    // The item class of a tool identifier (1 text, 9 rectangle, ...); none
    // for 12, 17 and numbers outside the table.
    static QString itemClassFromToolbarItemID(int identifier);
    // The tool identifier of a mask shape's menu tag (1 line ... 10 free path), 0 for none.
    static int maskShapeToolForTag(int tag);
    static bool isEnableMenuInHandPenMode(const QString &command);
    // Starts creating an item of the tool's kind on the canvas; false for none.
    bool setSelectedTool(int identifier);
    // The same after the kind's own usage report.
    void selectDesignMenu(int tag);
    void maskItem(int tag);
    void showRuler();
    // Tag 0: the zoom step named by the title; 1 zoom in; 2 zoom out.
    void changeViewScale(int tag, const QString &title);
    void toggleShowPrintableArea();
    void customizeToolbar();
    void selectAddPhotoMenu();
    bool saveJpegFile();
    // Whether a command of the window's menus can run now; sets check marks.
    bool validateMenuItem(const QString &command, QAction *item);
    // Why a command of the window's menus cannot run now, for its tooltip;
    // empty while it can run.
    QString disabledReason(const QString &command, QAction *item);
    // Why the window takes no commands at the moment (another window is
    // modal, quick help, the hand pen, an older version on show), by the
    // first of these that holds; empty when none does.
    QString windowStateReason() const;

private:
    KTDEDesignWindowController &m_window;
};
