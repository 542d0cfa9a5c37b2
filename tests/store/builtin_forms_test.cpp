/*
 * Checks the built-in form table and the FormRef byte array that points at one of its forms. A
 * built-in reference carries the form number little-endian in bytes 0–3, with every later byte
 * zero. The tests look forms up by number and by code, pin each form's field count, masked fields,
 * string ids and field codes, and check how a table code plus the masked flag becomes a field
 * type.
 */
#include "store/builtin_forms.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "store/form_ref.h"

namespace ql {
namespace {

TEST(FormRef, BuiltInReferencesAreRecognisedOnlyWithZeroTail) {
    FormRef withTail = BuiltInFormRef(1);
    // Byte 15 is in the tail after the number, so a non-zero value there stops the ref from
    // counting as built in.
    withTail.bytes[15] = 1;
    FormRef highByte = BuiltInFormRef(0);
    highByte.bytes[3] = 1;  // 0x01000000: far above the form count
    const struct {
        FormRef form;
        bool builtIn;
        int number;
    } cases[] = {
        {FormRef{}, true, 0},
        {BuiltInFormRef(42), true, 42},
        {BuiltInFormRef(43), false, -1},
        {BuiltInFormRef(0xFFFFFFFF), false, -1},
        {withTail, false, -1},
        {highByte, false, -1},
    };
    for (const auto& c : cases) {
        int number = -1;
        EXPECT_EQ(IsBuiltInForm(c.form, &number), c.builtIn);
        EXPECT_EQ(number, c.number);
    }
    // Bytes 0-3 hold the number little-endian, whatever the host.
    EXPECT_EQ(BuiltInFormRef(0x0102).bytes[0], 0x02);
    EXPECT_EQ(BuiltInFormRef(0x0102).bytes[1], 0x01);
}

TEST(BuiltInForms, LookupByNumberAndByLegacyCode) {
    // There are 43 forms, numbered 0 to 42; a number outside that range gives nullptr.
    EXPECT_EQ(BuiltInFormCount(), 43);
    EXPECT_EQ(BuiltInForm(-1), nullptr);
    EXPECT_EQ(BuiltInForm(43), nullptr);
    ASSERT_NE(BuiltInForm(42), nullptr);
    // Codes are not in form order: 511 sits at the end, 523-529 are shuffled.
    const std::pair<int, int> codes[] = {{500, 0},  {510, 10}, {511, 40}, {512, 11},
                                         {523, 22}, {525, 25}, {529, 24}, {530, 29},
                                         {542, 42}, {499, -1}, {543, -1}, {0, -1}};
    for (auto [code, number] : codes) EXPECT_EQ(BuiltInFormByCode(code), number) << code;
    // Each form's own code maps back to its number, so no two forms share a code.
    for (int n = 0; n < BuiltInFormCount(); ++n)
        EXPECT_EQ(BuiltInFormByCode(BuiltInForm(n)->code), n);
}

TEST(BuiltInForms, TableShape) {
    // One field count per form, in form-number order; the ASSERT stops the loop before a wrong
    // count can index past the fields.
    const int fieldCounts[] = {16, 10, 20, 33, 13, 25, 22, 16, 17, 10, 5,  3,  11, 17, 8,
                               13, 18, 12, 8,  3,  15, 16, 27, 24, 16, 26, 38, 15, 13, 13,
                               14, 17, 17, 31, 10, 13, 27, 29, 15, 23, 21, 15, 40};
    // Lists the (form, field index) pairs whose field is masked; every other field must be
    // unmasked.
    const std::set<std::pair<int, int>> masked = {
        {0, 2},  {1, 5},  {2, 4},  {2, 5},  {2, 15}, {6, 3},  {7, 5},  {9, 2},   {10, 1}, {12, 2},
        {14, 4}, {21, 8}, {33, 2}, {34, 2}, {41, 2}, {41, 5}, {41, 8}, {41, 11}, {41, 14}};
    std::set<int> formNames;
    for (int n = 0; n < BuiltInFormCount(); ++n) {
        const BuiltInFormDef& form = *BuiltInForm(n);
        ASSERT_EQ(form.fields.size(), static_cast<std::size_t>(fieldCounts[n])) << "form " << n;
        formNames.insert(form.nameId);
        for (std::size_t i = 0; i < form.fields.size(); ++i) {
            const BuiltInField& field = form.fields[i];
            EXPECT_EQ(field.masked, masked.count({n, static_cast<int>(i)}) == 1)
                << "form " << n << " field " << i;
            // Every field's string id lies between 30004 and 35020 inclusive.
            EXPECT_GE(field.nameId, 30004);
            EXPECT_LE(field.nameId, 35020);
            // Outside form 2, field i has code form.code + 1 + i; for example, form 0 with code
            // 500 gives its field 2 the code 503.
            if (n != 2) {
                EXPECT_EQ(field.code, form.code + 1 + i) << "form " << n << " field " << i;
            }
        }
    }
    EXPECT_EQ(formNames.size(), 43u);
    // No form uses 39032 as its name id.
    EXPECT_EQ(formNames.count(39032), 0u);

    // Form 2's codes are listed in full because they break the sequence: 516 sits between 507 and
    // 508, and 515 comes last.
    const std::vector<int> form2Codes = {503, 504, 505, 506, 507, 516, 508, 509, 510, 511,
                                         512, 513, 514, 517, 518, 519, 520, 521, 522, 515};
    std::vector<int> actual;
    for (const BuiltInField& f : BuiltInForm(2)->fields) actual.push_back(f.code);
    EXPECT_EQ(actual, form2Codes);

    // Spot checks across the table: first, last and a repeated group.
    const BuiltInFormDef& first = *BuiltInForm(0);
    EXPECT_EQ(first.icon, 110);
    EXPECT_EQ(first.fields[2].nameId, 31002);
    EXPECT_EQ(first.fields[9].tableType, 11);
    const BuiltInFormDef& last = *BuiltInForm(42);
    EXPECT_EQ(last.nameId, 39043);
    EXPECT_EQ(last.fields[39].nameId, 31305);
    EXPECT_EQ(BuiltInForm(40)->fields[0].nameId, 35008);
    EXPECT_EQ(BuiltInForm(26)->fields[37].tableType, 0);
    EXPECT_EQ(BuiltInForm(25)->fields[8].tableType, 18);
}

TEST(BuiltInForms, TableCodesBecomeFieldTypes) {
    const struct {
        int table;
        bool masked;
        int type;
    } cases[] = {
        {0, false, 1},  {1, false, 1},   {2, false, 1},  {3, false, 3},  {5, false, 1},
        {8, false, 8},  {9, false, 1},   {11, false, 6}, {15, false, 5}, {16, false, 1},
        {17, false, 9}, {18, false, 10}, {0, true, 7},   {5, true, 7},   {11, true, 7},
        {99, false, 1}, {-1, false, 1},
    };
    // A masked field gives type 7 whatever its table code. Unmasked, codes 3, 8, 11, 15, 17 and 18
    // map to 3, 8, 6, 5, 9 and 10, while the other listed codes, including 99 and -1, give 1.
    for (const auto& c : cases)
        EXPECT_EQ(FieldTypeForTableCode(c.table, c.masked), c.type) << c.table << " " << c.masked;
}

}  // namespace
}  // namespace ql
