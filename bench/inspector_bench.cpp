// The design window's settings area after a selection change on its canvas:
// 1, 10 and 100 rectangles selected at once;
// each iteration clears the selection and selects all items (the menu's
// Select All, one selection change), which
// detaches the shown inspector, picks and hands the new one its items and
// refreshes it and the format bar (target: one frame, 16 ms).
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "Platform/Graphics/Font.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QApplication *app()
{
    static int argc = 1;
    static char name[] = "inspector_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        vp::initializeFonts();
        return new QApplication(argc, argv);
    }();
    return a;
}

void BM_InspectorRefreshAfterSelection(benchmark::State &state)
{
    app();
    QTemporaryDir dir;
    qputenv("VARNO_CONFIG_HOME", dir.path().toLocal8Bit());
    KTDEDocument design;
    design.setLayoutSize(QSizeF(100, 148));
    design.setDocumentSize(QSizeF(283.46, 419.53));
    for (int i = 0; i < state.range(0); ++i) {
        auto r = std::make_shared<KTDERectangle>();
        r->setDocument(&design);
        r->setBounds(QRectF(10 + (i % 10) * 20, 10 + (i / 10) * 30, 15 + i % 3, 20));
        design.insertGraphicAtIndex(r, 0);
    }
    design.undoManager()->removeAllActions();
    KTDEDesignWindowController window(&design);
    KTDEDesignView *canvas = window.canvas();
    for (auto _ : state) {
        canvas->designItemController()->clearSelection();
        canvas->commands().selectAll();
        benchmark::DoNotOptimize(window.settingViewController());
    }
    state.SetLabel(window.settingViewController() ? window.settingViewController()->metaObject()->className() : "none");
}
BENCHMARK(BM_InspectorRefreshAfterSelection)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
