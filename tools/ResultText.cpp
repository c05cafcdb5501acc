#include "tools/ResultText.h"

namespace orv::tools {

std::string PageText(const OCRPage& page) {
    std::string text;
    for (const OCRParagraph& paragraph : page.paragraphs) {
        std::string paragraphText;
        for (const OCRLine& line : paragraph.lines) {
            std::string lineText;
            for (const OCRWord& word : line.words) {
                if (!word.text.empty()) {
                    lineText += (lineText.empty() ? "" : " ") + word.text;
                }
            }
            if (!lineText.empty()) {
                paragraphText += lineText + "\n";
            }
        }
        if (!paragraphText.empty()) {
            text += (text.empty() ? "" : "\n") + paragraphText;
        }
    }
    return text;
}

}  // namespace orv::tools
