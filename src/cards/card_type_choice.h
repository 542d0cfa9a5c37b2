// The card type chooser's model: which forms it offers, in which order, which one it selects
// first, and the preview of a form's fields. The dialog only shows these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/locale.h"
#include "store/form_ref.h"

namespace ql {
class Wallet;

enum ChooserEntryKind : int {
    CHOOSER_WALLET_FORM = 0,  // a card in the wallet's forms folder
    CHOOSER_BUILT_IN = 1,
};

inline constexpr std::size_t kMaxChooserName = 127;
inline constexpr std::uint32_t kBuiltInIconShift = 4;  // the list shows built-in form icons moved by 4

struct ChooserEntry {
    int kind = CHOOSER_BUILT_IN;
    FormRef id;
    std::u16string name;  // at most 127 characters
    std::uint32_t icon = 0;
    int builtInIndex = -1;  // for built-in forms
};

// The wallet's forms first, then the built-in forms; each group by name, ignoring case.
[[nodiscard]] std::vector<ChooserEntry> BuildChooserEntries(const Wallet& wallet,
                                                            const Locale& locale = UserLocale());

// The entry selected when the chooser opens: the first whose reference equals `preset` (an
// all-zero reference is built-in form 0), else the first entry; -1 when there are none.
[[nodiscard]] int PreselectedEntry(const std::vector<ChooserEntry>& entries, const FormRef& preset);

struct PreviewLine {
    std::u16string text;
    bool bold = false;  // field names are bold; their type lines are not
};

// For every field of the entry's form its name, then "   " and the type's display name. Empty
// when a wallet form cannot be loaded.
[[nodiscard]] std::vector<PreviewLine> PreviewLines(Wallet& wallet, const ChooserEntry& entry);

// What the chooser answers for an entry.
struct ChooserResult {
    FormRef form;
    bool builtIn = false;
    int builtInIndex = -1;
};
[[nodiscard]] ChooserResult ResultOf(const ChooserEntry& entry);

}  // namespace ql
