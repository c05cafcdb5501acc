// Any bytes as a job file: ReadJobFile must end in a filled, consistent record or in one of the
// two exception families the entry point reports as text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "Common/Exception.h"
#include "Common/UStringImpl.h"
#include "job/JobFile.h"
#include "job/JobOptions.h"
#include "tests/fuzz/SeedFolder.h"

namespace {

// Printing the finding and then aborting makes the fuzzing engine keep this input as a crash,
// instead of carrying on past a broken promise.
[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "FINDING: %s\n", what);
    std::abort();
}

// What a successful read promises to every later step.
void CheckRecord(const orv::JobOptions& options) {
    // A successful read must leave each of the four geometry values at 1 or more; zero or negative
    // values are findings.
    if (options.width() < 1 || options.height() < 1 || options.stride() < 1 || options.dpi() < 1) {
        Finding("geometry below 1 accepted");
    }
    // The negated comparisons also catch NaN, because NaN > 0.0 is false; isfinite then rules out
    // the infinities.
    if (!(options.scalar_w() > 0.0) || !(options.scalar_h() > 0.0) ||
        !std::isfinite(options.scalar_w()) || !std::isfinite(options.scalar_h())) {
        Finding("scale factor not a positive finite real");
    }
    // The product is taken in 64 bits so that it cannot overflow int: stride 70000 and height
    // 70000 give 4.9e9, which needs more than 32 bits.
    const std::uint64_t expected =
        static_cast<std::uint64_t>(options.stride()) * static_cast<std::uint64_t>(options.height());
    if (options.bitmap_bytes().size() != expected) {
        Finding("bitmap size differs from stride x height");
    }
    // The zone lists are flat runs of four numbers per zone, so a length such as 6 would leave
    // half a zone.
    if (options.txt_zones().size() % 4 != 0 || options.ignore_zones().size() % 4 != 0) {
        Finding("zone list not a multiple of four");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orv::test::PrepareSeedFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Both are static, so the path and its UString are built once per process; every input
    // overwrites the same file.
    static const std::filesystem::path job = orv::test::OwnSeedFolderFile("job.json");
    static const orv::UString jobPath(job.c_str(), job.native().size());
    orv::test::WriteWholeFile(job, std::string(reinterpret_cast<const char*>(data), size));

    orv::JobOptions options;
    // The two reported families are caught first and count as a rejected file; the broader
    // std::exception handler and the catch-all only see what they let through.
    try {
        orv::ReadJobFile(options, jobPath);
    } catch (const std::runtime_error&) {
        return 0;
    } catch (const orv::Common::Exception&) {
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "unexpected exception: %s\n", error.what());
        Finding("exception outside the reported families");
    } catch (...) {
        Finding("exception of no std::exception type");
    }
    // This is reached only when ReadJobFile returned normally, because every catch either returns
    // or aborts.
    CheckRecord(options);
    return 0;
}
