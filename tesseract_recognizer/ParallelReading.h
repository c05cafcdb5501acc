#pragma once

// One page on several cores: after the layout pass, the page's text and table blocks are
// recognised each on its own (the page's pixels of the block, read as a single block), on the
// session's engine and on extra engines loaded with the same models, one thread each; a page
// with fewer than two such blocks is read whole, without loading any. Large
// blocks go first so that the threads finish together; the readings go back in the layout's block
// order, so the later steps (the second look at missed ink, the table grid) see the page as one
// reading would give it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idrs/Recognizer.h"
#include "page_layout/GreyPage.h"
#include "page_layout/LeptonicaHandles.h"
#include "tesseract_recognizer/ThreadGroup.h"

namespace tesseract {
class PageIterator;
class TessBaseAPI;
}  // namespace tesseract

namespace orv {

/// A recognised page: its content and Tesseract's 1-bit image of the page.
struct PageReading {
    IDRS::PageContentData content;
    PixPtr binary;
};

/// The extra engines of a session and the reading of a page's blocks on them.
class ParallelReading {
  public:
    /// Reads on up to `threads` engines: the session's own and up to `threads` - 1 loaded with
    /// `models` from `folder` when a page needs them.
    ParallelReading(std::string folder, std::string models, unsigned int threads);
    /// Waits for engines still loading.
    ~ParallelReading();
    ParallelReading(const ParallelReading&) = delete;
    ParallelReading& operator=(const ParallelReading&) = delete;

    /// Recognises the text and table blocks of `layout` (the layout `own` found for `page`, which
    /// is still set on it) on `own` and extra engines, as many as the blocks can share (loaded
    /// while the blocks are cut out, and kept for the next page). Nothing when the page is better
    /// read whole: fewer than two such blocks, or a block of vertical text (a single-block reading
    /// would read it across); `own` is then untouched, no engine is loaded, and `own` recognises
    /// the page from the layout. Errors in any thread come back as one engine error on the
    /// calling thread, after every thread has ended.
    std::optional<PageReading> Read(tesseract::TessBaseAPI& own,
                                    std::unique_ptr<tesseract::PageIterator> layout,
                                    const GreyPage& page);

    /// How many extra engines are loaded.
    std::size_t LoadedEngines() const;

  private:
    // Starts loading, in the background, extra engines until `count` of them are loaded (or all
    // there may be).
    void StartLoading(std::size_t count);

    std::string m_folder;
    std::string m_models;
    std::vector<std::unique_ptr<tesseract::TessBaseAPI>> m_engines;  // the extra ones
    ThreadGroup m_loading;
};

}  // namespace orv
