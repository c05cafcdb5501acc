#pragma once

// The searchable PDF of a document: its pages as they were, each page that was read with its
// words in an invisible text layer above it.

#include <optional>
#include <string>
#include <vector>

#include "tools/ResultOverlay.h"
#include "tools/SourceDocument.h"

namespace orv::tools {

/// The searchable PDF of `source`. `texts` holds one entry per page, empty for
/// a page that was not read. A PDF keeps its pages, their content and resources untouched; the
/// layer goes in front of the page's own content, in its own saved graphics state. An image
/// document becomes one page per image page, of the image's size at its resolution.
/// `fontFile` is the bytes of the glyphless TrueType font. Throws std::runtime_error with one
/// message on failure.
std::string SearchablePdf(const SourceDocument& source,
                          const std::vector<std::optional<LocatedPage>>& texts,
                          const std::string& fontFile);

}  // namespace orv::tools
