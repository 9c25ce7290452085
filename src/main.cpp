/*
 * Hands the process arguments to TauscherMain and returns its exit status.
 */
#include "tauscher.h"

int main(int argc, char** argv) { return TauscherMain(argc, argv); }
