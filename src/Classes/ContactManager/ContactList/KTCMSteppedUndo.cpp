// The undo and redo of a step made in turns, run in turns under a sheet.
#include "KTCMSteppedUndo.h"

#include "Classes/ContactManager/MainWindow/KTCMExchangeSheet.h"
#include "Classes/Exchange/UI/KTCMEventLoopSteps.h"
#include "Platform/Foundation/UndoManager.h"

#include <QPointer>
#include <QWidget>

bool KTCMSteppedUndo::start(QWidget *window, vp::UndoManager &undo, bool redoing, Hooks hooks)
{
    const qsizetype total = undo.replayableActionCount(redoing);
    if (!undo.beginReplay(redoing))
        return false;
    if (hooks.beforeTurns)
        hooks.beforeTurns();
    struct Run {
        std::shared_ptr<void> hold;
        KTCMEventLoopSteps *steps = nullptr;
    };
    auto run = std::make_shared<Run>(Run {std::move(hooks.hold)});
    const KTCMExchangeSheet sheet(window, redoing ? QStringLiteral("やり直しています...") : QStringLiteral("取り消しています..."),
                                  KTCMExchangeSheet::CannotStop);
    const auto progress = sheet.progress();
    progress(0, total);
    // The manager is the book's, which outlives the window and its turns.
    run->steps = new KTCMEventLoopSteps(window, [&undo, run, sheet, progress, total, back = QPointer<QWidget>(window)](
                                                    const QElapsedTimer &clock, qint64 budget) {
        qsizetype left = 0;
        do
            left = undo.replayActions(1);
        while (left > 0 && clock.nsecsElapsed() < budget);
        if (left > 0) {
            progress(total - left, total);
            return KTCMEventLoopSteps::Again;
        }
        undo.endReplay();
        sheet.close();
        // Not every window manager gives the keyboard back.
        if (back)
            back->activateWindow();
        run->hold.reset();
        run->steps->deleteLater();
        return KTCMEventLoopSteps::Done;
    });
    return true;
}
