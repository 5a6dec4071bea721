/*
 * Runs the fixed start sequence against the context's stores and parts. A silent start returns
 * early, before the current account or the catalogue are touched.
 */
#include "app/form_create.h"

#include "catalog/builtin_catalogue.h"

namespace nimbix {

std::string DeveloperCatalogueFile(const std::string& projectFolder) {
    return projectFolder + "/Init/!default.ini";
}

FormCreateResult FormCreate(FormCreateContext& c) {
    c.accounts.LoadAccountList();

    if (std::optional<CommandLineAccount> account = c.commandLine.UserAccount()) {
        // The account list is loaded first, so the command-line account is registered into it even
        // on a silent start.
        c.accounts.RegisterCommandLineAccount(account->email, account->password);
    }
    if (c.commandLine.HasSilence()) {
        return FormCreateResult::kSilentExit;
    }

    c.accounts.LoadCurrentAccount();

    if (c.developerMode) {
        c.Init.SetFileName(DeveloperCatalogueFile(c.hosts.DeveloperProjectFolder));
    } else {
        // A folder that cannot be written keeps the catalogue file of an earlier start.
        std::string error;
        c.fileSystem.ReplaceFile(c.Init.FileName(), BuiltinCatalogueText(c.hosts), error);
    }

    c.catalogue.LoadCatalogue();

    if (c.developerMode) {
        c.window.ShowDebugButton();
        if (c.Srv.SrvCount > 2) {
            c.writeDeveloperBuildFiles();
        }
    }

    c.bar.MarkServiceButtons(ActiveServiceIndex(c.Srv, c.bar.TimerPanEnabled));

    // -1 marks a missing window state; 2 is then stored.
    if (c.RegIni.ReadInteger(kFormSection, ".WindowState", -1) == -1) {
        c.RegIni.WriteInteger(kFormSection, ".WindowState", 2);
    }
    // Icons use the short form unless FullShowIco is stored as true.
    if (!c.RegIni.ReadBool(kFormSection, "FullShowIco", false)) {
        c.catalogue.SetFullShowIco(false);
    }
    return FormCreateResult::kContinue;
}

}  // namespace nimbix
