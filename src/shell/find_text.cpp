/*
 * Maps the find box text to a FindPlan: a whole-text match, ignoring ASCII case, against the
 * hidden command table, otherwise a search of at most 48 characters.
 */
#include "shell/find_text.h"

#include <array>

namespace ql {
namespace {

struct HiddenCommand {
    std::u16string_view text;
    FindAction action;
    bool emptiesBox;
};

constexpr std::array kHiddenCommands = {
    HiddenCommand{u"::reset", FIND_RESET, false},
    HiddenCommand{u"::syncdate", FIND_SYNC_DATE, false},
    HiddenCommand{u"::sync", FIND_SYNC, false},
    HiddenCommand{u"::language", FIND_LANGUAGE, true},
    HiddenCommand{u"::lines", FIND_LINES, true},
    HiddenCommand{u"::cleanwallet", FIND_CLEAN_WALLET, true},
};

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c - u'A' + u'a' : c; }

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (FoldAscii(a[k]) != FoldAscii(b[k])) return false;
    return true;
}

}  // namespace

FindPlan InterpretFindText(std::u16string_view boxText) {
    FindPlan plan;
    // Fewer than two characters leave the default plan, FIND_TOO_SHORT.
    if (boxText.size() < 2) return plan;
    for (const HiddenCommand& command : kHiddenCommands) {
        // Lengths must match, so "::syncdate" never matches "::sync" and the table order does not
        // matter.
        if (!EqualsIgnoringAsciiCase(boxText, command.text)) continue;
        plan.action = command.action;
        plan.emptiesBox = command.emptiesBox;
        return plan;
    }
    plan.action = FIND_SEARCH;
    // Example: 50 characters search for the first 48, and the box is refilled with them.
    plan.textCut = boxText.size() > kMaxFindBoxText;
    plan.text = std::u16string(boxText.substr(0, kMaxFindBoxText));
    return plan;
}

}  // namespace ql
