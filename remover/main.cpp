// mavikdel: takes the v1.X or v2.X header blocks off every RemoteAccess file
// list, so each list holds only its own lines again.
#include "remover/driver.h"

int main(int argc, char** argv) { return remover::RunRemover(argc, argv); }
