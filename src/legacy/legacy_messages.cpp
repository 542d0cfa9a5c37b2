/*
 * Builds the text and icon that the user is shown for each conversion result code. Every failure
 * message except the no-definitions one carries the legacy file's name and folder from
 * LegacyHeading. The generic failures also go through WithCode, which adds the error caption and
 * the numeric code. All numbered strings come through the UiText source, so tests can supply their
 * own.
 */
#include "legacy/legacy_messages.h"

#include "base/text_format.h"
#include "legacy/legacy_path.h"
#include "legacy/legacy_result.h"

namespace ql {
namespace {

constexpr int kErrorCaption = 20500;  // the error box caption, also used as a label

// Used when the numbered string is shorter than two characters, such as when it is absent; its one
// %s takes the program folder.
constexpr std::u16string_view kNoDefinitionsFallback =
    u"Could not find associated custom form (*.ccd) definition file for conversion.\n\nPlease "
    u"copy to the %s folder and try again.";

// Drops one trailing '\' or '/': "C:\Prog\" gives "C:\Prog", a lone "\" gives an empty view, and
// an empty folder stays empty.
std::u16string_view WithoutTrailingSeparator(std::u16string_view folder) {
    if (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) {
        folder.remove_suffix(1);
    }
    return folder;
}

// A failure with its code: "<what failed><heading>\n<error caption>: <code>".
std::u16string WithCode(int what, std::u16string_view heading, int result, UiText text) {
    // %02d pads the code to two digits, so LEGACY_CREATE_FAILED shows as "08". The heading follows
    // the failure text directly, so any break between them must come from the strings.
    return FormatText(u"%s%s\n%s: %02d", {text(what), heading, text(kErrorCaption), result});
}

}  // namespace

std::u16string LegacyHeading(std::u16string_view legacyPath, UiText text) {
    // The format receives the file name first and the folder second, with the folder's closing
    // separator dropped.
    return FormatText(text(IDS_LEGACY_HEADING),
                      {FileNamePart(legacyPath), FolderWithoutSeparator(legacyPath)});
}

LegacyMessage LegacyResultMessage(int result, std::u16string_view legacyPath,
                                  std::u16string_view newPath, std::u16string_view programFolder,
                                  UiText text) {
    const std::u16string heading = LegacyHeading(legacyPath, text);
    switch (result) {
        case LEGACY_CONVERTED:
            // Only this case and LEGACY_NO_FOLDERS use the Information icon; every other case
            // keeps the Stop default.
            return {FormatText(text(IDS_LEGACY_CONVERTED), {FileNamePart(newPath)}),
                    MessageIcon::Information};
        case LEGACY_WRONG_PASSWORD:
            // This case and the next put a line break before the heading; the target-exists and
            // no-folders cases join the two texts directly.
            return {FormatText(u"%s\n%s", {text(IDS_LEGACY_WRONG_PASSWORD), heading})};
        case LEGACY_NOT_LEGACY:
            return {FormatText(u"%s\n%s", {text(IDS_LEGACY_FAILED), heading})};
        case LEGACY_TARGET_EXISTS:
            return {FormatText(u"%s%s", {text(IDS_LEGACY_TARGET_EXISTS), heading})};
        case LEGACY_CREATE_FAILED:
            return {WithCode(IDS_LEGACY_CREATE_FAILED, heading, result, text)};
        case LEGACY_WRITE_FAILED:
            return {WithCode(IDS_LEGACY_WRITE_FAILED, heading, result, text)};
        case LEGACY_NO_FOLDERS:
            return {FormatText(u"%s%s", {text(IDS_LEGACY_NO_FOLDERS), heading}),
                    MessageIcon::Information};
        case LEGACY_NO_DEFINITIONS: {
            const std::u16string_view format = text(IDS_LEGACY_NO_DEFINITIONS);
            return {FormatText(format.size() >= 2 ? format : kNoDefinitionsFallback,
                               {WithoutTrailingSeparator(programFolder)})};
        }
        // Covers LEGACY_MISSING_ARGUMENT, LEGACY_CANNOT_OPEN, LEGACY_NO_MEMORY and any unknown
        // code, each shown with its number.
        default:  // a missing argument, an unreadable file, no memory
            return {WithCode(IDS_LEGACY_FAILED, heading, result, text)};
    }
}

}  // namespace ql
