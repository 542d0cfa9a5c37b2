#!/usr/bin/env python3
"""Turns the sources of one language (resources/lang/XXXX/*.txt) into the language module's
string table (.rc) and a C++ table that native code reads. Each subsystem keeps its own source
file; an id may appear in only one of them.

Source format: one string per line, "<id><TAB><text>". Lines that are empty or start with
"#" are skipped. In the text, \\n is a line break, \\t a tab and \\\\ a backslash.
"""
import sys


def parse(path, entries):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")
            if not line.strip() or line.startswith("#"):
                continue
            ident, sep, text = line.partition("\t")
            if not sep or not ident.strip().isdigit():
                sys.exit(f"{path}:{number}: expected '<id><TAB><text>'")
            ident = int(ident)
            if ident in entries:
                sys.exit(f"{path}:{number}: string {ident} given twice")
            entries[ident] = unescape(text, path, number)


def unescape(text, path, number):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            nxt = text[i + 1:i + 2]
            if nxt not in ("n", "t", "\\"):
                sys.exit(f"{path}:{number}: unknown escape \\{nxt}")
            out.append({"n": "\n", "t": "\t", "\\": "\\"}[nxt])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def rc_literal(text):
    # windres with code page 65001: literal UTF-8 in narrow strings, "" for a quote.
    return '"' + text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n").replace(
        "\t", "\\t") + '"'


def cpp_literal(text):
    out = []
    for c in text:
        code = ord(c)
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "\n":
            out.append("\\n")
        elif c == "\t":
            out.append("\\t")
        elif 0x20 <= code < 0x7F:
            out.append(c)
        elif code <= 0xFFFF:
            out.append(f"\\u{code:04X}")
        else:
            out.append(f"\\U{code:08X}")
    return 'u"' + "".join(out) + '"'


def write_rc(entries, path):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("// Generated from the language source; do not edit.\n")
        f.write("#pragma code_page(65001)\n\nSTRINGTABLE\nBEGIN\n")
        for ident, text in entries.items():
            f.write(f"    {ident}, {rc_literal(text)}\n")
        f.write("END\n")


def write_cpp(entries, path, symbol):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("// Generated from the language source; do not edit.\n")
        f.write('#include "base/strings.h"\n\nnamespace ql {\n\n')
        f.write(f"const StringEntry {symbol}[] = {{\n")
        for ident, text in entries.items():
            f.write(f"    {{{ident}, {cpp_literal(text)}}},\n")
        f.write("};\n")
        f.write(f"const std::size_t {symbol}Count = sizeof({symbol}) / sizeof({symbol}[0]);\n")
        f.write("\n}  // namespace ql\n")


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: genstrings.py OUT.rc OUT.cpp SYMBOL SOURCE...")
    rc_path, cpp_path, symbol = sys.argv[1:4]
    entries = {}
    for source in sys.argv[4:]:
        parse(source, entries)
    entries = dict(sorted(entries.items()))
    write_rc(entries, rc_path)
    write_cpp(entries, cpp_path, symbol)


if __name__ == "__main__":
    main()
