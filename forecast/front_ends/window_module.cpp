// Finding and opening the window module. The display is looked for first, so a run without one
// loads nothing; the module is opened once and stays loaded to the end of the program, since
// the hooks it installs are its own code.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "forecast/front_ends/front_end_window.h"
#include "installed_data/installed_data.h"

namespace fs = std::filesystem;

namespace {

bool display_named() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

using InterfaceFunction = int (*)();
using InstallFunction = bool (*)(VirtualPc&, std::string*);

}  // namespace

bool install_window_front_end(VirtualPc& pc, std::string* error) {
    if (!display_named())
        return fail(error, "no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    static void* module = nullptr;
    static std::string module_name;
    if (!module) {
        std::error_code ignored;
        for (const fs::path& place : module_places(KOVRA_WINDOW_MODULE)) {
            if (!fs::is_regular_file(place, ignored))
                continue;
            module_name = place.string();
            module = dlopen(module_name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module)
                return fail(error,
                            "cannot load the window module " + module_name + ": " + dlerror());
            break;
        }
    }
    if (!module)
        return fail(error, std::string("the window module ") + KOVRA_WINDOW_MODULE +
                               " is not installed (looked beside the program and in " +
                               KOVRA_MODULES_INSTALLED + "); run with --headless");
    const auto interface_of =
        reinterpret_cast<InterfaceFunction>(dlsym(module, "kovra_window_interface"));
    const auto install = reinterpret_cast<InstallFunction>(dlsym(module, "kovra_window_install"));
    if (!interface_of || !install || interface_of() != KOVRA_WINDOW_INTERFACE)
        return fail(error, "the window module " + module_name +
                               " belongs to another build of KOVRA; reinstall KOVRA");
    return install(pc, error);
}
