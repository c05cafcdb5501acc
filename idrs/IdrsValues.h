#pragma once

// Plain values of the engine SDK: enumerations travel as numbers, boxes and colours as PODs.

namespace IDRS {

/// The SDK's truth value: non-zero is true.
using IDRS_BOOL = int;

/// Recognition language: 0 English, 1 German, ... 101 "not given, detect it".
using Language = int;
using Module = unsigned int;
using Extension = unsigned int;
using ColorMode = unsigned int;
using ZoneType = int;
using PageOrientation = unsigned int;  ///< degrees: 0, 90, 180 or 270

// Module and extension numbers, the same for every recognizer and caller.
constexpr Module kModuleOcr = 0;                 ///< text recognition
constexpr Module kModulePrepro = 2;              ///< image pre-processing
constexpr Module kModuleImage = 10;              ///< image handling
constexpr Extension kExtensionHandwriting = 1;   ///< of the OCR module
constexpr Extension kExtensionAsian = 3;         ///< of the OCR module
constexpr Extension kExtensionPreproMobile = 7;  ///< of the pre-processing module

/// Zone types of the recognised page; only text and table zones carry words.
constexpr ZoneType kZoneText = 0;
constexpr ZoneType kZoneGraphic = 1;
constexpr ZoneType kZoneTable = 2;
constexpr ZoneType kZoneSeparator = 3;
constexpr ZoneType kZoneNoise = 4;

/// Colour modes of an image: three bytes per pixel (red, green, blue) or one grey byte.
constexpr ColorMode kColorModeColour = 2;
constexpr ColorMode kColorModeGrey = 3;

/// Engine error codes, as CIDRSException carries them; the façade's table gives each its sentence.
using ErrorCode = unsigned long;
constexpr ErrorCode kErrorOutOfMemory = 2;
constexpr ErrorCode kErrorInvalidArguments = 1101;
constexpr ErrorCode kErrorBadIndex = 1103;
constexpr ErrorCode kErrorBadResolution = 1104;
constexpr ErrorCode kErrorTooManyPixels = 1105;
constexpr ErrorCode kErrorEngineNotReady = 1202;
constexpr ErrorCode kErrorEngineFailure = 1206;
constexpr ErrorCode kErrorInvalidLanguageSet = 1217;
constexpr ErrorCode kErrorObjectIsNull = 20005;

// Analysis and recognition settings; their meaning is the recognizer's.
using SkewDetection = int;
using DimensionAdjust = int;
using TextType = int;
using TextDetectionSensivity = int;
using FontInfoComputation = int;
using Workdepth = int;

/// A box in engine pixels; members in declared order: top, left, bottom, right.
struct IDRS_RECT {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

/// A 24-bit colour.
struct IDRS_COLOR {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

}  // namespace IDRS
