"""Our own drawings for the things the Tango theme has no picture of, in its palette.

Each entry is the inside of a 32 x 32 SVG; make_icons.py renders it at 16 and 32 pixels.
Drawn for this program; public domain like the Tango pictures beside them.
"""

DRAWINGS = {
    "creditcard": """
<rect x="2" y="7" width="28" height="19" rx="3" fill="#729fcf" stroke="#204a87"/>
<rect x="2.5" y="11" width="27" height="4" fill="#2e3436"/>
<rect x="6" y="18" width="6" height="4.5" rx="1" fill="#edd400" stroke="#c4a000"/>
<rect x="15" y="20" width="11" height="1.6" fill="#eeeeec"/>""",
    "car": """
<path d="M3 22 L3 16.5 L8 15 L11.5 10 L21 10 L25 15 L29 16.5 L29 22 Z" fill="#cc0000" stroke="#a40000" stroke-linejoin="round"/>
<path d="M12.5 11.5 L20.2 11.5 L23 15 L10 15 Z" fill="#729fcf" stroke="#204a87" stroke-width="0.7"/>
<circle cx="9" cy="22" r="3.6" fill="#2e3436" stroke="#555753"/><circle cx="9" cy="22" r="1.4" fill="#d3d7cf"/>
<circle cx="23" cy="22" r="3.6" fill="#2e3436" stroke="#555753"/><circle cx="23" cy="22" r="1.4" fill="#d3d7cf"/>
<rect x="26.5" y="17" width="2.5" height="1.8" fill="#fce94f"/>""",
    "bank": """
<path d="M16 2.5 L30 10.5 L2 10.5 Z" fill="#d3d7cf" stroke="#555753" stroke-linejoin="round"/>
<rect x="3" y="10.5" width="26" height="2.5" fill="#babdb6" stroke="#555753"/>
<rect x="5.5" y="13" width="4" height="12" fill="#eeeeec" stroke="#888a85"/>
<rect x="11.5" y="13" width="4" height="12" fill="#eeeeec" stroke="#888a85"/>
<rect x="17" y="13" width="4" height="12" fill="#eeeeec" stroke="#888a85"/>
<rect x="22.5" y="13" width="4" height="12" fill="#eeeeec" stroke="#888a85"/>
<rect x="2" y="25" width="28" height="4.5" fill="#babdb6" stroke="#555753"/>""",
    "money": """
<rect x="2" y="8" width="28" height="16" rx="1.5" fill="#8ae234" stroke="#4e9a06"/>
<rect x="5" y="11" width="22" height="10" fill="none" stroke="#4e9a06" stroke-width="0.8"/>
<circle cx="16" cy="16" r="4.5" fill="#73d216" stroke="#4e9a06"/>
<path d="M17.6 13.6 C15 12.5 13.6 14.8 16 15.8 C18.4 16.8 17 19.5 14.2 18.3 M16 12 L16 20" fill="none" stroke="#2e3436" stroke-width="1.1"/>""",
    "plane": """
<path d="M16 2 C17.5 2 18 3.5 18 5 L18 12 L29 18.5 L29 21.5 L18 18 L18 25 L21.5 27.8 L21.5 30 L16 28.6 L10.5 30 L10.5 27.8 L14 25 L14 18 L3 21.5 L3 18.5 L14 12 L14 5 C14 3.5 14.5 2 16 2 Z" fill="#729fcf" stroke="#204a87" stroke-linejoin="round"/>""",
    "pill": """
<g transform="rotate(-45 16 16)">
<rect x="3.5" y="10.5" width="25" height="11" rx="5.5" fill="#eeeeec" stroke="#888a85"/>
<path d="M16 10.5 L9 10.5 A5.5 5.5 0 0 0 9 21.5 L16 21.5 Z" fill="#ef2929" stroke="#a40000"/></g>""",
    "medical": """
<rect x="3" y="3" width="26" height="26" rx="4" fill="#eeeeec" stroke="#888a85"/>
<path d="M13 7 L19 7 L19 13 L25 13 L25 19 L19 19 L19 25 L13 25 L13 19 L7 19 L7 13 L13 13 Z" fill="#cc0000" stroke="#a40000"/>""",
    "shirt": """
<path d="M11 4 L4 8 L2 14 L7 16 L8 12.5 L8 28 L24 28 L24 12.5 L25 16 L30 14 L28 8 L21 4 C20 7.5 12 7.5 11 4 Z" fill="#fcaf3e" stroke="#ce5c00" stroke-linejoin="round"/>""",
    "key": """
<circle cx="9.5" cy="16" r="6.5" fill="#edd400" stroke="#c4a000" stroke-width="1.2"/>
<circle cx="8" cy="16" r="2" fill="#ffffff" stroke="#c4a000"/>
<path d="M15.5 14.3 L29.5 14.3 L29.5 17.7 L28 17.7 L28 21 L25.5 21 L25.5 17.7 L23.5 17.7 L23.5 20 L21 20 L21 17.7 L15.5 17.7 Z" fill="#edd400" stroke="#c4a000" stroke-linejoin="round"/>""",
    "wine": """
<path d="M9.5 3 L22.5 3 C23.5 11 21 16.5 16 16.5 C11 16.5 8.5 11 9.5 3 Z" fill="#eeeeec" stroke="#888a85"/>
<path d="M9.9 8 L22.1 8 C22.1 13 20 15.5 16 15.5 C12 15.5 9.9 13 9.9 8 Z" fill="#a40000"/>
<rect x="15" y="16.5" width="2" height="10" fill="#babdb6"/>
<ellipse cx="16" cy="27.5" rx="6.5" ry="2" fill="#d3d7cf" stroke="#888a85"/>""",
    "book": """
<rect x="6" y="3" width="21" height="26" rx="1.5" fill="#3465a4" stroke="#204a87"/>
<rect x="6" y="3" width="4" height="26" fill="#204a87"/>
<rect x="13" y="8" width="11" height="4" fill="#eeeeec" stroke="#babdb6" stroke-width="0.6"/>
<rect x="10" y="26" width="17" height="3" fill="#eeeeec" stroke="#888a85" stroke-width="0.6"/>""",
    "paw": """
<ellipse cx="16" cy="21.5" rx="7" ry="6" fill="#8f5902"/>
<circle cx="7.5" cy="13.5" r="3.2" fill="#8f5902"/><circle cx="12.5" cy="7.5" r="3.2" fill="#8f5902"/>
<circle cx="19.5" cy="7.5" r="3.2" fill="#8f5902"/><circle cx="24.5" cy="13.5" r="3.2" fill="#8f5902"/>""",
    "cutlery": """
<path d="M7 3 L7 12 C7 14 8 15 9.5 15 L9.5 29 L12 29 L12 15 C13.5 15 14.5 14 14.5 12 L14.5 3 L13.3 3 L13.3 10 L12 10 L12 3 L10.5 3 L10.5 10 L9.2 10 L9.2 3 Z" fill="#babdb6" stroke="#555753" stroke-width="0.8" stroke-linejoin="round"/>
<path d="M20 3 C25 5 25.5 13 23 16 L23 29 L20.2 29 Z" fill="#d3d7cf" stroke="#555753" stroke-width="0.8" stroke-linejoin="round"/>""",
    "cart": """
<path d="M2 4.5 L6 4.5 L10 21.5 L26 21.5" fill="none" stroke="#555753" stroke-width="2" stroke-linejoin="round"/>
<path d="M6.5 8 L29 8 L26 18.5 L9 18.5 Z" fill="#73d216" stroke="#4e9a06" stroke-linejoin="round"/>
<circle cx="11.5" cy="26" r="2.5" fill="#2e3436"/><circle cx="23.5" cy="26" r="2.5" fill="#2e3436"/>""",
    "shield": """
<path d="M16 2 L28 6 C28 17 24 25 16 30 C8 25 4 17 4 6 Z" fill="#3465a4" stroke="#204a87" stroke-linejoin="round"/>
<path d="M10 16 L14.5 20.5 L22.5 11" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>""",
    "passport": """
<rect x="6.5" y="3" width="19" height="26" rx="2" fill="#75507b" stroke="#5c3566"/>
<circle cx="16" cy="14" r="5.5" fill="none" stroke="#fce94f" stroke-width="1.3"/>
<ellipse cx="16" cy="14" rx="2.4" ry="5.5" fill="none" stroke="#fce94f" stroke-width="1"/>
<path d="M10.5 14 L21.5 14" stroke="#fce94f" stroke-width="1"/>
<rect x="11" y="23" width="10" height="2" fill="#fce94f"/>""",
    "briefcase": """
<rect x="12" y="4.5" width="8" height="6" rx="1.5" fill="none" stroke="#8f5902" stroke-width="2"/>
<rect x="3" y="9" width="26" height="18" rx="2" fill="#c17d11" stroke="#8f5902"/>
<rect x="3.5" y="15" width="25" height="2" fill="#8f5902"/>
<rect x="14" y="14" width="4" height="4" fill="#edd400" stroke="#c4a000" stroke-width="0.6"/>""",
    "phone": """
<rect x="5" y="14" width="22" height="14" rx="3" fill="#555753" stroke="#2e3436"/>
<path d="M3.5 12.5 C3.5 5.5 28.5 5.5 28.5 12.5 L28.5 14 L22 14 L22 11 L10 11 L10 14 L3.5 14 Z" fill="#2e3436"/>
<circle cx="16" cy="21" r="4.3" fill="#d3d7cf" stroke="#888a85"/><circle cx="16" cy="21" r="1.5" fill="#555753"/>""",
    "arrow_overlay": """
<rect x="0.5" y="16.5" width="15" height="15" rx="2" fill="#ffffff" stroke="#2e3436"/>
<path d="M4 28 C4 22 7 20 11 20 L11 17.5 L14.5 21.5 L11 25.5 L11 23 C8 23 6 24.5 4 28 Z" fill="#3465a4" stroke="#204a87" stroke-width="0.8" stroke-linejoin="round"/>""",
}
