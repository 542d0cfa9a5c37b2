#!/usr/bin/env python3
"""Every command of the program's menus is explained in the help page.

help_page_test.py RESOURCES_DIR HELP_PAGE [OTHER_PAGES...]: reads every MENUITEM of the .rc files (English
texts, without the "&" marks and the trailing "..."), and fails with the list of the commands
whose text the help page never mentions; every picture a page shows must be in docs/.
"""
import html
import pathlib
import re
import sys


def menu_texts(resources):
    texts = set()
    for rc in sorted(pathlib.Path(resources).glob("*.rc")):
        source = rc.read_text(encoding="utf-8", errors="replace")
        for text in re.findall(r'^\s*MENUITEM\s+"([^"]+)"', source, re.MULTILINE):
            text = text.split("\\t")[0].replace("&", "").rstrip(".").strip()
            if text and not text.isdigit():  # text sizes such as "11" need no words
                texts.add(text)
    return texts


def page_text(path):
    page = pathlib.Path(path).read_text(encoding="utf-8")
    return " ".join(html.unescape(re.sub(r"<[^>]+>", " ", page)).split()).lower()


def missing_pictures(path):
    """The pictures the page shows that docs/ (copied beside it at build time) does not hold."""
    page = pathlib.Path(path).read_text(encoding="utf-8")
    docs = pathlib.Path(__file__).resolve().parents[2] / "docs"
    pictures = re.findall(r'<img[^>]*src="QuiverleafPro_2005_files/([^"]+)"', page)
    return [p for p in pictures if not (docs / p).is_file()]


def main():
    texts = menu_texts(sys.argv[1])
    page = page_text(sys.argv[2])
    missing = sorted(t for t in texts if t.lower() not in page)
    for text in missing:
        print(f"help page: no word about the menu command '{text}'")
    print(f"help page: {len(texts) - len(missing)} of {len(texts)} menu commands explained")
    pictures = [(path, p) for path in sys.argv[2:] for p in missing_pictures(path)]
    for path, picture in pictures:
        print(f"help page: {path} shows {picture}, which docs/ does not hold")
    return 1 if missing or pictures or not texts else 0


if __name__ == "__main__":
    sys.exit(main())
