#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "base/strings.h"
#include "base/text.h"
#include "store/builtin_forms.h"

namespace ql {
namespace {

std::string Text(int id) { return Utf16ToUtf8(std::u16string(EnglishString(id))); }

TEST(BuiltInFormTexts, EveryNameTheTableUsesHasEnglishText) {
    std::set<std::u16string_view> formNames;
    for (int n = 0; n < BuiltInFormCount(); ++n) {
        const BuiltInFormDef& form = *BuiltInForm(n);
        EXPECT_FALSE(EnglishString(form.nameId).empty()) << "form " << n;
        formNames.insert(EnglishString(form.nameId));
        // Two different fields of one form must not read the same: the user could not tell
        // them apart. Repeated entries of one string id are meant to repeat.
        std::map<std::u16string_view, int> idOfText;
        for (const BuiltInField& field : form.fields) {
            const std::u16string_view text = EnglishString(field.nameId);
            EXPECT_FALSE(text.empty()) << "form " << n << " field string " << field.nameId;
            auto [it, added] = idOfText.emplace(text, field.nameId);
            EXPECT_TRUE(added || it->second == field.nameId)
                << "form " << n << ": " << Text(field.nameId) << " twice";
        }
    }
    EXPECT_EQ(formNames.size(), static_cast<std::size_t>(BuiltInFormCount()))
        << "two built-in forms share a name";
}

TEST(BuiltInFormTexts, FolderAndNewCardNamesExist) {
    for (int id : {20200, 20201, 20202, 20203, 20509, 20510})
        EXPECT_FALSE(EnglishString(id).empty()) << id;
}

}  // namespace
}  // namespace ql
