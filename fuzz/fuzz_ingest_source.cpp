// A GRIB source through the whole of INGEST with --extend: the framing of the messages and
// the choice of those opened, ecCodes' decoding, the interpolation, the harmonic extension and
// the balance block, to the written input file or a refusal. The library's decoding runs in
// INGEST's child process (ingest/decode_cage.h): its crashes, aborts and hangs become refusals,
// while a fault in INGEST's own code outside the child still stops the run. The child's steps
// are not seen by the fuzzer's coverage (its counters are the child's copy). netCDF files are
// left out: this harness is about the GRIB reader.
#include <cstring>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "ingest/ingest_run.h"

// The library's own leaks on damaged messages are its, not INGEST's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libeccodes\n";
}

// Under the address sanitizer the child has no address-space limit (the sanitizer reserves
// terabytes); instead one allocation may not pass 1 GB and fails as it would under the limit,
// rather than the fuzzer's allocation watch stopping the child with a report of its own.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=1024:allocator_may_return_null=1";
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
