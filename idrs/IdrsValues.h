#pragma once

// Plain values of the engine SDK: enumerations travel as numbers, boxes and colours as PODs.

namespace IDRS {

/// The SDK's truth value: non-zero is true.
using IDRS_BOOL = int;

/// Recognition language (kLanguageEnglish, ...), or kLanguageDetect.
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

/// Recognition languages a recognizer may read.
constexpr Language kLanguageEnglish = 0;
constexpr Language kLanguageGerman = 1;
constexpr Language kLanguageFrench = 2;
constexpr Language kLanguageSpanish = 3;
constexpr Language kLanguageItalian = 4;
constexpr Language kLanguageRussian = 26;
constexpr Language kLanguageJapanese = 47;
constexpr Language kLanguageKorean = 48;
constexpr Language kLanguageChineseSimplified = 49;
constexpr Language kLanguageChineseTraditional = 50;
/// Not a language: stands in a language list that names none, so the language is detected.
constexpr Language kLanguageDetect = 101;

/// A language and its code; a job names the language by the code, and Tesseract names the
/// language's model so.
struct LanguageCode {
    Language language;
    const char* code;
};

/// Every language above with its code, in the order the engine offers them to page analysis.
inline constexpr LanguageCode kLanguageCodes[] = {
    {kLanguageEnglish, "eng"},
    {kLanguageGerman, "deu"},
    {kLanguageFrench, "fra"},
    {kLanguageSpanish, "spa"},
    {kLanguageItalian, "ita"},
    {kLanguageRussian, "rus"},
    {kLanguageJapanese, "jpn"},
    {kLanguageKorean, "kor"},
    {kLanguageChineseSimplified, "chi_sim"},
    {kLanguageChineseTraditional, "chi_tra"},
};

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
