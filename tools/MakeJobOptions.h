#pragma once

// Command line of ocr-make-job: which image to turn into a job, where, and the job's options.

#include <optional>
#include <string>
#include <vector>

namespace orv::tools {

/// Everything the command line sets.
struct MakeJobOptions {
    std::string image;             ///< the image file to convert
    std::string outDir;            ///< folder for the bitmap, the job file and the result
    std::optional<int> dpi;        ///< resolution to write; unset: taken from the image
    std::string language = "eng";  ///< recognition language codes separated by blanks
    bool useXml = false;           ///< ask for the XML result instead of JSON
    bool usePageCoords = false;    ///< bottom-left origin with y growing upwards
    bool emitFloat = false;        ///< real coordinates instead of rounded integers
    std::string textZones;         ///< normalised zone list: integers joined by commas
    std::string ignoreZones;       ///< normalised zone list: integers joined by commas
    std::string scale = "1";       ///< factor from pixels to output units, as written
    int page = 1;                  ///< page of a multi-page TIFF, from 1
    bool pageGiven = false;        ///< --page was given: NAME gets "-pPAGE"
    std::string name;              ///< NAME of the files written; empty: from the image
    bool countPages = false;       ///< only print how many pages the image holds
    bool help = false;             ///< only show the usage text
    bool version = false;          ///< only show the version
};

/// The usage text shown by --help and after a command-line error.
extern const char* const kMakeJobUsage;

/// Reads the arguments after the program name; throws std::invalid_argument with one clear
/// message on any mistake.
MakeJobOptions ParseMakeJobArguments(const std::vector<std::string>& args);

}  // namespace orv::tools
