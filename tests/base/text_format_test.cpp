#include "base/text_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace ql {
namespace {

TEST(TextFormatTest, FillsArgumentsAndSurvivesBadFormats) {
    const struct {
        std::u16string_view format;
        std::vector<FormatArg> args;
        std::u16string_view expected;
    } cases[] = {
        {u"%s: %02d", {u"a", 7}, u"a: 07"},
        {u"%03d|%d", {-7, 12345}, u"-07|12345"},
        {u"%d%%", {u"a"}, u"%"},                // a text where a number is wanted: nothing
        {u"%s %d %s %s", {u"a", 7}, u"a 7  "},  // more places than arguments
        {u"100%", {}, u"100%"},
        {u"%x %0", {u"a"}, u"%x %0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.expected);
}

}  // namespace
}  // namespace ql
