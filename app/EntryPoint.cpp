#include "app/EntryPoint.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "Common/Version.h"
#include "app/JobPathArgument.h"
#include "app/OcrJob.h"
#include "idrs/IdrsException.h"
#include "job/FileIO.h"
#include "job/JobFile.h"
#include "job/JobOptions.h"

namespace orv {
namespace {

void WriteLine(std::ostream& out, const std::string& line) {
    out << line << '\n';
    out.flush();
}

std::string ErrorLine(const std::string& text) {
    return std::string(kProductName) + " " + kProductVersion + ", ERROR: " + text;
}

// The job's objects live only inside this function, so they are released before a failure is
// reported. The job's warning lines go to `out`, in the order they arise.
void RunJob(const char* argument, std::ostream& out) {
    JobOptions options;
    const UString path = JobPathFromArgument(argument);
    ReadJobFile(options, path);

    std::string result;
    {
        OcrJob job(out);
        job.Configure(options);
        // The engine has its own copy of the pixels now: one full-page copy less at the peak.
        options.ReleaseBitmap();
        result = job.Run();
    }
    WriteFileBytes(options.result_path(), result);
}

// A host passes one job path. Only the single argument "--version" asks for the version, and
// only while nothing of that name is in the working folder: a job file named so is still read.
bool AsksForVersion(int argc, const char* const argv[]) {
    if (argc != 2 || std::string(argv[1]) != "--version") {
        return false;
    }
    std::error_code error;
    return std::filesystem::symlink_status(argv[1], error).type() ==
           std::filesystem::file_type::not_found;
}

}  // namespace

int RunWorker(int argc, const char* const argv[], std::ostream& out) {
    if (AsksForVersion(argc, argv)) {
        WriteLine(out, std::string(kProductName) + " " + kProductVersion);
        return 0;
    }
    if (argc < 2) {
        WriteLine(out, std::string(kProductName) + " " + kProductVersion + ".");
        WriteLine(out,
                  "This module was not designed to run as a standalone application: its features "
                  "are available via the Brevant SDK.");
        return 1;
    }
    try {
        if (argc > 2) {
            throw std::runtime_error(std::string("Unrecognized parameter: \"") + argv[2] + "\"");
        }
        RunJob(argv[1], out);
        return 0;
    } catch (const IDRS::CIDRSException& error) {
        WriteLine(out, ErrorLine(std::to_string(error.GetErrorCode()) + " in: " +
                                 error.GetLocation() + " at " + std::to_string(error.GetLine())));
    } catch (const std::exception& error) {
        WriteLine(out, ErrorLine(error.what()));
    } catch (...) {
        WriteLine(out, ErrorLine("Unknown exception"));
    }
    return 1;
}

}  // namespace orv
