// The injectable clock and random source.
#include "Platform/Foundation/Clock.h"

#include <QTimeZone>
#include <QUuid>

#include <cmath>
#include <mutex>
#include <random>

namespace vp {

namespace {

// Answers the current time from one process-wide setting and draws random numbers from seedable
// engines. Clock's methods read or change the same ClockState under one mutex, and its mode
// decides whether now() gives the system time, a fixed time, a shifted one or a function's result.
// Override saves that whole state and puts it back when its scope ends. RandomSource guards its
// engine with a mutex of its own.
struct ClockState {
    enum class Mode { Real, Fixed, Offset, Source } mode = Mode::Real;
    QDateTime fixed;
    qint64 offset = 0;
    std::function<QDateTime()> source;
};

std::mutex &clockMutex()
{
    static std::mutex m;
    return m;
}

// Hands out the state without locking, so callers hold clockMutex() for as long as they use the
// reference.
ClockState &clockState()
{
    static ClockState s;
    return s;
}

} // namespace

QDateTime Clock::now()
{
    std::function<QDateTime()> source;
    {
        std::lock_guard lock(clockMutex());
        const ClockState &s = clockState();
        switch (s.mode) {
        case ClockState::Mode::Real:
            return QDateTime::currentDateTimeUtc();
        case ClockState::Mode::Fixed:
            return s.fixed;
        case ClockState::Mode::Offset:
            return QDateTime::currentDateTimeUtc().addMSecs(s.offset);
        case ClockState::Mode::Source:
            // Copied under the lock, so a setSource() or reset() on another thread cannot destroy
            // the function while it runs below.
            source = s.source;
            break;
        }
    }
    // Called outside the lock so the source may itself read the clock state.
    return source ? source().toUTC() : QDateTime::currentDateTimeUtc();
}

void Clock::setFixed(const QDateTime &time)
{
    std::lock_guard lock(clockMutex());
    ClockState &s = clockState();
    s.mode = ClockState::Mode::Fixed;
    s.fixed = time.toUTC();
}

void Clock::setOffset(qint64 msecs)
{
    std::lock_guard lock(clockMutex());
    ClockState &s = clockState();
    s.mode = ClockState::Mode::Offset;
    s.offset = msecs;
}

void Clock::advance(qint64 msecs)
{
    std::lock_guard lock(clockMutex());
    ClockState &s = clockState();
    switch (s.mode) {
    case ClockState::Mode::Fixed:
        s.fixed = s.fixed.addMSecs(msecs);
        break;
    case ClockState::Mode::Offset:
        s.offset += msecs;
        break;
    // Real time has no offset to add to, so it becomes one: advance(5000) leaves now() five
    // seconds ahead and isOverridden() true.
    case ClockState::Mode::Real:
        s.mode = ClockState::Mode::Offset;
        s.offset = msecs;
        break;
    case ClockState::Mode::Source: {
        // The wrapper keeps a copy of the previous function, so calls nest and add up: 1000 then
        // 500 gives 1500 ms. inner is callable, as setSource() enters this mode only with a
        // non-empty function.
        auto inner = s.source;
        s.source = [inner, msecs] { return inner().addMSecs(msecs); };
        break;
    }
    }
}

void Clock::setSource(std::function<QDateTime()> source)
{
    std::lock_guard lock(clockMutex());
    ClockState &s = clockState();
    if (source) {
        s.mode = ClockState::Mode::Source;
        s.source = std::move(source);
    } else {
        s = ClockState{};
    }
}

void Clock::reset()
{
    std::lock_guard lock(clockMutex());
    clockState() = ClockState{};
}

bool Clock::isOverridden()
{
    std::lock_guard lock(clockMutex());
    return clockState().mode != ClockState::Mode::Real;
}

struct Clock::Override::Saved {
    ClockState state;
};

Clock::Override::Override(const QDateTime &fixedTime) : m_saved(std::make_unique<Saved>())
{
    {
        // The lock ends with this block because setFixed() takes the same mutex, which a thread
        // must not lock twice.
        std::lock_guard lock(clockMutex());
        m_saved->state = clockState();
    }
    setFixed(fixedTime);
}

// Discards clock changes made inside the scope, so nested overrides must end in reverse order of
// creation.
Clock::Override::~Override()
{
    std::lock_guard lock(clockMutex());
    clockState() = m_saved->state;
}

double timeIntervalSinceReferenceDate(const QDateTime &time)
{
    return double(time.toMSecsSinceEpoch() - ReferenceDateMSecsSinceEpoch) / 1000.0;
}

QDateTime dateWithTimeIntervalSinceReferenceDate(double seconds)
{
    return dateWithTimeIntervalSince1970(seconds + double(ReferenceDateMSecsSinceEpoch) / 1000.0);
}

double timeIntervalSince1970(const QDateTime &time)
{
    return double(time.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime dateWithTimeIntervalSince1970(double seconds)
{
    // NaN and infinity give an invalid date, as they cannot be rounded to an integer. Other values
    // go to the nearest millisecond: 1.2346 becomes 1235 ms.
    if (!std::isfinite(seconds))
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), QTimeZone::utc());
}

// ---------------------------------------------------------------------------

struct RandomSource::Impl {
    std::mutex mutex;
    std::mt19937_64 engine;
};

namespace {
quint64 entropySeed()
{
    std::random_device device;
    return (quint64(device()) << 32) ^ quint64(device());
}
} // namespace

RandomSource::RandomSource() : d(std::make_unique<Impl>())
{
    d->engine.seed(entropySeed());
}

RandomSource::RandomSource(quint64 seed) : d(std::make_unique<Impl>())
{
    d->engine.seed(seed);
}

RandomSource::~RandomSource() = default;

RandomSource &RandomSource::shared()
{
    static RandomSource source;
    return source;
}

void RandomSource::setSharedSeed(quint64 seed)
{
    shared().seed(seed);
}

void RandomSource::resetShared()
{
    shared().seed(entropySeed());
}

void RandomSource::seed(quint64 seed)
{
    std::lock_guard lock(d->mutex);
    d->engine.seed(seed);
}

quint64 RandomSource::next64()
{
    std::lock_guard lock(d->mutex);
    return d->engine();
}

quint32 RandomSource::next32()
{
    return quint32(next64() >> 32);
}

quint32 RandomSource::uniform(quint32 upperBound)
{
    // Without this, upperBound - 1 would wrap to 4294967295. The distribution's limits are
    // inclusive, so 6 gives 0 to 5.
    if (upperBound == 0)
        return 0;
    std::lock_guard lock(d->mutex);
    return std::uniform_int_distribution<quint32>(0, upperBound - 1)(d->engine);
}

qint64 RandomSource::bounded(qint64 lowest, qint64 highest)
{
    if (highest <= lowest)
        return lowest;
    std::lock_guard lock(d->mutex);
    // The C++ standard fixes the engine's sequence for a seed but not the distribution's
    // algorithm, so seeded results may differ between standard libraries.
    return std::uniform_int_distribution<qint64>(lowest, highest - 1)(d->engine);
}

double RandomSource::unitInterval()
{
    // 53 random bits make every double in [0, 1) with that spacing equally likely.
    return double(next64() >> 11) * (1.0 / 9007199254740992.0);
}

QByteArray RandomSource::bytes(qsizetype count)
{
    QByteArray out;
    if (count <= 0)
        return out;
    out.resize(count);
    std::lock_guard lock(d->mutex);
    for (qsizetype i = 0; i < count; i += 8) {
        // Each draw fills up to eight bytes, lowest first, and a short tail drops the rest, so
        // bytes(3) uses up a whole draw.
        quint64 v = d->engine();
        for (qsizetype j = 0; j < 8 && i + j < count; ++j)
            out[i + j] = char((v >> (8 * j)) & 0xff);
    }
    return out;
}

QString RandomSource::uuidString()
{
    QByteArray b = bytes(16);
    // The masks keep the random low bits: 0xAB becomes 0x4B here, and 0xFF in byte 8 becomes 0xBF.
    b[6] = char((uchar(b[6]) & 0x0f) | 0x40); // version 4
    b[8] = char((uchar(b[8]) & 0x3f) | 0x80); // RFC 4122 variant
    return QUuid::fromRfc4122(b).toString(QUuid::WithoutBraces).toUpper();
}

} // namespace vp
