/*
 * Passes the command-line arguments and the build's release public key to RunProgram and returns
 * its result as the exit code.
 */
#include "build_settings.h"
#include "gui/app/program.h"

int main(int argc, char** argv) {
    return nimbix::RunProgram(argc, argv, nimbix::build::kReleasePublicKey);
}
