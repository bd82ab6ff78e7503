// The fixed waits of printing and of the after-print write-back, as settings
// with the system's values. Every wait goes through wait(): with the clock
// fixed by a test it only moves the clock on, so tests and benchmarks can run
// the real values without sleeping, or set them to 0.
#pragma once

namespace vp {

struct PrintPauses {
    // Before each printed page (or label sheet) is drawn, after its white fill.
    double beforePage = 0.4;
    // The write-back: before the first contact, between contacts (the
    // system keeps it in single precision), and after the last one.
    double writeBackFirst = 0.5;
    double writeBackStep = double(0.1f);
    double writeBackLast = 0.5;

    // The settings in force (process-wide; the defaults above at start).
    static PrintPauses current();
    static void setCurrent(const PrintPauses &pauses);
    // All waits 0.
    static PrintPauses none();

    // Waits the seconds: advances the injected clock when a test fixed it,
    // else sleeps. Nothing for 0 or less.
    static void wait(double seconds);
    // The same wait for a timer: advances a fixed clock and answers 0, else
    // answers the milliseconds for the timer to wait.
    static int timerInterval(double seconds);

    // Sets the pauses for a scope and restores the previous ones afterwards.
    class Override;
};

class PrintPauses::Override {
public:
    explicit Override(const PrintPauses &pauses) : m_saved(current()) { setCurrent(pauses); }
    ~Override() { setCurrent(m_saved); }
    Override(const Override &) = delete;
    Override &operator=(const Override &) = delete;

private:
    PrintPauses m_saved;
};

} // namespace vp
