// In developer mode the start also prepares the next release inside the project folder P:
// the version text of today in the project's catalogue, the resource script, the version file
// of the product web site's copy, the installer script's version line, and the compiled
// resource file (backed up and restored when the compiler does not produce a new one in time).
#pragma once

#include <string>

#include "catalog/host_settings.h"
#include "catalog/ini_store.h"
#include "catalog/service_table.h"
#include "ports/clock.h"
#include "ports/file_system.h"
#include "ports/process_ops.h"

namespace nimbix {

// "ver. " + (year - 2010) + "." + month + "." + day, without leading zeros.
std::string DeveloperVersionText(int year, int month, int day);
// The same for the local date of `now`.
std::string DeveloperVersionText(TimePoint now);

// The resource script for the project folder: the catalogue, the two registry files, then one
// icon line per service, upper-cased; every line ends in CR LF.
std::string ResourceScriptText(const std::string& projectFolder, const ServiceTable& Srv);

// The installer script with its first "!define PRODUCT_VERSION "..."" set to `version`; a
// script without one comes back unchanged.
std::string InstallerScriptWithVersion(const std::string& script, const std::string& version);

struct DeveloperBuildContext {
    const HostSettings& hosts;
    const ServiceTable& Srv;
    IniStore& Init;  // the project's catalogue in developer mode
    FileSystem& fileSystem;
    ProcessOps& process;
    const Clock& clock;
};

// Runs every step. Throws StoreWriteError when the catalogue, the resource script or the
// version file cannot be written (the steps after it do not run).
void WriteDeveloperBuildFiles(DeveloperBuildContext& context);

}  // namespace nimbix
