// Numbered strings of the forms exchange, the text export and the table import, and the small
// text helpers they share.
#pragma once

#include <string>
#include <string_view>

#include "base/time.h"

namespace ql {

enum ExchangeString : int {
    IDS_FOLDER_LABEL = 20516,
    IDS_CARD_NAME_LABEL = 20518,
    IDS_FORM_EXPORTED = 22020,
    IDS_FORM_IMPORT_QUESTION = 22025,
    IDS_FORM_NAME = 22026,
    IDS_FORM_DESCRIPTION = 22027,
    IDS_FORM_AUTHOR = 22028,
    IDS_FORM_DATE = 22029,
    IDS_IMPORT_TABLE_INSTEAD = 22040,
    IDS_IMPORTED_FOLDER = 22041,
    IDS_TABLE_UNREADABLE = 22070,
    IDS_TABLE_LAYOUT = 22071,
    IDS_TABLE_CARD_QUESTION = 22072,
    IDS_TABLE_MORE_COLUMNS = 22073,
    IDS_TABLE_IMPORT_ALL = 22074,
    IDS_TABLE_IMPORTED = 22075,
    IDS_TABLE_SAVE_FAILED = 22076,  // the cards could not be written: none was imported
    IDS_EXPORT_SEPARATOR = 22138,
    IDS_EXPORT_HEADING = 22142,
    IDS_EXPORT_WALLET_NAME = 22143,  // %s: the wallet's name
    IDS_EXPORT_WALLET_PATH = 22144,  // %s: the wallet's full path
    IDS_EXPORT_DATE = 22145,         // %s: date and time of the export
    IDS_EXPORT_DONE = 22146,
    IDS_EXPORT_OPEN_QUESTION = 22147,
    IDS_EXPORT_NO_FIELDS = 22149,
    IDS_EXPORT_ATTACHMENT = 22150,  // %s: the saved file's name
    IDS_FORM_EXPORT_FAILED = 23017,
};

// The format with its first "%s" replaced by `argument` (the format as it is when it has none).
std::u16string FormatWithText(std::u16string_view format, std::u16string_view argument);

// The name with backslash, slash, colon, asterisk, question mark, double quote, less-than,
// greater-than and vertical bar each replaced by an underscore.
std::u16string SafeFileName(std::u16string_view name);

// "name_DDMMYYYY" + extension: the name made safe, then day, month and year of the date.
std::u16string DatedFileName(std::u16string_view name, const SystemTime& date,
                             std::u16string_view extension);

}  // namespace ql
