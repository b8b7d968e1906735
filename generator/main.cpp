// mavik: puts a header block on every RemoteAccess file list and writes the
// master file list and the summary bulletins.
#include "generator/driver.h"

int main(int argc, char** argv) { return generator::RunGenerator(argc, argv); }
