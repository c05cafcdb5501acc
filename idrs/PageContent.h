#pragma once

// The recognised page, as a tree of handles: content -> zones -> (paragraph groups ->
// paragraphs | table cells) -> text lines -> words -> text elements. Every node handle keeps the
// whole content alive; arrays list nodes in engine order.

#include "idrs/IdrsArrays.h"
#include "idrs/IdrsObject.h"
#include "idrs/IdrsString.h"
#include "idrs/IdrsValues.h"
#include "idrs/Recognizer.h"

namespace IDRS {

namespace detail {
class ContentObj;
template <class Node>
class ContentNodeObj;
class PolygonObj;
class TextElementObj;
class StyleObj;
}  // namespace detail

/// Handle to a polygon around a recognised item.
class CPolygon : public TObjHandle<detail::PolygonObj> {
  public:
    using TObjHandle::TObjHandle;

    /// The smallest rectangle holding the polygon, in engine pixels.
    IDRS_RECT GetBoundingBox() const;
};

/// Handle to the font attributes of a text element.
class CPageStyleFont : public TObjHandle<detail::StyleObj> {
  public:
    using TObjHandle::TObjHandle;

    /// Font size in tenths of a point.
    int GetFontSize() const;
};

/// Handle to the style of a text element.
class CPageStyleTextElement : public TObjHandle<detail::StyleObj> {
  public:
    using TObjHandle::TObjHandle;

    /// The font attributes.
    CPageStyleFont GetFontStyle() const;
};

/// Handle to one text element (a character or a short run of them) of a word.
class CPageTextElement : public TObjHandle<detail::TextElementObj> {
  public:
    using TObjHandle::TObjHandle;

    /// The element's style.
    CPageStyleTextElement GetStyle() const;
    /// The element's text; lives as long as the element.
    const idrs_string& GetTextValue() const;
};

/// Handle to a recognised word.
class CPageWord : public TObjHandle<detail::ContentNodeObj<WordData>> {
  public:
    using TObjHandle::TObjHandle;

    /// The word's text elements in reading order.
    TObjPtrArray<CPageTextElement> GetTextElements() const;
    /// The polygon around the word.
    CPolygon GetBoundingPolygon() const;
};

/// Handle to a recognised text line.
class CPageTextLine : public TObjHandle<detail::ContentNodeObj<TextLineData>> {
  public:
    using TObjHandle::TObjHandle;

    /// The line's words in reading order.
    TObjPtrArray<CPageWord> GetWords() const;
    /// The polygon around the line.
    CPolygon GetBoundingPolygon() const;
};

/// Handle to a paragraph of a text zone.
class CPageParagraph : public TObjHandle<detail::ContentNodeObj<ParagraphData>> {
  public:
    using TObjHandle::TObjHandle;

    /// The paragraph's lines in reading order.
    TObjPtrArray<CPageTextLine> GetTextLines() const;
};

/// Handle to a group of paragraphs of a text zone.
class CPageParagraphsGroup : public TObjHandle<detail::ContentNodeObj<ParagraphsGroupData>> {
  public:
    using TObjHandle::TObjHandle;

    /// The group's paragraphs in reading order.
    TObjPtrArray<CPageParagraph> GetParagraphs() const;
};

/// Handle to a cell of a table zone.
class CPageTableCell : public TObjHandle<detail::ContentNodeObj<TableCellData>> {
  public:
    using TObjHandle::TObjHandle;

    /// The cell's lines in reading order.
    TObjPtrArray<CPageTextLine> GetTextLines() const;
};

/// Handle to a zone of the page, of any type.
class CPageZone : public TObjHandle<detail::ContentNodeObj<ZoneData>> {
  public:
    using TObjHandle::TObjHandle;

    /// The zone's type (kZoneText, kZoneTable, ...).
    ZoneType GetZoneType() const;
};

/// A zone seen as a text zone (a second handle to the same zone).
class CPageZoneText : public CPageZone {
  public:
    CPageZoneText() noexcept = default;
    /// Views `zone` as a text zone; a zone of another type has no paragraph groups.
    explicit CPageZoneText(const CPageZone& zone) noexcept : CPageZone(zone) {}

    /// The zone's paragraph groups in reading order.
    TObjPtrArray<CPageParagraphsGroup> GetParagraphsGroups() const;
};

/// A zone seen as a table zone (a second handle to the same zone).
class CPageZoneTable : public CPageZone {
  public:
    CPageZoneTable() noexcept = default;
    /// Views `zone` as a table zone; a zone of another type has no cells.
    explicit CPageZoneTable(const CPageZone& zone) noexcept : CPageZone(zone) {}

    /// The table's cells in engine order (row by row).
    TObjPtrArray<CPageTableCell> GetCells() const;
};

/// Handle to the facts about the page as it was given to the engine.
class CPageMetadata : public TObjHandle<detail::ContentObj> {
  public:
    using TObjHandle::TObjHandle;

    /// Degrees the page as given must be turned clockwise to be upright.
    PageOrientation GetOriginalOrientation() const;
};

/// Handle to the recognised content of a page.
class CPageContent : public TObjHandle<detail::ContentObj> {
  public:
    using TObjHandle::TObjHandle;

    /// Stand-in internals: a new content object owning `data`.
    static CPageContent FromData(PageContentData data);

    /// The page's zones in engine order.
    TObjPtrArray<CPageZone> QueryPageZones() const;
    /// The page's metadata.
    CPageMetadata GetMetadata() const;
};

}  // namespace IDRS
