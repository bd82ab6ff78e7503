// The design window's print-order command as the window holds it. The order
// window and its web engine come from the print-order plugin, loaded the
// first time the command runs; the window keeps the command it made.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

class KTDENetPrintCommand {
public:
    virtual ~KTDENetPrintCommand() = default;

    // The order prints command. transitionPrintButton: 1 the menu or
    // toolbar, 2 a print control.
    virtual void netPrintDocument(qint64 transitionPrintButton) = 0;
    // The design window is closing: the order window goes with it.
    virtual void netPrintWindowDidClose() = 0;

    // How the open panel for another back design runs (a file dialog for
    // current designs by default); answers the chosen path or empty.
    using OpenPanelRunner = std::function<QString(QWidget *parent)>;
    static void setOpenPanelRunner(OpenPanelRunner runner);
    static const OpenPanelRunner &openPanelRunner();
};
