#pragma once

// Small pages of real text for the batch tests: the top of a committed test page.

#include <allheaders.h>
#include <gtest/gtest.h>

#include <string>

#include "page_layout/LeptonicaHandles.h"

namespace orv::test {

/// The top `rows` rows of the committed test page `name`, in grey at 300 dpi.
inline PixPtr SmallPage(const std::string& name, int rows) {
    const PixPtr whole(pixRead((std::string(ORV_TEST_PAGES_DIR) + "/" + name).c_str()));
    EXPECT_NE(nullptr, whole) << name;
    if (!whole) {
        return nullptr;
    }
    BOX* top = boxCreate(0, 0, pixGetWidth(whole.get()), rows);
    PixPtr clipped(pixClipRectangle(whole.get(), top, nullptr));
    boxDestroy(&top);
    PixPtr grey(pixConvertTo8(clipped.get(), 0));
    pixSetResolution(grey.get(), 300, 300);
    return grey;
}

}  // namespace orv::test
