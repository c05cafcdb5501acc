#pragma once

#include "Common/OrvTypes.h"
#include "Common/UStringImpl.h"

#include <string>
#include <utility>
#include <vector>

namespace orv {

/// The validated job record: filled once by ReadJobFile, read-only afterwards.
class JobOptions {
  public:
    /// Recognition languages as white-space separated codes (UTF-8 bytes).
    std::string language() const { return m_language; }
    /// Whether result coordinates are written as reals.
    bool emitFloatCoords() const { return m_emitFloatCoords; }
    /// Bitmap width in pixels.
    Int32 width() const { return m_width; }
    /// Bitmap height in rows.
    Int32 height() const { return m_height; }
    /// Bytes per bitmap row.
    Int32 stride() const { return m_stride; }
    /// Bitmap resolution in dots per inch.
    Int32 dpi() const { return m_dpi; }
    /// Horizontal factor from bitmap pixels to output units.
    double scalar_w() const { return m_scalar_w; }
    /// Vertical factor from bitmap pixels to output units.
    double scalar_h() const { return m_scalar_h; }
    /// Where the result document is written.
    UString result_path() const { return m_result_path; }
    /// Copy of the bitmap bytes (stride x height).
    std::vector<unsigned char> bitmap() const { return m_bitmap; }
    /// The bitmap bytes without a copy.
    const std::vector<unsigned char>& bitmap_bytes() const { return m_bitmap; }
    /// Whether coordinates have their origin at the bottom left, y growing upwards.
    bool use_page_coords() const { return m_use_page_coords; }
    /// Whether the XML result is written instead of the JSON one.
    bool use_xml() const { return m_use_xml; }
    /// Text-zone rectangles, four values (left, top, width, height) each.
    std::vector<Int32> txt_zones() const { return m_txt_zones; }
    /// Ignore-zone rectangles, four values (left, top, width, height) each.
    std::vector<Int32> ignore_zones() const { return m_ignore_zones; }

    /// Setters for ReadJobFile and for building a record in memory.
    void set_language(std::string value) { m_language = std::move(value); }
    void set_emitFloatCoords(bool value) { m_emitFloatCoords = value; }
    void set_width(Int32 value) { m_width = value; }
    void set_height(Int32 value) { m_height = value; }
    void set_stride(Int32 value) { m_stride = value; }
    void set_dpi(Int32 value) { m_dpi = value; }
    void set_scalar_w(double value) { m_scalar_w = value; }
    void set_scalar_h(double value) { m_scalar_h = value; }
    void set_result_path(UString value) { m_result_path = std::move(value); }
    void set_bitmap(std::vector<unsigned char> value) { m_bitmap = std::move(value); }
    void set_use_page_coords(bool value) { m_use_page_coords = value; }
    void set_use_xml(bool value) { m_use_xml = value; }
    void set_txt_zones(std::vector<Int32> value) { m_txt_zones = std::move(value); }
    void set_ignore_zones(std::vector<Int32> value) { m_ignore_zones = std::move(value); }

  private:
    std::string m_language;
    bool m_emitFloatCoords = false;
    Int32 m_width = 0;
    Int32 m_height = 0;
    Int32 m_stride = 0;
    Int32 m_dpi = 0;
    double m_scalar_w = 0.0;
    double m_scalar_h = 0.0;
    UString m_result_path;
    std::vector<unsigned char> m_bitmap;
    bool m_use_page_coords = false;
    bool m_use_xml = false;
    std::vector<Int32> m_txt_zones;
    std::vector<Int32> m_ignore_zones;
};

}  // namespace orv
