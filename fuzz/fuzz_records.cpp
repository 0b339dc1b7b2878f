// The station records ANALYZE reads: parsed, or refused with the file and the line.
#include "analysis/analysis_error.h"
#include "analysis/upper_air_records.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = (fuzz_scratch() / "records.txt").string();
    write_fuzz_file(path, data, size);
    try {
        const RecordsFile records = read_upper_air_records(path);
        last_report_per_station(records.reports);
    } catch (const AnalysisError&) {
    }
    return 0;
}
