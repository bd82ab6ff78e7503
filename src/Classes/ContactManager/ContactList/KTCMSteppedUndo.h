// 取り消す and やり直す of a step too big for one turn of the event loop (the
// delete of thousands of contacts, made in turns itself): the step's actions
// run in turns (KTCMEventLoopSteps) under a window-modal sheet that counts
// them ("取り消しています..." or "やり直しています..."), so the window keeps
// answering. Other steps run at once. An undo is taken whole: its sheet has
// no cancel button. The hold (the book's notices of its shown contacts, the
// rows' reloads) is let go once the step is whole, so the lists show it once.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QWidget;
namespace vp {
class UndoManager;
}

class KTCMSteppedUndo {
public:
    struct Hooks {
        std::shared_ptr<void> hold;
        // Before the first turn: the window's selection goes, so that what
        // shows it does not follow each turn (the step's last action brings
        // back the selection it had).
        std::function<void()> beforeTurns;
    };
    // Starts the undo (redoing: redo) in turns, for a step made in turns
    // itself (vp::UndoManager::nextReplayIsMadeInParts); false when it
    // cannot start (nothing to replay), and then no hook is used.
    static bool start(QWidget *window, vp::UndoManager &undo, bool redoing, Hooks hooks);
};
