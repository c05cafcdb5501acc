#include "job/JobOptions.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(JobOptionsTest, DefaultRecordIsEmpty) {
    const JobOptions options;
    EXPECT_EQ("", options.language());
    EXPECT_FALSE(options.emitFloatCoords());
    EXPECT_EQ(0, options.width());
    EXPECT_EQ(0, options.height());
    EXPECT_EQ(0, options.stride());
    EXPECT_EQ(0, options.dpi());
    EXPECT_EQ(0.0, options.scalar_w());
    EXPECT_EQ(0.0, options.scalar_h());
    EXPECT_EQ(UString(), options.result_path());
    EXPECT_TRUE(options.bitmap().empty());
    EXPECT_TRUE(options.bitmap_bytes().empty());
    EXPECT_FALSE(options.use_page_coords());
    EXPECT_FALSE(options.use_xml());
    EXPECT_TRUE(options.txt_zones().empty());
    EXPECT_TRUE(options.ignore_zones().empty());
}

TEST(JobOptionsTest, BitmapBytesIsTheStoredVectorNotACopy) {
    JobOptions options;
    options.set_bitmap({1, 2, 3});
    const std::vector<unsigned char>& first = options.bitmap_bytes();
    EXPECT_EQ(&first, &options.bitmap_bytes());
    EXPECT_EQ(std::vector<unsigned char>({1, 2, 3}), options.bitmap());
}

}  // namespace
}  // namespace orv
