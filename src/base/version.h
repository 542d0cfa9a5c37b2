// The program's version, as the about box, the language chooser and the settings show it.
#pragma once

namespace ql {

inline constexpr int kVersionNumber = 507;  // stored as "Version" in the settings
inline constexpr char kVersionText[] = "5.07";
inline constexpr char16_t kProductName[] = u"Quiverleaf Pro 5";

}  // namespace ql
