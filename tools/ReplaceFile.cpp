/*
 * Wraps the job layer's file writing for tools so that every failure reads "cannot write "PATH":
 * REASON". CheckOutputFile is called before any work, so a bad target is refused early.
 * ReplaceFile writes at the end.
 */
#include "tools/ReplaceFile.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Common/Exception.h"
#include "Common/UStringImpl.h"
#include "job/FileIO.h"

namespace orv::tools {

namespace {

std::string CannotWrite(const std::string& path) {
    return "cannot write \"" + path + "\": ";
}

}  // namespace

void CheckOutputFile(const std::string& path) {
    namespace fs = std::filesystem;
    // An error from status leaves the type unknown; the check then passes, and the later write
    // reports the problem.
    std::error_code unknown;  // the writing reports it
    const fs::file_type type = fs::status(path, unknown).type();
    // A missing file passes, since writing will create it; fs::status follows symbolic links, so a
    // link's target is judged.
    if (!unknown && type != fs::file_type::regular && type != fs::file_type::not_found) {
        throw std::runtime_error(CannotWrite(path) + (type == fs::file_type::directory
                                                          ? "it is a folder"
                                                          : "it is not a regular file"));
    }
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
    UString target;
    try {
        // An invalid UTF-8 name makes the UString constructor throw Uni::UnicodeException, which
        // is turned into the common message form.
        target = UString(path.data(), path.size());
    } catch (const Uni::UnicodeException&) {
        throw std::runtime_error(CannotWrite(path) + "its name is not valid UTF-8");
    }
    try {
        WriteFileBytes(target, bytes);
    } catch (const std::runtime_error& error) {
        // The file layer's report names the path and ends with the reason.
        const std::string report = error.what();
        // Keeps only the text after the report's last quote-colon; e.g. a report ending "out.pdf":
        // Permission denied becomes: cannot write "out.pdf": Permission denied. Without that
        // separator the whole report is kept.
        const auto reason = report.rfind("\": ");
        throw std::runtime_error(
            CannotWrite(path) + (reason == std::string::npos ? report : report.substr(reason + 3)));
    }
}

}  // namespace orv::tools
