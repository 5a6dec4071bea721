#include "gui/app/program.h"

int main(int argc, char** argv) {
    return nimbix::RunProgram(argc, argv);
}
