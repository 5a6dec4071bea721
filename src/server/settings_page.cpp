/*
 * Builds the settings and welcome pages as HTML strings. Both begin with Head: the page title,
 * inline CSS and a script that defines cmd(). Every control calls cmd with a command, and cmd
 * writes "#nx-cmd=" followed by that command into the document title. Each toggle is a pair of
 * spans with fixed ids, of which only one is displayed. The script never switches them, so which
 * span shows is left to whoever knows the ids. Text from the report is escaped, except service
 * names, which pass IsPlainName first.
 */
#include "server/settings_page.h"

namespace nimbix::server {

namespace {

// Service names become command arguments: only names the program itself accepts are used.
bool IsPlainName(const std::string& name) {
    // Only letters, digits and "_" are accepted, and nothing empty. A report row named "a b" or
    // "x'y" is left out of the table.
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return false;
        }
    }
    return true;
}

const char* kStyle = R"CSS(
body { font-family: "DejaVu Sans", "Segoe UI", sans-serif; margin: 0; background: #eef3fa; color: #1d2733; }
header { background: #1c4fa8; color: #fff; padding: 18px 28px; }
header h1 { margin: 0; font-size: 22px; font-weight: 600; }
header p { margin: 4px 0 0; opacity: .85; font-size: 13px; }
main { padding: 20px 28px; max-width: 980px; }
section { background: #fff; border-radius: 10px; box-shadow: 0 1px 3px rgba(0,0,0,.12); padding: 16px 20px; margin-bottom: 18px; }
h2 { font-size: 16px; margin: 0 0 12px; color: #1c4fa8; }
table { border-collapse: collapse; width: 100%; }
th { text-align: left; font-size: 12px; color: #5b6b7f; font-weight: 600; padding: 6px 8px; border-bottom: 1px solid #dde5ef; }
td { padding: 7px 8px; border-bottom: 1px solid #eef2f7; font-size: 14px; }
tr:last-child td { border-bottom: none; }
.name { color: #7a8899; font-size: 12px; }
.toggle { display: inline-block; min-width: 92px; text-align: center; padding: 4px 10px; border-radius: 14px; font-size: 12px; font-weight: 600; cursor: pointer; user-select: none; }
.on { background: #d9f2e3; color: #176c3a; }
.off { background: #f1f3f6; color: #6b7685; }
.toggle:hover { outline: 2px solid #1c4fa8; }
.actions button { font: inherit; font-size: 13px; margin: 0 8px 8px 0; padding: 7px 14px; border-radius: 6px; border: 1px solid #b9c7da; background: #f7f9fc; cursor: pointer; }
.actions button:hover { background: #e3ecf8; border-color: #1c4fa8; }
.hint { font-size: 12px; color: #6b7685; margin-top: 6px; }
)CSS";

// The title holds the command for 250 ms and then returns to the page's own title.
const char* kScript = R"JS(
function cmd(c) {
  document.title = '#nx-cmd=' + c;
  setTimeout(function () { document.title = 'Nimbix Settings'; }, 250);
}
)JS";

// Only the span that matches `on` is displayed. Clicking the displayed "on" span sends offCommand,
// and clicking the "off" span sends onCommand.
std::string Toggle(const std::string& onId, const std::string& offId, bool on,
                   const std::string& onText, const std::string& offText,
                   const std::string& offCommand, const std::string& onCommand) {
    return "<span id=\"" + onId +
           "\" class=\"toggle on\" style=\"display:" + (on ? "inline" : "none") +
           "\" onclick=\"cmd('" + offCommand + "')\" title=\"Click to change\">" + onText +
           "</span><span id=\"" + offId +
           "\" class=\"toggle off\" style=\"display:" + (on ? "none" : "inline") +
           "\" onclick=\"cmd('" + onCommand + "')\" title=\"Click to change\">" + offText +
           "</span>";
}

// `command` goes into a single-quoted onclick argument without escaping; every caller passes a
// fixed text or a plain name.
std::string Button(const std::string& command, const std::string& text) {
    return "<button type=\"button\" onclick=\"cmd('" + command + "')\">" + text + "</button>";
}

// The body is left open for the caller to close.
std::string Head() {
    return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") +
           kSettingsTitle + "</title><style>" + kStyle + "</style><script>" + kScript +
           "</script></head><body>";
}

}  // namespace

// Escaping both quote kinds makes the result usable in attribute values as well as in text: "a<b"
// becomes "a&lt;b".
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string RenderSettingsPage(const StateReportData& report) {
    std::string html = Head();
    html +=
        "<header><h1>Nimbix settings</h1><p>Choose the services on your bar and how Nimbix "
        "starts. Changes apply at once.</p></header><main>";

    html +=
        "<section><h2>Services</h2><table><tr><th>Service</th><th>On the bar</th>"
        "<th>Opens at start</th></tr>";
    // Ids use the report index, not the row count, so skipped rows leave gaps: with rows 0 and 2
    // shown, the ids are on_0 and on_2.
    for (std::size_t i = 0; i < report.services.size(); ++i) {
        const ReportedService& s = report.services[i];
        if (!IsPlainName(s.name)) {
            continue;
        }
        const std::string n = std::to_string(i);
        // The catalogue name only where it tells more than the caption.
        const std::string name =
            s.name == s.caption ? "" : " <span class=\"name\">" + s.name + "</span>";
        html += "<tr><td>" + HtmlEscape(s.caption) + name + "</td><td>" +
                Toggle("on_" + n, "off_" + n, s.enabled, "Shown", "Hidden", "Hide:" + s.name,
                       "Show:" + s.name) +
                "</td><td>" +
                Toggle("st_on_" + n, "st_off_" + n, s.start, "Opens", "Stays closed",
                       "StOff:" + s.name, "StOn:" + s.name) +
                "</td></tr>";
    }
    // These commands carry an empty argument after the colon.
    html += "</table><div class=\"actions\" style=\"margin-top:12px\">" +
            Button("ShowAll:", "Show all") + Button("HideAll:", "Hide all but mail and settings") +
            Button("ResetAll:", "Reset to defaults") + "</div></section>";

    html += "<section><h2>Start</h2>" +
            Toggle("on_AutoStart", "off_AutoStart", report.autoStart, "Starts with your session",
                   "Started by hand", "AutoStart:Off", "AutoStart:On") +
            "<p class=\"hint\">When Nimbix starts with your session it waits in the "
            "tray.</p></section>";

    html += "<section><h2>Buttons</h2><div class=\"actions\">" +
            Button("ShowIco:", "Large buttons with icons") +
            Button("HideIco:", "Small text buttons") + Button("ReverseIco:", "Switch") +
            "</div><p class=\"hint\">A double click on the bar switches too.</p></section>";

    html += "<section><h2>Browser</h2><div class=\"actions\">" +
            Button("acIESetting:", "Browser settings") +
            Button("acOptimizedIE:", "Optimise the browser for these services") +
            "</div></section>";

    // The language comes from the report, so it is escaped like the captions.
    html +=
        "<p class=\"hint\">Language: " + HtmlEscape(report.language) + "</p></main></body></html>";
    return html;
}

std::string RenderSettingsWelcome() {
    // No <main> is opened here, so only </body></html> closes it.
    return Head() +
           "<header><h1>Nimbix settings</h1><p>Open this page from Nimbix: its last button on the "
           "bar, or Configuration in the tray menu.</p></header></body></html>";
}

}  // namespace nimbix::server
