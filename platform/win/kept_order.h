// Which items of a list shown item by item may stay where they are when the
// list changes: given, for each item of the new order that was there
// before, its place in the old order, the longest run of them that is
// already in order stays; only the others move. An insert or a delete moves
// none, a record moved moves that record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace win {

// `oldPlaces`: the old places, in the new order (no place twice). The
// answer is true for each item that keeps its place (a longest increasing
// run of `oldPlaces`), false for those to move.
inline std::vector<bool> KeptInOrder(const std::vector<std::size_t>& oldPlaces)
{
    const std::size_t n = oldPlaces.size();
    std::vector<bool> kept(n, false);
    if (n == 0) return kept;
    // Patience sorting: tails[k] is the index of the smallest last place of
    // a run of k + 1 items; before[i] the item before i in its run.
    std::vector<std::size_t> tails;
    std::vector<std::size_t> before(n, n);
    tails.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), oldPlaces[i],
                                         [&](std::size_t t, std::size_t place) { return oldPlaces[t] < place; });
        if (at != tails.begin()) before[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    for (std::size_t i = tails.back(); i < n; i = before[i]) kept[i] = true;
    return kept;
}

} // namespace win
