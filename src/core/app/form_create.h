// Putting the main window together at start, in a fixed order: accounts, the command-line
// account, the silent exit, the current account, the catalogue file, the catalogue and its
// services, developer files, button state, first-start window state, button style.
#pragma once

#include <functional>
#include <string>

#include "accounts/account_store.h"
#include "app/service_bar.h"
#include "catalog/catalogue.h"
#include "catalog/command_line.h"
#include "catalog/host_settings.h"
#include "catalog/ini_store.h"
#include "ports/file_system.h"
#include "ports/window.h"

namespace nimbix {

enum class FormCreateResult { kContinue, kSilentExit };

struct FormCreateContext {
    ServiceTable& Srv;
    CommandLine& commandLine;
    AccountStore& accounts;
    Catalogue& catalogue;
    ServiceBar& bar;
    IniStore& Init;
    IniStore& RegIni;
    FileSystem& fileSystem;
    WindowPort& window;
    const HostSettings& hosts;
    bool developerMode = false;
    // The developer build files; run in developer mode when more than 2 services loaded.
    std::function<void()> writeDeveloperBuildFiles = [] {};
};

// The developer project's catalogue, read instead of the built-in one in developer mode.
std::string DeveloperCatalogueFile(const std::string& projectFolder);

// Throws what a settings write throws (StoreWriteError); the steps after it do not run.
// kSilentExit: "/silence" was given; the caller ends the process without saving the window.
FormCreateResult FormCreate(FormCreateContext& context);

}  // namespace nimbix
