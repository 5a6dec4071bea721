/*
 * Moves the main window's rectangle, state and the "AD.Checked" flag between a WindowPlacement and
 * section kFormSection of the settings store, reading the whole store once on restore and writing
 * all six keys in one edit on save.
 */
#include "app/window_placement.h"

#include "catalog/catalogue.h"

namespace nimbix {

namespace {

int Read(const IniText& text, const char* key, int current) {
    std::optional<std::string> value = text.Find(kFormSection, key);
    // A key that is missing, or whose text does not parse as an integer, keeps the value from
    // `current`.
    return value ? ParseIniInteger(*value).value_or(current) : current;
}

}  // namespace

WindowPlacement RestoreWindowPlacement(const IniStore& RegIni, const WindowPlacement& current) {
    const IniText text = RegIni.ReadAll();
    WindowPlacement p;
    p.Left = Read(text, ".Left", current.Left);
    p.Top = Read(text, ".Top", current.Top);
    p.Right = Read(text, ".Right", current.Right);
    p.Bottom = Read(text, ".Bottom", current.Bottom);
    p.State = Read(text, ".WindowState", current.State);
    // Any nonzero stored integer counts as checked; saving writes the flag back as "1" or "0".
    p.AdChecked = Read(text, "AD.Checked", current.AdChecked ? 1 : 0) != 0;
    return p;
}

void SaveWindowPlacement(IniStore& RegIni, const WindowPlacement& p) {
    RegIni.Edit([&p](IniText& text) {
        text.Set(kFormSection, ".Left", std::to_string(p.Left));
        text.Set(kFormSection, ".Top", std::to_string(p.Top));
        text.Set(kFormSection, ".Right", std::to_string(p.Right));
        text.Set(kFormSection, ".Bottom", std::to_string(p.Bottom));
        text.Set(kFormSection, ".WindowState", std::to_string(p.State));
        text.Set(kFormSection, "AD.Checked", p.AdChecked ? "1" : "0");
    });
}

}  // namespace nimbix
