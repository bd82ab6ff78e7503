// Time and chance, injected: every part of the program asks Clock::now() for
// the current time and RandomSource for random numbers, so tests can fix both.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace vp {

class Clock {
public:
    // The current time (UTC), or the time a test set.
    static QDateTime now();

    // From now on now() answers this time (until reset or changed).
    static void setFixed(const QDateTime &time);
    // From now on now() answers the real time plus msecs (may be negative).
    static void setOffset(qint64 msecs);
    // Moves a fixed time forward, or adds to the offset.
    static void advance(qint64 msecs);
    // From now on now() asks this function (which must be thread-safe).
    static void setSource(std::function<QDateTime()> source);
    // Back to the real time.
    static void reset();
    static bool isOverridden();

    // Fixes the time for a scope and restores the previous setting afterwards.
    class Override {
    public:
        explicit Override(const QDateTime &fixedTime);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        struct Saved;
        std::unique_ptr<Saved> m_saved;
    };
};

// The platform's reference date: 2001-01-01 00:00:00 UTC, in ms since 1970.
inline constexpr qint64 ReferenceDateMSecsSinceEpoch = 978307200000LL;

// Seconds between the reference date and the time (negative before it).
double timeIntervalSinceReferenceDate(const QDateTime &time);
QDateTime dateWithTimeIntervalSinceReferenceDate(double seconds);
double timeIntervalSince1970(const QDateTime &time);
QDateTime dateWithTimeIntervalSince1970(double seconds);

// A source of pseudo-random numbers (not for secrets: keys and salts come from
// the crypto library). Each instance is thread-safe. The shared instance starts
// from system entropy; tests seed it to repeat a sequence.
class RandomSource {
public:
    RandomSource();                      // seeded from system entropy
    explicit RandomSource(quint64 seed); // repeatable
    ~RandomSource();
    RandomSource(const RandomSource &) = delete;
    RandomSource &operator=(const RandomSource &) = delete;

    static RandomSource &shared();
    // Seeds the shared instance (repeatable from here on).
    static void setSharedSeed(quint64 seed);
    // Reseeds the shared instance from system entropy.
    static void resetShared();

    void seed(quint64 seed);
    quint32 next32();
    quint64 next64();
    // A uniform integer in [0, upperBound); 0 when upperBound is 0.
    quint32 uniform(quint32 upperBound);
    // A uniform integer in [lowest, highest); lowest when the range is empty.
    qint64 bounded(qint64 lowest, qint64 highest);
    // A uniform real in [0, 1).
    double unitInterval();
    QByteArray bytes(qsizetype count);
    // A random (version 4) UUID in the platform's text form: upper-case hex,
    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    QString uuidString();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vp
