// A value holding two others, first and second, each readable and writable.
#pragma once

#include <utility>

// The second type defaults to the first, so KTPair<int> holds two ints. Setters and constructor
// take values and move them in.
template <typename First, typename Second = First>
class KTPair {
public:
    KTPair() = default;
    KTPair(First first, Second second) : m_first(std::move(first)), m_second(std::move(second)) {}
    static KTPair initWithFirstSecond(First first, Second second) { return KTPair(std::move(first), std::move(second)); }

    const First &first() const { return m_first; }
    void setFirst(First first) { m_first = std::move(first); }
    const Second &second() const { return m_second; }
    void setSecond(Second second) { m_second = std::move(second); }

    // Compares first, then second; both types need their own ==.
    bool operator==(const KTPair &other) const = default;

private:
    // The braces zero plain types: a default KTPair<int> is (0, 0).
    First m_first{};
    Second m_second{};
};
