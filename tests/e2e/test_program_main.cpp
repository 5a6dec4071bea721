// The program built with the test release key, so that the update tests can sign releases it
// accepts. Everything else is the program itself.
#include "gui/app/program.h"
#include "release_key.h"

int main(int argc, char** argv) {
    return nimbix::RunProgram(argc, argv, NIMBIX_RELEASE_PUBLIC_KEY_HEX);
}
