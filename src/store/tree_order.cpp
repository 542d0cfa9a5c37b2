/*
 * Orders sibling tree nodes first by a fixed kind rank and then, for folders and cards alone, by
 * case-folded name prefixes.
 */
#include "store/tree_order.h"

namespace ql {
namespace {

constexpr std::size_t kComparedNameLength = 64;

// Rank of a kind among siblings; kinds without a place share the last rank and compare equal.
int RankOf(int kind) {
    switch (kind) {
        case NODE_SEARCH_ROOT:
            return 0;
        case NODE_FAVORITES_ROOT:
            return 1;
        case NODE_FOLDER:
            return 2;
        case NODE_CARD:
            return 3;
        case NODE_FORMS_FOLDER:
            return 4;
        default:
            return 5;
    }
}

}  // namespace

int CompareTreeNodes(int kindA, std::u16string_view nameA, int kindB, std::u16string_view nameB,
                     const Locale& locale) {
    const int rankA = RankOf(kindA);
    const int rankB = RankOf(kindB);
    if (rankA != rankB) return rankA < rankB ? -1 : 1;
    // Only folders and cards compare by name: roots, forms folders and unknown kinds of equal rank
    // count as equal.
    if (kindA != NODE_FOLDER && kindA != NODE_CARD) return 0;
    const std::u16string a = locale.ToLower(nameA.substr(0, kComparedNameLength));
    const std::u16string b = locale.ToLower(nameB.substr(0, kComparedNameLength));
    // The lowered names compare by UTF-16 code unit, not by locale collation.
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace ql
