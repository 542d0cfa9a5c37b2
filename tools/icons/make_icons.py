#!/usr/bin/env python3
"""Makes the icons and toolbar bitmaps of the main window from the Tango icon theme.

Source: Debian's package "tango-icon-theme" (/usr/share/icons/Tango), released into the public
domain by its authors. Pictures the theme lacks are drawn by us (drawings.py), also public
domain. Needs the Debian packages tango-icon-theme, imagemagick and librsvg2-bin.

Writes resources/icons/tree/*.ico (16 and 32 pixels, 32-bit), resources/icons/toolbar.bmp
(7 images of 16 x 16), resources/icons/go.bmp (20 x 20) and resources/tree_icons.rc, which
maps every icon id to its file. Run from anywhere: python3 tools/icons/make_icons.py
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from drawings import DRAWINGS  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TANGO = "/usr/share/icons/Tango"
OUT = os.path.join(ROOT, "resources", "icons", "tree")

# Icons of the built-in item icon numbers that the built-in forms and folders use: what the
# form is about. Tango names are "category/name"; other names are our drawings.
ITEM_ICONS = {
    0: "mimetypes/x-office-document",
    1: "plane",                          # travel: flight, hotel, car rental, itinerary
    2: "money",                          # loans, investments, safe deposit, utilities
    5: "apps/internet-web-browser",      # internet service
    20: "apps/accessories-calculator",   # important numbers
    30: "mimetypes/x-office-address-book",  # contacts
    44: "creditcard",                    # credit and calling cards
    47: "mimetypes/vcard",               # driver's licence
    48: "car",                           # vehicle, vehicle service
    50: "pill",                          # prescription, vaccination
    51: "apps/system-users",             # membership
    55: "folder+forms",                  # the forms folder
    57: "shirt",                         # clothing sizes
    67: "apps/internet-mail",            # e-mail account
    68: "key",                           # web logins
    71: "devices/computer",              # computer
    72: "places/folder",                 # a plain folder
    73: "medical",                       # medical information
    74: "actions/lock",                  # combination lock
    76: "plane",                         # frequent flyer
    78: "apps/accessories-text-editor",  # school
    79: "devices/media-optical",         # software licence, serial number
    85: "wine",                          # wine
    88: "emblems/emblem-favorite",       # the favourites root
    89: "book",                          # book
    98: "paw",                           # pet
    100: "cutlery",                      # restaurant, take-out
    107: "cart",                         # online store account
    108: "shield",                       # insurance policy
    109: "passport",                     # passport
    110: "bank",                         # bank account
    112: "places/user-home",             # home inventory
    128: "actions/system-search",        # the search results root
    131: "briefcase",                    # employment
}

# Pictures for the other numbers, offered by the icon chooser: folders first, then things.
SPARE = [
    "places/folder-remote", "places/folder-saved-search", "places/user-desktop",
    "places/network-server", "places/network-workgroup", "places/user-trash",
    "status/folder-open", "status/folder-visiting", "status/folder-drag-accept",
    "apps/office-calendar", "apps/help-browser", "apps/utilities-terminal",
    "apps/accessories-character-map", "apps/internet-group-chat", "apps/internet-news-reader",
    "apps/preferences-desktop-font", "apps/preferences-desktop-locale",
    "apps/preferences-desktop-wallpaper", "apps/preferences-desktop-theme",
    "apps/preferences-desktop-screensaver", "apps/preferences-system-network-proxy",
    "apps/system-software-update", "apps/utilities-system-monitor",
    "apps/preferences-desktop-keyboard-shortcuts", "apps/preferences-desktop-accessibility",
    "apps/preferences-desktop-multimedia", "apps/preferences-desktop-remote-desktop",
    "apps/system-installer", "categories/applications-games", "categories/applications-graphics",
    "categories/applications-multimedia", "categories/applications-office",
    "categories/applications-development", "categories/applications-system",
    "categories/applications-accessories", "categories/preferences-system",
    "categories/preferences-desktop", "categories/applications-other",
    "devices/audio-card", "devices/audio-input-microphone", "devices/battery",
    "devices/camera-photo", "devices/camera-video", "devices/drive-harddisk",
    "devices/drive-optical", "devices/drive-removable-media", "devices/input-gaming",
    "devices/input-keyboard", "devices/input-mouse", "devices/media-flash",
    "devices/media-floppy", "devices/multimedia-player", "devices/network-wired",
    "devices/network-wireless", "devices/printer", "devices/video-display",
    "emblems/emblem-important", "emblems/emblem-photos", "emblems/emblem-readonly",
    "emblems/emblem-system", "emblems/emblem-unreadable", "emotes/face-smile",
    "emotes/face-grin", "emotes/face-wink", "emotes/face-surprise", "emotes/face-glasses",
    "emotes/face-angel", "emotes/face-kiss", "emotes/face-monkey", "emotes/face-sad",
    "mimetypes/audio-x-generic", "mimetypes/font-x-generic", "mimetypes/image-x-generic",
    "mimetypes/package-x-generic", "mimetypes/text-html", "mimetypes/text-x-generic",
    "mimetypes/text-x-script", "mimetypes/video-x-generic", "mimetypes/x-office-calendar",
    "mimetypes/x-office-drawing", "mimetypes/x-office-presentation",
    "mimetypes/x-office-spreadsheet", "mimetypes/application-certificate",
    "status/weather-clear", "status/weather-few-clouds", "status/weather-overcast",
    "status/weather-showers", "status/weather-snow", "status/weather-storm",
    "status/weather-clear-night", "status/audio-volume-high", "status/dialog-information",
    "status/dialog-warning", "status/network-idle", "status/software-update-available",
    "status/mail-attachment", "actions/appointment-new", "actions/address-book-new",
    "actions/bookmark-new", "actions/contact-new", "actions/document-print",
    "actions/document-save", "actions/edit-find", "actions/go-home", "actions/mail-message-new",
    "actions/media-playback-start", "actions/system-log-out", "actions/view-fullscreen",
    "actions/format-text-bold", "actions/edit-paste", "actions/document-properties",
    "actions/system-shutdown", "actions/process-stop",
]

# Other icons of the program by resource id.
NAMED_ICONS = {
    296: "arrow_overlay",  # the shortcut arrow of favourites and search hits
    297: "overlay:emblems/emblem-readonly",
    298: "overlay:emblems/emblem-important",
    299: "overlay:emblems/emblem-favorite",
    227: "emblems/emblem-important",  # state image
    228: "apps/internet-web-browser",  # link: web address
    229: "apps/internet-mail",  # link: e-mail
    230: "phone",  # link: telephone
    214: "status/mail-attachment",  # link: attachment
    213: "mimetypes/x-office-address-book",  # the card type chooser
}

TOOLBAR = ["actions/document-new", "actions/folder-new", "actions/edit-cut", "actions/edit-copy",
           "actions/edit-paste", "actions/edit-delete", "actions/format-indent-more"]
GO = "actions/go-next"


def run(*args):
    subprocess.run(args, check=True)


def tango_png(name, size):
    for sz in (size, 32, 22, 24):
        path = os.path.join(TANGO, f"{sz}x{sz}", name + ".png")
        if os.path.exists(path):
            return path
    scalable = os.path.join(TANGO, "scalable", name + ".svg")
    if os.path.exists(scalable):
        return scalable
    raise SystemExit(f"missing Tango picture {name}")


def render(name, size, work):
    """A PNG of `name` at `size` pixels in `work`."""
    out = os.path.join(work, f"{name.replace('/', '_').replace(':', '_').replace('+', '_')}_{size}.png")
    if os.path.exists(out):
        return out
    if name in DRAWINGS:
        svg = os.path.join(work, name + ".svg")
        with open(svg, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
                    'viewBox="0 0 32 32">' + DRAWINGS[name] + "</svg>")
        run("rsvg-convert", "-w", str(size), "-h", str(size), svg, "-o", out)
    elif name.startswith("overlay:"):
        # A Tango emblem made small in the lower left corner, transparent elsewhere.
        half = render(name[len("overlay:"):], size // 2 if size >= 32 else size, work)
        run("convert", "-size", f"{size}x{size}", "xc:none", "(", half, "-resize",
            f"{size // 2}x{size // 2}", ")", "-gravity", "southwest", "-composite", out)
    elif name == "folder+forms":
        folder = render("places/folder", size, work)
        doc = render("mimetypes/x-office-document", size, work)
        small = size * 5 // 8
        run("convert", folder, "(", doc, "-resize", f"{small}x{small}", ")", "-gravity",
            "southeast", "-composite", out)
    else:
        src = tango_png(name, size)
        run("convert", "-background", "none", src, "-resize", f"{size}x{size}", out)
    return out


def make_ico(name, work):
    """resources/icons/tree/<file>.ico with 16 and 32 pixel images; its file name."""
    file = name.replace("/", "_").replace(":", "_").replace("+", "_") + ".ico"
    target = os.path.join(OUT, file)
    if not os.path.exists(target):
        run("convert", render(name, 16, work), render(name, 32, work), target)
    return file


def strip(paths, size, out, work):
    frames = [render(p, size, work) for p in paths]
    run("convert", "-background", "none", *frames, "+append", "-define", "bmp:format=bmp4",
        "BMP:" + out)


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith(".ico"):
            os.remove(os.path.join(OUT, old))
    lines = ["// Icons of the image lists: generated by tools/icons/make_icons.py, do not edit.", ""]
    with tempfile.TemporaryDirectory() as work:
        spare = iter(SPARE)
        for number in range(144):
            name = ITEM_ICONS.get(number) or next(spare, "mimetypes/x-office-document")
            lines.append(f'{300 + number} ICON "icons/tree/{make_ico(name, work)}"')
        for rid, name in sorted(NAMED_ICONS.items()):
            lines.append(f'{rid} ICON "icons/tree/{make_ico(name, work)}"')
        strip(TOOLBAR, 16, os.path.join(ROOT, "resources", "icons", "toolbar.bmp"), work)
        strip([GO], 20, os.path.join(ROOT, "resources", "icons", "go.bmp"), work)
    lines += ["", 'IDB_TOOLBAR BITMAP "icons/toolbar.bmp"', 'IDB_GO_TOOLBAR BITMAP "icons/go.bmp"', ""]
    with open(os.path.join(ROOT, "resources", "tree_icons.rc"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
