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
    std::string language() const { return language_; }
    /// Whether result coordinates are written as reals.
    bool emitFloatCoords() const { return emit_float_coords_; }
    /// Bitmap width in pixels.
    Int32 width() const { return width_; }
    /// Bitmap height in rows.
    Int32 height() const { return height_; }
    /// Bytes per bitmap row.
    Int32 stride() const { return stride_; }
    /// Bitmap resolution in dots per inch.
    Int32 dpi() const { return dpi_; }
    /// Horizontal factor from bitmap pixels to output units.
    double scalar_w() const { return scalar_w_; }
    /// Vertical factor from bitmap pixels to output units.
    double scalar_h() const { return scalar_h_; }
    /// Where the result document is written.
    UString result_path() const { return result_path_; }
    /// Copy of the bitmap bytes (stride x height).
    std::vector<unsigned char> bitmap() const { return bitmap_; }
    /// The bitmap bytes without a copy.
    const std::vector<unsigned char>& bitmap_bytes() const { return bitmap_; }
    /// Whether coordinates have their origin at the bottom left, y growing upwards.
    bool use_page_coords() const { return use_page_coords_; }
    /// Whether the XML result is written instead of the JSON one.
    bool use_xml() const { return use_xml_; }
    /// Text-zone rectangles, four values (left, top, width, height) each.
    std::vector<Int32> txt_zones() const { return txt_zones_; }
    /// Ignore-zone rectangles, four values (left, top, width, height) each.
    std::vector<Int32> ignore_zones() const { return ignore_zones_; }

    /// Setters for ReadJobFile and for building a record in memory.
    void set_language(std::string value) { language_ = std::move(value); }
    void set_emitFloatCoords(bool value) { emit_float_coords_ = value; }
    void set_width(Int32 value) { width_ = value; }
    void set_height(Int32 value) { height_ = value; }
    void set_stride(Int32 value) { stride_ = value; }
    void set_dpi(Int32 value) { dpi_ = value; }
    void set_scalar_w(double value) { scalar_w_ = value; }
    void set_scalar_h(double value) { scalar_h_ = value; }
    void set_result_path(UString value) { result_path_ = std::move(value); }
    void set_bitmap(std::vector<unsigned char> value) { bitmap_ = std::move(value); }
    void set_use_page_coords(bool value) { use_page_coords_ = value; }
    void set_use_xml(bool value) { use_xml_ = value; }
    void set_txt_zones(std::vector<Int32> value) { txt_zones_ = std::move(value); }
    void set_ignore_zones(std::vector<Int32> value) { ignore_zones_ = std::move(value); }

  private:
    std::string language_;
    bool emit_float_coords_ = false;
    Int32 width_ = 0;
    Int32 height_ = 0;
    Int32 stride_ = 0;
    Int32 dpi_ = 0;
    double scalar_w_ = 0.0;
    double scalar_h_ = 0.0;
    UString result_path_;
    std::vector<unsigned char> bitmap_;
    bool use_page_coords_ = false;
    bool use_xml_ = false;
    std::vector<Int32> txt_zones_;
    std::vector<Int32> ignore_zones_;
};

}  // namespace orv
