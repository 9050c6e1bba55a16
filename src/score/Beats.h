#pragma once
// An exact number of beats (quarter notes): a fraction kept in lowest terms
// with a positive denominator, so a triplet eighth is 1/3 and three of them
// make exactly one beat. Readers keep numerators and denominators small (a
// file's division, a tuplet's ratio), far from the 64-bit range.

#include <compare>
#include <cstdint>
#include <numeric>

namespace velorin {

class Beats {
public:
    constexpr Beats() = default;
    constexpr Beats(std::int64_t whole) : m_num(whole) { }  // NOLINT: a whole number of beats
    constexpr Beats(std::int64_t num, std::int64_t den) : m_num(num), m_den(den) { normalise(); }

    constexpr std::int64_t num() const { return m_num; }
    constexpr std::int64_t den() const { return m_den; }
    constexpr double toDouble() const { return double(m_num) / double(m_den); }
    // The largest whole number of beats not above this.
    constexpr std::int64_t floor() const { return m_num >= 0 ? m_num / m_den : -((-m_num + m_den - 1) / m_den); }
    constexpr bool isZero() const { return m_num == 0; }

    friend constexpr Beats operator+(Beats a, Beats b)
    {
        return {a.m_num * (b.m_den / a.g(b)) + b.m_num * (a.m_den / a.g(b)), a.m_den / a.g(b) * b.m_den};
    }
    friend constexpr Beats operator-(Beats a, Beats b) { return a + Beats(-b.m_num, b.m_den); }
    friend constexpr Beats operator*(Beats a, Beats b) { return {a.m_num * b.m_num, a.m_den * b.m_den}; }
    friend constexpr Beats operator/(Beats a, Beats b) { return {a.m_num * b.m_den, a.m_den * b.m_num}; }
    constexpr Beats &operator+=(Beats b) { return *this = *this + b; }
    constexpr Beats &operator-=(Beats b) { return *this = *this - b; }
    friend constexpr bool operator==(Beats a, Beats b) { return a.m_num == b.m_num && a.m_den == b.m_den; }
    friend constexpr auto operator<=>(Beats a, Beats b) { return a.m_num * b.m_den <=> b.m_num * a.m_den; }

    // This to the nearest multiple of 1/den (halves go up).
    constexpr Beats roundedTo(std::int64_t den) const
    {
        const std::int64_t scaled = m_num * den;
        const std::int64_t twice = 2 * scaled + m_den;
        const std::int64_t steps = twice >= 0 ? twice / (2 * m_den) : -((-twice + 2 * m_den - 1) / (2 * m_den));
        return {steps, den};
    }

private:
    constexpr std::int64_t g(Beats b) const { return std::gcd(m_den, b.m_den); }
    constexpr void normalise()
    {
        if (m_den < 0) {
            m_num = -m_num;
            m_den = -m_den;
        }
        if (m_den == 0) {  // never made by a reader; a safe value rather than a trap
            m_num = 0;
            m_den = 1;
        }
        const std::int64_t d = std::gcd(m_num, m_den);
        if (d > 1) {
            m_num /= d;
            m_den /= d;
        }
    }

    std::int64_t m_num = 0;
    std::int64_t m_den = 1;
};

}  // namespace velorin
