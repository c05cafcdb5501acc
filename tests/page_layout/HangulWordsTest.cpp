// Korean words joined from the engine's pieces, over made-up lines: pieces closer than a space
// join, words stay apart, and only Hangul syllables meet.

#include "page_layout/HangulWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

struct Piece {
    std::string text;  // each character becomes an element
    int left;
    int right;
    float confidence;
};

// A line 40 pixels high (a gap below 14 joins) of one word per piece, one element per
// character of it.
IDRS::PageContentData LineOf(const std::vector<Piece>& pieces) {
    IDRS::TextLineData line;
    line.box = IDRS::IDRS_RECT{100, 0, 140, 1000};
    for (const Piece& piece : pieces) {
        IDRS::WordData word;
        word.box = IDRS::IDRS_RECT{100, piece.left, 140, piece.right};
        word.confidence = piece.confidence;
        for (std::size_t at = 0; at < piece.text.size();) {
            const std::size_t length = static_cast<unsigned char>(piece.text[at]) < 0x80 ? 1 : 3;
            word.elements.push_back(IDRS::TextElementData{piece.text.substr(at, length), 120});
            at += length;
        }
        line.words.push_back(word);
    }
    IDRS::PageContentData content;
    content.zones.emplace_back();
    content.zones.back().type = IDRS::kZoneText;
    content.zones.back().groups.emplace_back();
    content.zones.back().groups.back().paragraphs.emplace_back();
    content.zones.back().groups.back().paragraphs.back().lines.push_back(line);
    return content;
}

// Each word as its text, its extent along the line and its confidence.
std::vector<std::string> WordsOf(const IDRS::PageContentData& content) {
    std::vector<std::string> words;
    for (const IDRS::WordData& word : content.zones[0].groups[0].paragraphs[0].lines[0].words) {
        std::string text;
        for (const IDRS::TextElementData& element : word.elements) {
            text += element.text;
        }
        words.push_back(text + " " + std::to_string(word.box.left) + "-" +
                        std::to_string(word.box.right) + " " +
                        std::to_string(static_cast<int>(word.confidence)));
    }
    return words;
}

TEST(JoinHangulWords, JoinsPiecesCloserThanASpace) {
    const struct {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<std::string> words;
    } cases[] = {
        {"PiecesOfOneWord",
         {{"동", 0, 40, 90}, {"네", 45, 85, 80}, {"에는", 90, 170, 95}},
         {"동네에는 0-170 80"}},
        {"WordsStayApart",
         {{"작은", 0, 80, 90}, {"공원이", 100, 220, 90}},
         {"작은 0-80 90", "공원이 100-220 90"}},
        {"JustBelowTheGap", {{"공", 0, 40, 90}, {"원", 53, 93, 90}}, {"공원 0-93 90"}},
        {"AtTheGap", {{"공", 0, 40, 90}, {"원", 54, 94, 90}}, {"공 0-40 90", "원 54-94 90"}},
        {"OverlappingPieces", {{"동", 0, 60, 90}, {"네", 50, 90, 90}}, {"동네 0-90 90"}},
        {"PunctuationEndsTheWord",
         {{"있습니다.", 0, 190, 90}, {"아", 195, 235, 90}},
         {"있습니다. 0-190 90", "아 195-235 90"}},
        {"LatinNeverJoins",
         {{"PDF", 0, 60, 90}, {"파일", 62, 140, 90}},
         {"PDF 0-60 90", "파일 62-140 90"}},
        {"HanNeverJoins", {{"漢", 0, 40, 90}, {"字", 42, 82, 90}}, {"漢 0-40 90", "字 42-82 90"}},
    };
    for (const auto& c : cases) {
        IDRS::PageContentData content = LineOf(c.pieces);
        JoinHangulWords(content);
        EXPECT_EQ(c.words, WordsOf(content)) << c.name;
    }
}

}  // namespace
}  // namespace orv
