/*
 * Each numbered string comes from the installed source function, or from the English strings when
 * none is set.
 */
#include "base/ui_string.h"

#include "base/strings.h"

namespace ql {
namespace {
UiStringSource g_source = nullptr;
}  // namespace

std::u16string_view UiString(int id) { return g_source ? g_source(id) : EnglishString(id); }

void SetUiStringSource(UiStringSource source) { g_source = source; }

}  // namespace ql
