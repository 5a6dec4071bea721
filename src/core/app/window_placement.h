// The main window's placement and the listed form properties, kept in section "NimbixForm" of
// the settings file: restored right after the window is created and saved when it goes.
#pragma once

#include "catalog/ini_store.h"

namespace nimbix {

enum class WindowState { kNormal = 0, kMinimized = 1, kMaximized = 2 };

struct WindowPlacement {
    int Left = 0;
    int Top = 0;
    int Right = 0;  // the normal (not maximised) rectangle
    int Bottom = 0;
    int State = 0;  // WindowState as stored
    bool AdChecked = false;
};

// Each key that is missing keeps the value of `current`.
WindowPlacement RestoreWindowPlacement(const IniStore& RegIni, const WindowPlacement& current);
void SaveWindowPlacement(IniStore& RegIni, const WindowPlacement& placement);

}  // namespace nimbix
