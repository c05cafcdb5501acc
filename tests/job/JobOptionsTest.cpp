/*
 * Checks the JobOptions record. A default-built record reads as empty, zero or false through every
 * accessor tested here. bitmap_bytes hands back the one stored vector rather than a copy.
 * ReleaseBitmap gives up the bitmap's memory while the other fields keep the values they were
 * built with.
 */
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
    JobOptions::Fields fields;
    fields.bitmap = {1, 2, 3};
    const JobOptions options(std::move(fields));
    const std::vector<unsigned char>& first = options.bitmap_bytes();
    // Equal addresses across two calls prove both return a reference to the same stored vector,
    // because two returned copies would be two separate objects.
    EXPECT_EQ(&first, &options.bitmap_bytes());
    EXPECT_EQ(std::vector<unsigned char>({1, 2, 3}), options.bitmap());
}

TEST(JobOptionsTest, ReleasingTheBitmapFreesItsBytesAndKeepsTheRest) {
    JobOptions::Fields fields;
    fields.width = 4;
    fields.bitmap.assign(4096, 7);
    fields.txt_zones = {1, 2, 3, 4};
    JobOptions options(std::move(fields));
    options.ReleaseBitmap();
    EXPECT_TRUE(options.bitmap_bytes().empty());
    // Zero capacity, not just emptiness, shows the 4096 bytes were actually handed back, since
    // clearing a vector alone keeps its capacity.
    EXPECT_EQ(0u, options.bitmap_bytes().capacity());
    EXPECT_EQ(4, options.width());
    EXPECT_EQ(std::vector<Int32>({1, 2, 3, 4}), options.txt_zones());
}

}  // namespace
}  // namespace orv
