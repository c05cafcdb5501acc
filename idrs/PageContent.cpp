/*
 * Builds the handle tree over recognised content. One content object owns the page data, and each
 * node handle pairs a reference into that data with a handle to the content, so a zone, line or
 * word stays readable after the content handle itself is dropped. Child arrays are built afresh on
 * each call by wrapping every child node in order. Polygons and text elements hold their own
 * values built from the node instead of references, and style and metadata handles point back at
 * an existing object instead of creating one.
 */
#include "idrs/PageContent.h"

#include <utility>
#include <vector>

namespace IDRS {
namespace detail {

/// Owns the recognised page; every node object holds a handle to it.
class ContentObj final : public CObj {
  public:
    // The data is const because node objects hold references into its vectors, which must never
    // change size or reallocate while those objects live.
    explicit ContentObj(PageContentData content) : data(std::move(content)) {}
    const PageContentData data;
};

/// One node inside a content object's tree.
template <class Node>
class ContentNodeObj final : public CObj {
  public:
    ContentNodeObj(CPageContent content, const Node& item)
        : owner(std::move(content)), node(item) {}
    const CPageContent owner;  ///< keeps `node` alive
    // Refers into the data of owner, so the two must always be built from the same content, as
    // NodeArray does.
    const Node& node;
};

class PolygonObj final : public CObj {
  public:
    explicit PolygonObj(const IDRS_RECT& rect) : box(rect) {}
    const IDRS_RECT box;
};

class StyleObj final : public CObj {
  public:
    explicit StyleObj(int size) : fontSize(size) {}
    const int fontSize;
};

class TextElementObj final : public CObj {
  public:
    // Takes its text and font size from the element data and keeps no link to the content object.
    explicit TextElementObj(const TextElementData& element)
        : text(element.text), style(new StyleObj(element.fontSize)) {}
    const idrs_string text;
    const CPageStyleTextElement style;
};

}  // namespace detail

namespace {

// Wraps each node of `nodes` in a handle sharing `owner`, in order.
template <class Handle, class Node>
TObjPtrArray<Handle> NodeArray(const CPageContent& owner, const std::vector<Node>& nodes) {
    std::vector<Handle> handles;
    handles.reserve(nodes.size());
    for (const Node& node : nodes) {
        // Each node object holds its own handle to owner, so the whole content lives as long as
        // any handle returned here.
        handles.emplace_back(new detail::ContentNodeObj<Node>(owner, node));
    }
    return TObjPtrArray<Handle>::FromValues(std::move(handles));
}

}  // namespace

IDRS_RECT CPolygon::GetBoundingBox() const {
    return Enter("CPolygon::GetBoundingBox").box;
}

int CPageStyleFont::GetFontSize() const {
    return Enter("CPageStyleFont::GetFontSize").fontSize;
}

CPageStyleFont CPageStyleTextElement::GetFontStyle() const {
    // Wraps the very style object this handle points to, so the font and style handles share one
    // object.
    return CPageStyleFont(&Enter("CPageStyleTextElement::GetFontStyle"));
}

CPageStyleTextElement CPageTextElement::GetStyle() const {
    return Enter("CPageTextElement::GetStyle").style;
}

const idrs_string& CPageTextElement::GetTextValue() const {
    return Enter("CPageTextElement::GetTextValue").text;
}

TObjPtrArray<CPageTextElement> CPageWord::GetTextElements() const {
    const auto& word = Enter("CPageWord::GetTextElements").node;
    std::vector<CPageTextElement> elements;
    elements.reserve(word.elements.size());
    for (const TextElementData& element : word.elements) {
        // Fresh element objects on every call: two calls give distinct handles with equal values.
        elements.emplace_back(new detail::TextElementObj(element));
    }
    return TObjPtrArray<CPageTextElement>::FromValues(std::move(elements));
}

CPolygon CPageWord::GetBoundingPolygon() const {
    // Copies the word's box into a new polygon, which therefore does not keep the content alive.
    return CPolygon(new detail::PolygonObj(Enter("CPageWord::GetBoundingPolygon").node.box));
}

TObjPtrArray<CPageWord> CPageTextLine::GetWords() const {
    const auto& line = Enter("CPageTextLine::GetWords");
    return NodeArray<CPageWord>(line.owner, line.node.words);
}

CPolygon CPageTextLine::GetBoundingPolygon() const {
    return CPolygon(new detail::PolygonObj(Enter("CPageTextLine::GetBoundingPolygon").node.box));
}

TObjPtrArray<CPageTextLine> CPageParagraph::GetTextLines() const {
    const auto& paragraph = Enter("CPageParagraph::GetTextLines");
    return NodeArray<CPageTextLine>(paragraph.owner, paragraph.node.lines);
}

TObjPtrArray<CPageParagraph> CPageParagraphsGroup::GetParagraphs() const {
    const auto& group = Enter("CPageParagraphsGroup::GetParagraphs");
    return NodeArray<CPageParagraph>(group.owner, group.node.paragraphs);
}

TObjPtrArray<CPageTextLine> CPageTableCell::GetTextLines() const {
    const auto& cell = Enter("CPageTableCell::GetTextLines");
    return NodeArray<CPageTextLine>(cell.owner, cell.node.lines);
}

ZoneType CPageZone::GetZoneType() const {
    return Enter("CPageZone::GetZoneType").node.type;
}

TObjPtrArray<CPageParagraphsGroup> CPageZoneText::GetParagraphsGroups() const {
    const auto& zone = Enter("CPageZoneText::GetParagraphsGroups");
    return NodeArray<CPageParagraphsGroup>(zone.owner, zone.node.groups);
}

TObjPtrArray<CPageTableCell> CPageZoneTable::GetCells() const {
    const auto& zone = Enter("CPageZoneTable::GetCells");
    return NodeArray<CPageTableCell>(zone.owner, zone.node.cells);
}

PageOrientation CPageMetadata::GetOriginalOrientation() const {
    return Enter("CPageMetadata::GetOriginalOrientation").data.originalOrientation;
}

CPageContent CPageContent::FromData(PageContentData data) {
    return CPageContent(new detail::ContentObj(std::move(data)));
}

TObjPtrArray<CPageZone> CPageContent::QueryPageZones() const {
    auto& content = Enter("CPageContent::QueryPageZones");
    // Passes this handle as the owner, so every zone returned keeps this same content object
    // alive.
    return NodeArray<CPageZone>(*this, content.data.zones);
}

CPageMetadata CPageContent::GetMetadata() const {
    // The metadata shares the content object itself rather than copying the orientation out of it.
    return CPageMetadata(&Enter("CPageContent::GetMetadata"));
}

}  // namespace IDRS
