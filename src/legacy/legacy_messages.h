// What the user is told after a conversion: one message per result code, built here so that
// the Windows dialogue only shows it.
#pragma once

#include <string>
#include <string_view>

#include "base/ui_string.h"

namespace ql {

// Numbered strings of the conversion.
constexpr int IDS_LEGACY_OFFER = 22012;    // "convert this wallet?"
constexpr int IDS_LEGACY_HEADING = 22013;  // file name and folder of the legacy wallet
constexpr int IDS_LEGACY_WRONG_PASSWORD = 22014;
constexpr int IDS_LEGACY_FAILED = 22015;
constexpr int IDS_LEGACY_CREATE_FAILED = 22016;
constexpr int IDS_LEGACY_TARGET_EXISTS = 22017;
constexpr int IDS_LEGACY_NO_FOLDERS = 22018;
constexpr int IDS_LEGACY_CONVERTED = 22019;       // the new file's name
constexpr int IDS_LEGACY_NO_DEFINITIONS = 22022;  // the program's folder
constexpr int IDS_LEGACY_WRITE_FAILED = 22023;    // the new wallet was written in part only
constexpr int IDS_LEGACY_NOTES_FIELD = 30003;     // the name of the field that takes a card's notes

// Where numbered strings come from; UiString (the current language) unless a test says.
using UiText = UiStringSource;

enum class MessageIcon { Stop, Information };

struct LegacyMessage {
    std::u16string text;
    MessageIcon icon = MessageIcon::Stop;
};

// The legacy file's name and folder, as every message but the first names them.
std::u16string LegacyHeading(std::u16string_view legacyPath, UiText text = UiString);

LegacyMessage LegacyResultMessage(int result, std::u16string_view legacyPath,
                                  std::u16string_view newPath, std::u16string_view programFolder,
                                  UiText text = UiString);

}  // namespace ql
