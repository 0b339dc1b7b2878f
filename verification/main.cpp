#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "safe_output/safe_output.h"
#include "verification/verify_run.h"

int main(int argc, char** argv) {
    guard_standard_streams();  // a console reader that goes away does not stop the scoring
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = argv[0];
    const std::vector<std::string> args(argv + 1, argv + argc);
    return run_verify(args, self, std::cout, std::cerr);
}
