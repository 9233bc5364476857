#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tle {

// How one list differs between two states: at position AT the elements FROM of the earlier state
// stand where the later one has TO; before and after that stretch the two states are equal.
template <typename T>
struct Splice {
    size_t at = 0;
    std::vector<T> from;
    std::vector<T> to;

    bool Empty() const { return from.empty() && to.empty(); }
};

// The first PREFIX and the last SUFFIX elements of two lists, which stand for each other.
struct Ends {
    size_t prefix = 0;
    size_t suffix = 0;
};

// The widest ends of two lists of XN and YN elements where SAME_AT(i, j) tells that x[i] stands for
// y[j]. KNOWN ends (of at most the shorter list together) are taken as they are, without asking.
template <typename SameAt>
Ends EqualEnds(size_t xn, size_t yn, SameAt sameAt, Ends known = {}) {
    const size_t shorter = std::min(xn, yn);
    size_t p = known.prefix;
    while (p < shorter && sameAt(p, p))
        ++p;
    size_t s = std::min(known.suffix, shorter - p);
    while (s < shorter - p && sameAt(xn - 1 - s, yn - 1 - s))
        ++s;
    return {p, s};
}

// The stretch where X and Y differ, X holding what PART makes of elements like Y's: SAME_AT(i, j)
// tells whether x[i] stands for y[j]; the splice keeps PART of Y's elements. KNOWN ends stand for
// each other already.
template <typename P, typename E, typename SameAt, typename Part>
Splice<P> DiffAt(const std::vector<P>& x, const std::vector<E>& y, SameAt sameAt, Part part,
                 Ends known = {}) {
    const auto [p, s] = EqualEnds(x.size(), y.size(), sameAt, known);
    Splice<P> d;
    if (p == x.size() && p == y.size()) return d;
    d.at = p;
    d.from.assign(x.begin() + static_cast<std::ptrdiff_t>(p), x.end() - static_cast<std::ptrdiff_t>(s));
    d.to.reserve(y.size() - s - p);
    for (size_t k = p; k < y.size() - s; ++k)
        d.to.push_back(part(y[k]));
    return d;
}

// The same, SAME(x, y) telling whether x stands for y.
template <typename P, typename E, typename Same, typename Part>
Splice<P> DiffBy(const std::vector<P>& x, const std::vector<E>& y, Same same, Part part, Ends known = {}) {
    return DiffAt(
        x, y, [&](size_t i, size_t j) { return same(x[i], y[j]); }, part, known);
}

// The stretch where X and Y differ, by SAME.
template <typename T, typename Same>
Splice<T> Diff(const std::vector<T>& x, const std::vector<T>& y, Same same) {
    return DiffBy(x, y, same, [](const T& e) { return e; });
}

// Turns the earlier state into the later one (FORWARD) or back.
template <typename T>
void Apply(std::vector<T>& v, const Splice<T>& d, bool forward) {
    if (d.Empty()) return;
    const std::vector<T>& out = forward ? d.from : d.to;
    const std::vector<T>& in = forward ? d.to : d.from;
    const auto at = v.begin() + static_cast<std::ptrdiff_t>(d.at);
    const size_t common = std::min(out.size(), in.size());
    std::copy(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(common), at);
    if (in.size() > common) {
        v.insert(at + static_cast<std::ptrdiff_t>(common), in.begin() + static_cast<std::ptrdiff_t>(common),
                 in.end());
    } else {
        v.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(out.size()));
    }
}

template <typename T>
Splice<T> Inverse(Splice<T> d) {
    std::swap(d.from, d.to);
    return d;
}

// X to Z from X to Y (FIRST) and Y to Z (SECOND), where Y is the middle state itself.
template <typename T>
Splice<T> Compose(const Splice<T>& first, const Splice<T>& second, const std::vector<T>& y) {
    if (first.Empty()) return second;
    if (second.Empty()) return first;
    const size_t lo = std::min(first.at, second.at);
    const size_t hi = std::max(first.at + first.to.size(), second.at + second.from.size());
    const auto slice = [&](size_t a, size_t b, std::vector<T>& out) {
        out.insert(out.end(), y.begin() + static_cast<std::ptrdiff_t>(a),
                   y.begin() + static_cast<std::ptrdiff_t>(b));
    };
    Splice<T> d;
    d.at = lo;
    slice(lo, first.at, d.from);
    d.from.insert(d.from.end(), first.from.begin(), first.from.end());
    slice(first.at + first.to.size(), hi, d.from);
    slice(lo, second.at, d.to);
    d.to.insert(d.to.end(), second.to.begin(), second.to.end());
    slice(second.at + second.from.size(), hi, d.to);
    return d;
}

// The same change without the equal elements at its ends.
template <typename T, typename Same>
void Trim(Splice<T>& d, Same same) {
    size_t p = 0;
    while (p < d.from.size() && p < d.to.size() && same(d.from[p], d.to[p]))
        ++p;
    size_t s = 0;
    while (s < d.from.size() - p && s < d.to.size() - p &&
           same(d.from[d.from.size() - 1 - s], d.to[d.to.size() - 1 - s]))
        ++s;
    d.from.erase(d.from.end() - static_cast<std::ptrdiff_t>(s), d.from.end());
    d.to.erase(d.to.end() - static_cast<std::ptrdiff_t>(s), d.to.end());
    d.from.erase(d.from.begin(), d.from.begin() + static_cast<std::ptrdiff_t>(p));
    d.to.erase(d.to.begin(), d.to.begin() + static_cast<std::ptrdiff_t>(p));
    d.at += p;
}

}  // namespace tle
