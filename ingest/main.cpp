#include <iostream>
#include <string>
#include <vector>

#include "ingest/ingest_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return run_ingest(args, std::cout, std::cerr);
}
