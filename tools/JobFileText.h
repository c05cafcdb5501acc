#pragma once

// The job file that ocr-make-job writes for the worker.

#include <string>

namespace orv::tools {

/// Every member of a job file, as the worker reads it.
struct JobDescription {
    int width = 0;               ///< bitmap width in pixels
    int height = 0;              ///< bitmap rows
    int stride = 0;              ///< bytes per bitmap row
    int dpi = 0;                 ///< resolution in dots per inch
    std::string scale = "1";     ///< pixels to output units, both directions, as decimal text
    std::string language;        ///< language codes separated by blanks
    std::string bitmapPath;      ///< UTF-8 path of the raw bitmap
    std::string resultPath;      ///< UTF-8 path the worker writes its result to
    std::string dataPath;        ///< UTF-8 folder of the job's files
    bool emitFloat = false;      ///< real coordinates in the result
    bool usePageCoords = false;  ///< bottom-left origin in the result
    bool useXml = false;         ///< XML result instead of JSON
    std::string textZones;       ///< comma-separated integers, four per zone
    std::string ignoreZones;     ///< comma-separated integers, four per zone
};

/// The job as a JSON object, members in the order the worker checks them. Throws
/// std::invalid_argument when a text is not valid UTF-8, which the worker could not decode.
std::string JobFileText(const JobDescription& job);

}  // namespace orv::tools
