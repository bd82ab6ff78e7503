// Work on the window's thread done in turns of its event loop, so that the
// window answers between them. Each turn the step is given how long it may
// run: a few milliseconds, and at least as long as the window's own work
// between two turns took (the list showing what the last turn made), so that
// the window's work never takes most of the time. The step says whether it
// has more to do at once, has to look again a little later (waiting for a
// worker), or is done; a done step is not called again. A step that is done
// may have its owner deleted later (deleteLater), not at once.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QTimer;

class KTCMEventLoopSteps : public QObject {
public:
    enum Next { Again, Later, Done };
    // clock: started at the turn's start; budget: nanoseconds the turn may take.
    using Step = std::function<Next(const QElapsedTimer &clock, qint64 budget)>;

    // The first turn comes from the event loop, not from here.
    KTCMEventLoopSteps(QObject *parent, Step step);
    // Ends the turns (a step that is done ends them itself).
    void stop();

private:
    void turn();

    Step m_step;
    QTimer *m_timer;
    QElapsedTimer m_sinceTurn;
};
