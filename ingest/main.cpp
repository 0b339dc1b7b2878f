#include <iostream>
#include <string>
#include <vector>

#include "ingest/ingest_run.h"
#include "safe_output/safe_output.h"

int main(int argc, char** argv) {
    guard_standard_streams();  // a console reader that goes away does not stop the ingest
    std::vector<std::string> args(argv + 1, argv + argc);
    return run_ingest(args, std::cout, std::cerr);
}
