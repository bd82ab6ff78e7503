// A list's contents built in turns, then landed in the list.
#include "KTCMListBuildInTurns.h"

#include "KTCMContentsSteps.h"

#include "Classes/Exchange/UI/KTCMEventLoopSteps.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>

// Runs a long list build in slices on the event loop and hands over the finished tree once. The
// turns advance the steps until the time budget is spent, and land() then passes the tree to the
// callback. User input on the view or its viewport cuts this short through finishNow(). A null
// m_steps marks a build that has landed or been stopped.
bool KTCMListBuildInTurns::buildsInTurns(qsizetype contacts)
{
    return contacts > ContactsAtOnce && QCoreApplication::instance()
        && !QCoreApplication::closingDown();
}

void KTCMListBuildInTurns::Cancel::operator()(KTCMListBuildInTurns *build) const
{
    // A turn or an event filter of the build may be running it now.
    build->stop();
    build->deleteLater();
}

KTCMListBuildInTurns::Pending KTCMListBuildInTurns::start(QAbstractItemView *view,
                                                          std::unique_ptr<KTCMContentsSteps> steps,
                                                          std::function<void(KTCMListTree)> land)
{
    return Pending(new KTCMListBuildInTurns(view, std::move(steps), std::move(land)));
}

KTCMListBuildInTurns::KTCMListBuildInTurns(QAbstractItemView *view, std::unique_ptr<KTCMContentsSteps> steps,
                                           std::function<void(KTCMListTree)> onLanded)
    : m_view(view), m_steps(std::move(steps)), m_land(std::move(onLanded))
{
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_turns = new KTCMEventLoopSteps(this, [this](const QElapsedTimer &clock, qint64 budget) {
        if (!m_steps)
            return KTCMEventLoopSteps::Done;
        // The predicate is how a turn yields: advance gives up once the budget in nanoseconds is
        // used, and a false result asks for another turn.
        if (!m_steps->advance([&] { return clock.nsecsElapsed() >= budget; }))
            return KTCMEventLoopSteps::Again;
        land();
        return KTCMEventLoopSteps::Done;
    });
}

KTCMListBuildInTurns::~KTCMListBuildInTurns() = default;

void KTCMListBuildInTurns::stop()
{
    if (m_turns)
        m_turns->stop();
    // The QPointer is null if the view was destroyed first, so the filters are removed only from a
    // living view.
    if (m_view) {
        m_view->removeEventFilter(this);
        m_view->viewport()->removeEventFilter(this);
    }
    m_view = nullptr;
    m_steps.reset();
    m_land = nullptr;
}

void KTCMListBuildInTurns::finishNow()
{
    if (!m_steps)
        return;
    m_turns->stop();
    land();
}

void KTCMListBuildInTurns::land()
{
    // The tree must be taken before stop(), which destroys the steps. The callback is moved out
    // for the same reason, as stop() clears m_land.
    KTCMListTree tree = m_steps->finish();
    // The owner lets the build go as it shows the rows.
    const auto show = std::move(m_land);
    stop();
    if (show)
        show(std::move(tree));
}

bool KTCMListBuildInTurns::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        // The rows land before the view handles the key, which false lets through, so it acts on
        // the new rows.
        finishNow();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        if (!m_steps)
            return false;
        finishNow();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
