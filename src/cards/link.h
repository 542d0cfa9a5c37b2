// Links in field values: sorting free text into telephone number, web address or e-mail address,
// and what opening each one asks of the system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/locale.h"

namespace ql {

enum LinkKind : int {
    LINK_NONE = 0,
    LINK_TEL = 1,
    LINK_WEB = 2,
    LINK_EMAIL = 3,
};

struct ClassifiedLink {
    LinkKind kind = LINK_NONE;
    std::u16string text;  // the cleaned text to show or open
};

// At most this many characters of a text are looked at.
constexpr std::size_t kMaxLinkText = 1023;

// Leading blanks are dropped. Mostly digits (at least 60 %) is a telephone number; an "@" with a
// "." after it an e-mail address; then, lower-cased, two dots or "www.", "http" or "ftp" a web
// address (returned lower-cased).
ClassifiedLink ClassifyLink(std::u16string_view text, const Locale& locale = UserLocale());

// What activating a value of a field type means: the link types by their type, a link field by
// classifying its text; every other type is no link.
ClassifiedLink LinkOfField(uint32_t type, std::u16string_view value,
                           const Locale& locale = UserLocale());

// The text handed to the shell's "open" verb for a mail address.
std::u16string MailtoAddress(std::u16string_view address);

// A web address is opened with the program that opens web pages; that program is found through
// a probe file of this name in the user's temporary folder, holding these UTF-16 units (no
// byte-order mark).
inline constexpr std::u16string_view kBrowserProbeName = u"ql.htm";
inline constexpr std::u16string_view kBrowserProbeText = u"1234";
// "<folder>\ql.htm".
std::u16string BrowserProbePath(std::u16string_view tempFolder);

// The command-line parameters for the browser: the address as one quoted argument, with any
// quote in it escaped as %22 (and trailing backslashes doubled) so that an address can never
// add arguments of its own.
std::u16string BrowserParameters(std::u16string_view address);

}  // namespace ql
