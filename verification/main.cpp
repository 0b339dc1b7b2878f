#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "verification/verify_run.h"

int main(int argc, char** argv) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = argv[0];
    const std::vector<std::string> args(argv + 1, argv + argc);
    return run_verify(args, self, std::cout, std::cerr);
}
