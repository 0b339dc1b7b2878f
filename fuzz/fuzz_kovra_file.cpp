// One of KOVRA's working files from the fuzzer (KOVRA_FILE names it: KOVRA.d, file2,
// BARODATA.D, letter.d, num.d, map.vga, 102400Z.50R), the others as installed: a whole run
// in a working folder, headless, from start-up through the loading and the analysis map to the
// first key wait, where the run ends as a key script that ran out does.
#include <iostream>
#include <sstream>

#include "forecast/driver/program.h"
#include "fuzz/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path& working_folder() {
    static const fs::path folder = [] {
        const fs::path work = fuzz_scratch() / "work";
        fs::create_directories(work);
        for (const char* name : {"KOVRA.d", "file2", "BARODATA.D", "letter.d", "num.d", "map4.vga",
                                 "map.CGA", "map.EGA", "map.vga", "102400Z.50R"})
            fs::copy_file(fs::path(DATA_ROOT) / name, work / name,
                          fs::copy_options::overwrite_existing);
        return work;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = working_folder();
    write_fuzz_file(folder / KOVRA_FILE, data, size);

    VirtualPc pc;
    init_virtual_pc(pc);
    pc.files.directory = folder.string();
    pc.printer.destination = (folder / "KOVRA.PRN").string();
    pc.front.next_answer_line = [](VirtualPc&, std::string& answer) {
        answer.clear();  // Enter: the offered name
        return true;
    };
    pc.front.fetch_keys = [](VirtualPc& p, WaitKind) { end_program(p); };

    std::ostringstream errors;
    std::streambuf* const saved = std::cerr.rdbuf(errors.rdbuf());
    run_kovra(pc, DriverOptions{});
    std::cerr.rdbuf(saved);
    return 0;
}
