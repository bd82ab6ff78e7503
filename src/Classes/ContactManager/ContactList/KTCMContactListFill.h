// The gradual filling of a big book's contact lists: the window shows with
// the first contacts in its list, and each later turn of the event loop
// doubles how many of the shown group's contacts the list holds, until all
// are in. Between the turns the window answers the user (scrolling, typing
// a search, choosing a group); the turns together cost about twice one
// whole build of the list. The list beside the card keeps its first rows
// until it is shown again, as it does for any change. The book itself is whole all along: counts,
// searches and saves see every contact; only the rows come in steps.
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class ContactXMLItem;

class KTCMContactListFill : public QObject {
    Q_OBJECT
public:
    // How many contacts the list shows at first (the rest come in steps; a
    // group this small or smaller is shown whole at once).
    static int firstBatchSize();
    static void setFirstBatchSize(int size);

    // total is the size of the group shown, asked at each step (the group or
    // the search may change while the list fills); step rebuilds the list
    // shown over the present limit; finished rebuilds it once the limit is
    // lifted.
    KTCMContactListFill(std::function<qsizetype()> total, std::function<void()> step, std::function<void()> finished,
                        QObject *parent = nullptr);

    // The next step waits while this holds (the rows of the last still being built).
    void setWaitWhile(std::function<bool()> busy) { m_busy = std::move(busy); }
    // Begins filling when the group shown holds more than the first batch.
    void start();
    bool isFilling() const { return m_limit >= 0; }
    // The part of the shown contacts the lists hold now (all of them once filled).
    QList<ContactXMLItem *> shownPart(const QList<ContactXMLItem *> &arranged) const;
    // Lifts the limit at once (a command that needs every row).
    void finishNow();

private:
    void advance();

    std::function<qsizetype()> m_total;
    std::function<void()> m_step;
    std::function<void()> m_finished;
    std::function<bool()> m_busy;
    qsizetype m_limit = -1; // none: the lists hold every contact
    QTimer m_timer;
};
