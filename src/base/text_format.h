// printf-style filling of numbered strings, which translators write: %s, %d and %0Nd take the
// next argument, %% is a percent sign. A missing or mistyped argument fills in nothing, so a
// damaged translation can spoil a message but never crash.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ql {

using FormatArg = std::variant<std::u16string_view, int>;

std::u16string FormatText(std::u16string_view format, std::span<const FormatArg> args);

inline std::u16string FormatText(std::u16string_view format,
                                 std::initializer_list<FormatArg> args) {
    return FormatText(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace ql
