// Where the portable core takes numbered user-interface strings from: English by default; the
// Windows shell points it at the chosen language module at start-up.
#pragma once

#include <string_view>

namespace ql {

using UiStringSource = std::u16string_view (*)(int id);

// The text of a numbered string in the current language; empty when the id does not exist.
std::u16string_view UiString(int id);

// Replaces the source (nullptr restores English). Not thread-safe: set it before other threads
// start. The returned views must stay valid for the life of the process.
void SetUiStringSource(UiStringSource source);

}  // namespace ql
