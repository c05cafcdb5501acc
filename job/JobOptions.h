#pragma once

#include "Common/OrvTypes.h"
#include "Common/UStringImpl.h"

#include <string>
#include <utility>
#include <vector>

namespace orv {

/// The validated job record: filled once by ReadJobFile, read-only afterwards. Nothing is
/// guarded, so the fields are a plain struct; the record hands them out through its accessors
/// alone, and its owner may only drop the bitmap once the engine holds its own copy.
class JobOptions {
  public:
    /// The record's fields, as ReadJobFile fills them from the job file's members.
    struct Fields {
        std::string language;  ///< language codes separated by white space (UTF-8 bytes)
        bool emitFloatCoords = false;
        Int32 width = 0;   ///< pixels
        Int32 height = 0;  ///< rows
        Int32 stride = 0;  ///< bytes per row
        Int32 dpi = 0;
        double scalar_w = 0.0;  ///< horizontal factor from bitmap pixels to output units
        double scalar_h = 0.0;  ///< vertical factor from bitmap pixels to output units
        UString result_path;
        std::vector<unsigned char> bitmap;  ///< stride x height bytes
        bool use_page_coords = false;       ///< origin at the bottom left, y growing upwards
        bool use_xml = false;               ///< the XML result instead of the JSON one
        std::vector<Int32> txt_zones;       ///< rectangles, four values each
        std::vector<Int32> ignore_zones;    ///< rectangles, four values each
    };

    /// An empty record: empty texts and lists, false flags, zero numbers.
    JobOptions() = default;
    /// The record of `fields`.
    explicit JobOptions(Fields fields) : m_fields(std::move(fields)) {}

    /// Recognition languages as white-space separated codes (UTF-8 bytes).
    std::string language() const { return m_fields.language; }
    /// Whether result coordinates are written as reals.
    bool emitFloatCoords() const { return m_fields.emitFloatCoords; }
    /// Bitmap width in pixels.
    Int32 width() const { return m_fields.width; }
    /// Bitmap height in rows.
    Int32 height() const { return m_fields.height; }
    /// Bytes per bitmap row.
    Int32 stride() const { return m_fields.stride; }
    /// Bitmap resolution in dots per inch.
    Int32 dpi() const { return m_fields.dpi; }
    /// Horizontal factor from bitmap pixels to output units.
    double scalar_w() const { return m_fields.scalar_w; }
    /// Vertical factor from bitmap pixels to output units.
    double scalar_h() const { return m_fields.scalar_h; }
    /// Where the result document is written.
    UString result_path() const { return m_fields.result_path; }
    /// Copy of the bitmap bytes (stride x height; none once released).
    std::vector<unsigned char> bitmap() const { return m_fields.bitmap; }
    /// The bitmap bytes without a copy.
    const std::vector<unsigned char>& bitmap_bytes() const { return m_fields.bitmap; }
    /// Whether coordinates have their origin at the bottom left, y growing upwards.
    bool use_page_coords() const { return m_fields.use_page_coords; }
    /// Whether the XML result is written instead of the JSON one.
    bool use_xml() const { return m_fields.use_xml; }
    /// Text-zone rectangles, four values (left, top, width, height) each.
    std::vector<Int32> txt_zones() const { return m_fields.txt_zones; }
    /// Ignore-zone rectangles, four values (left, top, width, height) each.
    std::vector<Int32> ignore_zones() const { return m_fields.ignore_zones; }

    /// Frees the bitmap's bytes, for the record's owner once the engine has copied the pixels:
    /// the largest bitmaps are hundreds of megabytes, and the engine's copy is the one it reads.
    void ReleaseBitmap() { std::vector<unsigned char>().swap(m_fields.bitmap); }

  private:
    Fields m_fields;
};

}  // namespace orv
