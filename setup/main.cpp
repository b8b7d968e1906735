// mavikcfg: creates, upgrades and edits MAVIK.CFG in a full-screen form.
#include "setup/driver.h"

int main(int argc, char** argv) { return setup::RunSetupProgram(argc, argv); }
