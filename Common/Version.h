#pragma once

namespace orv {

/// Product name and version, shown in the console banner and in diagnostic exception texts.
inline constexpr char kProductName[] = "Quillon IRIS OCR Module";
inline constexpr char kProductVersion[] = "11.9.0-ee437c04c2";

}  // namespace orv
