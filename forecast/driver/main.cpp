/*
 * Passes the command line to kovra_main and returns its status.
 */
#include "forecast/driver/program.h"

int main(int argc, char** argv) {
    return kovra_main(argc, argv);
}
