/*
 * Derives an image format from a file name's extension, fills a card image from file bytes and a
 * name, keeps an attachment's time at the start of its header, and strips folders from a path.
 */
#include "store/card_media.h"

#include "base/text.h"
#include "store/byte_order.h"

namespace ql {

ImageFormat ImageFormatOf(std::u16string_view fileName) {
    const std::size_t dot = fileName.rfind(u'.');
    // "photo.JPEG" gives IMAGE_JPEG; a name without a dot, or one ending in a dot, gives
    // IMAGE_UNKNOWN.
    if (dot == std::u16string_view::npos) return IMAGE_UNKNOWN;
    const std::u16string_view ext = fileName.substr(dot + 1);
    if (EqualsIgnoreAsciiCase(ext, u"bmp")) return IMAGE_BMP;
    if (EqualsIgnoreAsciiCase(ext, u"jpg") || EqualsIgnoreAsciiCase(ext, u"jpeg"))
        return IMAGE_JPEG;
    if (EqualsIgnoreAsciiCase(ext, u"gif")) return IMAGE_GIF;
    return IMAGE_UNKNOWN;
}

void CardImage::SetFile(std::vector<uint8_t> bytes, std::u16string_view name) {
    data = std::move(bytes);
    fileName.assign(FileNameOf(name));
    SetWord(12, ImageFormatOf(fileName));
}

SystemTime CardAttachment::AttachedAt() const { return GetTime(header.data()); }
void CardAttachment::SetAttachedAt(const SystemTime& time) { PutTime(header.data(), time); }

std::u16string_view FileNameOf(std::u16string_view path) {
    const std::size_t cut = path.find_last_of(u"\\/");
    return cut == std::u16string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace ql
