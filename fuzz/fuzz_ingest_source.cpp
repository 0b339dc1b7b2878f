// A GRIB source through the whole of INGEST with --extend: the framing of the messages and
// the choice of those opened, ecCodes' decoding, the interpolation, the harmonic extension and
// the balance block, to the written input file or a refusal. netCDF files are left out: the
// netCDF library trusts the lengths in a file's header (a damaged classic header asks for
// gigabytes), which would stop every run on the library's account rather than INGEST's.
#include <cstring>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "ingest/ingest_run.h"

// The library's own leaks on damaged messages are its, not INGEST's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libeccodes\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 3 && (std::memcmp(data, "CDF", 3) == 0 || std::memcmp(data, "\x89HD", 3) == 0))
        return 0;
    const std::string source = (fuzz_scratch() / "source").string();
    const std::string output = (fuzz_scratch() / "out.50R").string();
    write_fuzz_file(source, data, size);
    std::ostringstream out, err;
    run_ingest({"--extend", source, output}, out, err);
    return 0;
}
