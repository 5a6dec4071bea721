/*
 * Builds small JavaScript snippets to run in page documents. Each snippet wraps its code in a
 * function that is called with one object literal, and every string value in that object comes
 * from JsonQuote. Caller text therefore enters the script only as quoted data.
 */
#include "routing/page_scripts.h"

#include <cstdio>

namespace nimbix {

std::string JsonQuote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '<':
                out += "\\u003c";
                break;
            default:
                if (c < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    out += escape;
                } else if (c == 0xE2 && i + 2 < text.size() &&
                           static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                            static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                    // The UTF-8 bytes E2 80 A8 and E2 80 A9 (U+2028 and U+2029) are escaped
                    // because older JavaScript treats them as line ends inside string literals. i
                    // then skips the two bytes consumed here.
                    out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += "\"";
    return out;
}

std::string ClickDivsScript(std::string_view className) {
    // === compares the whole className attribute, so a DIV that carries this class among others
    // does not match.
    return "(function (p) { var d = document.getElementsByTagName('DIV'), n = 0;"
           " if (d.length <= 2) return 0;"
           " for (var i = 1; i < d.length; i++) { if (d[i].className === p.cls) { d[i].click(); "
           "n++; } }"
           " return n; })({\"cls\": " +
           JsonQuote(className) + "});";
}

std::string ElementDisplayScript(std::string_view elementId, bool shown) {
    return "(function (p) { var e = document.getElementById(p.id); if (e) e.style.display = "
           "p.display; })({\"id\": " +
           JsonQuote(elementId) + ", \"display\": " + (shown ? "\"inline\"" : "\"none\"") + "});";
}

}  // namespace nimbix
