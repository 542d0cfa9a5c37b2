/*
 * Parses the previous generation's custom form definition files. The signature's byte layout
 * selects 8-bit or UTF-16LE text, and LineReader yields decoded lines. Meaningful strips their
 * comments. A state machine then walks each <MyForm> block through name, identifier, an unused
 * line and field lines up to <EndForm>. One malformed line abandons the whole file with its line
 * number. A form is kept only when it is complete, has fields and a custom identifier.
 */
#include "legacy/form_definitions.h"

#include <array>
#include <optional>
#include <string_view>

#include "base/file.h"
#include "base/text.h"

namespace ql {
namespace {

// Compared byte by byte and case-sensitively at the start of the file, unlike the <MyForm>
// markers.
constexpr std::string_view kSignature = "<KestrelwrightQuiverleafCustomForms.1>";
// Measured in bytes, so a UTF-16 line holds at most 256 characters and an 8-bit one 512.
constexpr std::size_t kLineBytesMax = 512;
constexpr std::int64_t kFileSizeMax = 16 * 1024 * 1024;  // far beyond any real definition file
// The longest identifier line, and the longest code before a field line's first blank.
constexpr std::size_t kNumberLineMax = 10;
// The unused line after the identifier may hold at most two characters.
constexpr std::size_t kUnusedLineMax = 2;

// QLF_PIN shares the default code and differs only by being masked.
struct TypeName {
    std::u16string_view name;
    int code;
    bool masked;
};

// Searched in this order; the first one the line contains decides.
constexpr std::array<TypeName, 11> kTypeNames = {{
    {u"QLF_DEFAULT", LEGACY_TYPE_DEFAULT, false},
    {u"QLF_PIN", LEGACY_TYPE_DEFAULT, true},
    {u"QLF_UPPERALL", LEGACY_TYPE_UPPER_ALL, false},
    {u"QLF_UPPERFIRST", LEGACY_TYPE_UPPER_FIRST, false},
    {u"QLF_URL", LEGACY_TYPE_URL, false},
    {u"QLF_EMAIL", LEGACY_TYPE_EMAIL, false},
    {u"QLF_TEL", LEGACY_TYPE_TEL, false},
    {u"QLF_LINK", LEGACY_TYPE_LINK, false},
    {u"QLF_DATE", LEGACY_TYPE_DATE, false},
    {u"QLF_TIME", LEGACY_TYPE_TIME, false},
    {u"QLF_YESNO", LEGACY_TYPE_YES_NO, false},
}};

// Only space and tab count as blanks.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The file's text as lines of UTF-16, whatever its encoding. A line ends at LF (a CR before it
// is dropped) or after 512 bytes, the rest of a longer line making the next one.
class LineReader {
  public:
    // Keeps views of the bytes and the code page, which must outlive the reader.
    LineReader(std::span<const std::uint8_t> bytes, bool wide, const CodePage& codePage)
        : bytes_(bytes), wide_(wide), codePage_(codePage) {}

    bool Next(std::u16string& line) {
        const std::size_t unit = wide_ ? 2 : 1;
        // Fewer bytes than one unit end the text, so an odd trailing byte of UTF-16 is ignored.
        if (pos_ + unit > bytes_.size()) return false;
        std::u16string wide;
        std::string narrow;
        for (std::size_t taken = 0; taken < kLineBytesMax && pos_ + unit <= bytes_.size();
             taken += unit) {
            // UTF-16 is read little-endian, low byte first.
            const char16_t c = wide_ ? static_cast<char16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8)
                                     : static_cast<char16_t>(bytes_[pos_]);
            pos_ += unit;
            // The LF is consumed but not kept. A 600-byte 8-bit line gives a 512-character line,
            // then an 88-character one.
            if (c == u'\n') break;
            if (wide_) {
                wide.push_back(c);
            } else {
                narrow.push_back(static_cast<char>(c));
            }
        }
        // 8-bit bytes are decoded together once the line is collected.
        line = wide_ ? std::move(wide) : codePage_.ToUtf16(narrow);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        // Counts every line returned, the signature line and the pieces of cut lines included;
        // BadLine reports this number.
        ++number_;
        return true;
    }

    int Number() const { return number_; }

  private:
    std::span<const std::uint8_t> bytes_;
    bool wide_;
    const CodePage& codePage_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// Without its comment and trailing blanks.
std::u16string_view Meaningful(std::u16string_view line) {
    // A ';' starts a comment anywhere, even inside a name.
    line = line.substr(0, line.find(u';'));
    while (!line.empty() && (IsBlank(line.back()) || line.back() == u'\r')) line.remove_suffix(1);
    return line;
}

// Leading blanks, an optional sign and the digits that follow; 0 when there are none.
std::int64_t ParseNumber(std::u16string_view text) {
    // For example, "  -42x" gives -42 and "abc" gives 0.
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    std::int64_t value = 0;
    // Digits stop being taken once the value reaches 10^12, so the result cannot overflow.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 1'000'000'000'000;
         ++i) {
        value = value * 10 + (text[i] - u'0');
    }
    return negative ? -value : value;
}

// Keeps at most the first 63 UTF-16 units.
std::u16string CutName(std::u16string_view name) {
    return std::u16string(name.substr(0, kLegacyFormNameMax));
}

// "<code> <type name> <name>"; nothing when the line breaks that shape.
std::optional<LegacyFormField> ParseFieldLine(std::u16string_view line) {
    // The type is found anywhere in the line, first in table order. "500 QLF_TEL QLF_URL x"
    // becomes a URL field.
    const TypeName* type = nullptr;
    for (const TypeName& candidate : kTypeNames) {
        if (line.find(candidate.name) != std::u16string_view::npos) {
            type = &candidate;
            break;
        }
    }
    // The code is everything before the first blank, at most ten characters.
    const std::size_t codeEnd = line.find_first_of(u" \t");
    if (type == nullptr || codeEnd == std::u16string_view::npos || codeEnd > kNumberLineMax) {
        return std::nullopt;
    }
    // The second word is only skipped; the type came from the search above.
    const std::size_t wordStart = line.find_first_not_of(u" \t", codeEnd);
    const std::size_t wordEnd = line.find_first_of(u" \t", wordStart);
    // A line with a code and one word has no name and is rejected.
    if (wordEnd == std::u16string_view::npos) return std::nullopt;
    const std::size_t nameStart = line.find_first_not_of(u" \t", wordEnd);
    if (nameStart == std::u16string_view::npos) return std::nullopt;

    LegacyFormField field;
    field.code = ParseNumber(line.substr(0, codeEnd));
    field.name = CutName(line.substr(nameStart));
    field.typeCode = type->code;
    field.masked = type->masked;
    return field;
}

// The order of the meaningful lines inside a form block.
enum class Expect { FormStart, Name, Identifier, Unused, Fields };

// Wide means each ASCII byte followed by a zero byte, so a byte-order mark before the signature
// fails both checks.
bool StartsWithSignature(std::span<const std::uint8_t> bytes, bool wide) {
    const std::size_t unit = wide ? 2 : 1;
    if (bytes.size() < kSignature.size() * unit) return false;
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        if (bytes[i * unit] != static_cast<std::uint8_t>(kSignature[i])) return false;
        if (wide && bytes[i * unit + 1] != 0) return false;
    }
    return true;
}

}  // namespace

FormDefinitions ParseFormDefinitions(std::span<const std::uint8_t> bytes,
                                     const CodePage& codePage) {
    FormDefinitions result;
    // The 8-bit layout is tried first.
    const bool narrow = StartsWithSignature(bytes, false);
    if (!narrow && !StartsWithSignature(bytes, true)) {
        result.status = FormDefinitionStatus::NotDefinitions;
        return result;
    }
    // The first line is consumed unchecked, since the signature test already matched its start.
    LineReader reader(bytes, !narrow, codePage);
    std::u16string raw;
    (void)reader.Next(raw);  // the signature line

    Expect expect = Expect::FormStart;
    LegacyForm form;
    while (reader.Next(raw)) {
        const std::u16string_view line = Meaningful(raw);
        // Blank and comment-only lines are skipped in every state.
        if (line.empty()) continue;
        bool bad = false;
        switch (expect) {
            case Expect::FormStart:
                // Anything before a <MyForm> line is ignored, and the marker's ASCII letters may
                // be in any case.
                if (EqualsIgnoreAsciiCase(line, u"<MyForm>")) {
                    form = LegacyForm();
                    expect = Expect::Name;
                }
                break;
            case Expect::Name:
                // Any meaningful line is taken as the name, even "<EndForm>".
                form.name = CutName(line);
                expect = Expect::Identifier;
                break;
            case Expect::Identifier:
                // Non-digit text still passes when short and parses to 0, which then fails the
                // custom-identifier test.
                bad = line.size() > kNumberLineMax;
                form.identifier = ParseNumber(line);
                expect = Expect::Unused;
                break;
            case Expect::Unused:
                bad = line.size() > kUnusedLineMax;
                expect = Expect::Fields;
                break;
            case Expect::Fields:
                if (EqualsIgnoreAsciiCase(line, u"<EndForm>")) {
                    // Forms without fields or with an identifier below 1000 are dropped without an
                    // error.
                    if (!form.fields.empty() && form.identifier >= kLegacyFirstCustomForm) {
                        result.forms.push_back(std::move(form));
                    }
                    expect = Expect::FormStart;
                } else if (form.fields.size() < kLegacyFormFieldsMax) {
                    std::optional<LegacyFormField> field = ParseFieldLine(line);
                    bad = !field;
                    if (field) form.fields.push_back(std::move(*field));
                }
                break;
        }
        if (bad) {
            result.status = FormDefinitionStatus::BadLine;
            result.line = reader.Number();
            // No forms survive a bad line, not even earlier complete ones.
            result.forms.clear();
            return result;
        }
    }
    // A form left open at the end of the text is dropped and the status stays Ok.
    return result;
}

FormDefinitions LoadFormDefinitions(const std::u16string& path, const CodePage& codePage) {
    // Open failures, impossible or oversized sizes and read failures all return CannotRead.
    FormDefinitions failed;
    failed.status = FormDefinitionStatus::CannotRead;
    File file;
    if (file.Open(path, FileAccess::Read, FileShare::ShareRead, FileCreate::OpenExisting) !=
        FileOpenError::None) {
        return failed;
    }
    const std::int64_t size = file.Size();
    if (size < 0 || size > kFileSizeMax) return failed;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and parses as NotDefinitions.
    if (size > 0 && file.Read(bytes.data(), bytes.size()) != RECORD_OK) return failed;
    return ParseFormDefinitions(bytes, codePage);
}

// A linear search, so later forms with a duplicate identifier are never found.
const LegacyForm* FindLegacyForm(const std::vector<LegacyForm>& forms, std::int64_t identifier) {
    for (const LegacyForm& form : forms) {
        if (form.identifier == identifier) return &form;
    }
    return nullptr;
}

}  // namespace ql
