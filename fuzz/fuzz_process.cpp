// process on a report file (FUZZ_STATION_TABLE undefined) or with a station table (defined)
// from the fuzzer, the other file being the bundled sample: the whole program, output and all.
#include <cstdio>
#include <string>
#include <vector>

#include "converter/process_run.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    const auto folder = fuzz_scratch();
    const std::string fuzzed = (folder / "fuzzed.txt").string();
    write_fuzz_file(fuzzed, data, size);
#ifdef FUZZ_STATION_TABLE
    const std::string reports = DATA_ROOT "/reports/sample-ttaa.txt", table = fuzzed;
#else
    const std::string reports = fuzzed, table = DATA_ROOT "/world.stn";
#endif
    run_process({reports, (folder / "records.txt").string()}, table, sink, sink);
    return 0;
}
