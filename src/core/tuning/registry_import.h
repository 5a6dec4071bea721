// Our own importer of registry-editor texts ("Windows Registry Editor Version 5.00" files) into
// the registry store. The whole text is read before anything is written, so a text with a line
// it does not understand changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "ports/registry.h"

namespace nimbix {

struct RegistryImportResult {
    bool ok = false;
    int values = 0;     // values written or deleted
    std::string error;  // why nothing was imported
};

// Understands key headers under HKEY_CURRENT_USER (a text that writes under HKEY_LOCAL_MACHINE
// is refused: the machine's store is read-only for the program) and values of the forms
// "name"=dword:xxxxxxxx, "name"="text" (with \\ and \" escapes), "name"=- and @ for the unnamed
// value. Comments (";") and blank lines are skipped.
RegistryImportResult ImportRegistryText(Registry& registry, std::string_view text);

}  // namespace nimbix
