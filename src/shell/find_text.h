// What a text typed in the find box asks for: one of the hidden service commands (typed exactly,
// letters in any case), a search, or nothing because it is too short.
#pragma once

#include <string>
#include <string_view>

namespace ql {

enum FindAction {
    FIND_TOO_SHORT,    // fewer than 2 characters: a message, the focus back in the box
    FIND_RESET,        // "::reset": every setting in memory back to its default
    FIND_SYNC_DATE,    // "::syncdate": the open wallet's last synchronisation time
    FIND_SYNC,         // "::sync": the test merge of two fixed files
    FIND_LANGUAGE,     // "::language": the language chooser
    FIND_LINES,        // "::lines": the tree lines setting toggled
    FIND_CLEAN_WALLET, // "::cleanwallet": the deleted marks removed for good
    FIND_SEARCH,       // anything else: a search of the open wallet's cards
};

// The longest text the box keeps for a search; a longer one is cut and put back.
inline constexpr std::size_t kMaxFindBoxText = 48;

struct FindPlan {
    FindAction action = FIND_TOO_SHORT;
    std::u16string text;        // for a search: the text to search for (cut to 48)
    bool textCut = false;       // the box gets `text` back
    bool emptiesBox = false;    // the box is emptied after the command
};

FindPlan InterpretFindText(std::u16string_view boxText);

}  // namespace ql
