// A big list's contents built over turns of the event loop, the window
// answering between them, then shown by the list in one go (land). The list
// shows its former rows meanwhile; a key pressed in it, or a command, has it
// show the new ones first (finishNow). A mouse press on the former rows
// only brings the new ones: it would otherwise choose a row the user did not see.
#pragma once

#include "Classes/ContactManager/ContactList/KTCMListNode.h"

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class KTCMContentsSteps;
class KTCMEventLoopSteps;

class KTCMListBuildInTurns : public QObject {
public:
    // Up to this many contacts a list is built at once, as a turn's work.
    static constexpr qsizetype ContactsAtOnce = 2000;
    // Whether a list of these contacts is built in turns.
    static bool buildsInTurns(qsizetype contacts);

    // Ends the turns before it goes: owners reset it whenever the build is no
    // longer wanted, also from within land.
    struct Cancel {
        void operator()(KTCMListBuildInTurns *build) const;
    };
    using Pending = std::unique_ptr<KTCMListBuildInTurns, Cancel>;
    static Pending start(QAbstractItemView *view, std::unique_ptr<KTCMContentsSteps> steps,
                         std::function<void(KTCMListTree)> land);

    // The rest of the build now, and the rows shown.
    void finishNow();

private:
    KTCMListBuildInTurns(QAbstractItemView *view, std::unique_ptr<KTCMContentsSteps> steps,
                         std::function<void(KTCMListTree)> land);
    ~KTCMListBuildInTurns() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void land();
    void stop();

    QPointer<QAbstractItemView> m_view;
    std::unique_ptr<KTCMContentsSteps> m_steps;
    std::function<void(KTCMListTree)> m_land;
    KTCMEventLoopSteps *m_turns = nullptr;
};
