#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "installed_data/installed_data.h"
#include "safe_output/safe_output.h"
#include "verification/verify_run.h"

int main(int argc, char** argv) {
    guard_standard_streams();  // a console reader that goes away does not stop the scoring
    const std::filesystem::path self = running_program(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return run_verify(args, self, std::cout, std::cerr);
}
