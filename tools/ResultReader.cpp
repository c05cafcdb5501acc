/*
 * Reads a result document that the worker wrote, JSON or XML, back into an OCRPage. ParseResult
 * picks the parser from the first non-blank character. ReadResultFile first loads the file through
 * ReadWholeFile and then parses it. Every failure goes through Fail as one std::runtime_error,
 * which ReadResultFile catches to put the path in front of the message. XML is first scanned by
 * ElementNesting without recursion, and only then handed to TinyXML.
 */
#include "tools/ResultReader.h"

#include <rapidjson/document.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace orv::tools {

namespace {

// Stands for a non-finite number, which the JSON writer writes as null.
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Every error in this file is thrown here as std::runtime_error, the one type that ReadResultFile
// catches and rewraps.
[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// Maps "U", "R", "D" and "L" to the codes 0 to 3 by position, so "D" gives 2; any other string,
// including an empty or lowercase one, throws.
int OrientationCode(std::string_view letter) {
    static constexpr std::string_view kLetters[] = {"U", "R", "D", "L"};
    for (int code = 0; code < 4; ++code) {
        if (letter == kLetters[code]) {
            return code;
        }
    }
    Fail("unknown word orientation \"" + std::string(letter) + "\"");
}

// ---- JSON

const rapidjson::Value& Member(const rapidjson::Value& object, const char* name) {
    // Also fails when `object` is not a JSON object, so callers can chain Member calls without
    // checking types; for example, a root that is an array fails on "Page".
    if (!object.IsObject() || !object.HasMember(name)) {
        Fail(std::string("a JSON object lacks \"") + name + "\"");
    }
    return object[name];
}

const rapidjson::Value& ArrayMember(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value& value = Member(object, name);
    if (!value.IsArray()) {
        Fail(std::string("\"") + name + "\" is not an array");
    }
    return value;
}

// Integers and reals both come back through GetDouble; only null maps to NaN, and any other type
// (string, bool, array) throws.
double JsonNumber(const rapidjson::Value& value, const char* name) {
    if (value.IsNull()) {
        return kNotANumber;  // how the writer shows a number that is not finite
    }
    if (!value.IsNumber()) {
        Fail(std::string("\"") + name + "\" is not a number");
    }
    return value.GetDouble();
}

OCRPage ParseJson(const std::string& text) {
    rapidjson::Document document;
    // Iterative: no nesting, however deep, can exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        Fail("not well-formed JSON at byte " + std::to_string(document.GetErrorOffset()));
    }
    OCRPage page;
    // Paragraphs are kept in array order, and one with an empty "Line" array is still appended.
    for (const auto& para : ArrayMember(Member(document, "Page"), "Para").GetArray()) {
        OCRParagraph& paragraph = page.paragraphs.emplace_back();
        for (const auto& jsonLine : ArrayMember(para, "Line").GetArray()) {
            const rapidjson::Value& box = ArrayMember(jsonLine, "box");
            // The four entries are, in order, x, y, length and height.
            if (box.Size() != 4) {
                Fail("a line's \"box\" does not hold four numbers");
            }
            OCRLine& line = paragraph.lines.emplace_back();
            line.x = JsonNumber(box[0], "box");
            line.y = JsonNumber(box[1], "box");
            line.length = JsonNumber(box[2], "box");
            line.height = JsonNumber(box[3], "box");
            // Each word must carry all six members, so a word missing any of them fails the whole
            // document.
            for (const auto& jsonWord : ArrayMember(jsonLine, "Word").GetArray()) {
                OCRWord& word = line.words.emplace_back();
                word.x = JsonNumber(Member(jsonWord, "x"), "x");
                word.y = JsonNumber(Member(jsonWord, "y"), "y");
                word.length = JsonNumber(Member(jsonWord, "length"), "length");
                word.fontSize = JsonNumber(Member(jsonWord, "font-size"), "font-size");
                const rapidjson::Value& wordText = Member(jsonWord, "text");
                const rapidjson::Value& letter = Member(jsonWord, "orientation");
                if (!wordText.IsString() || !letter.IsString()) {
                    Fail("a word's \"text\" or \"orientation\" is not a string");
                }
                word.text.assign(wordText.GetString(), wordText.GetStringLength());
                word.orientation = OrientationCode({letter.GetString(), letter.GetStringLength()});
            }
        }
    }
    return page;
}

// ---- XML

// A result nests four deep (Page, Para, Line, Word); anything far deeper is no result.
constexpr std::size_t kMaxXmlNesting = 64;

// Any byte of 127 or above counts as a name start, so a UTF-8 lead or continuation byte begins a
// tag here.
bool IsNameStart(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isalpha(byte) != 0 || c == '_' || byte >= 127;  // as TinyXML tells them
}

// TinyXML 2.6 parses nested elements, and frees them, by recursion: a document nested deeply
// enough overflows the stack. This tells how deep the elements of `text` nest, without
// recursion, reading the text as TinyXML does wherever TinyXML would go on parsing (a tag ends at
// the first '>' outside quoted values, any other "<" that opens no element at the next '>').
// Results hold elements and text only: "<!" (comments, CDATA, DOCTYPE) and "<?" after a leading
// declaration are refused rather than followed.
std::size_t ElementNesting(std::string& text) {
    // `text` is ParseXml's own copy, and the blanking below changes what TinyXML parses as well,
    // so TinyXML never sees the declaration.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text.compare(first, 2, "<?") == 0) {
        // TinyXML takes the declaration's values by their quotes, which could hide a '>';
        // the worker writes none, and reading needs none.
        const std::size_t end = text.find("?>", first);
        // Blanks are written over the declaration rather than erasing it, so positions after it
        // stay the same; without a "?>" everything to the end is blanked.
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(first),
                  end == std::string::npos ? text.end()
                                           : text.begin() + static_cast<std::ptrdiff_t>(end + 2),
                  ' ');
    }
    std::size_t depth = 0;
    std::size_t deepest = 0;
    // `at` always sits on a '<'; a '<' that is the last character ends the scan.
    for (std::size_t at = text.find('<'); at != std::string::npos && at + 1 < text.size();
         at = text.find('<', at)) {
        const char next = text[at + 1];
        if (next == '!' || next == '?') {
            Fail(std::string("not a result document: it holds \"<") + next + "\"");
        }
        std::size_t end = at + 1;
        if (IsNameStart(next)) {
            // Walks to the first '>' outside a quoted value, with `quote` holding the open quote
            // character; in <Word a="x>y"> the inner '>' is skipped.
            for (char quote = 0; end < text.size() && (quote != 0 || text[end] != '>'); ++end) {
                if (quote == 0 && (text[end] == '"' || text[end] == '\'')) {
                    quote = text[end];
                } else if (text[end] == quote) {
                    quote = 0;
                }
            }
            // A tag ending in "/>" is self-closing and adds no depth; a tag with no '>' before the
            // end of the text still counts as opened.
            if (end >= text.size() || text[end - 1] != '/') {
                deepest = std::max(deepest, ++depth);
            }
        } else {
            // A closing tag lowers the depth but never below zero; a '<' followed by anything
            // else, such as "< " or "<1", opens nothing.
            depth -= next == '/' && depth > 0 ? 1 : 0;
            end = text.find('>', at);
        }
        // No '>' is left, so the rest of the text can open no further element.
        if (end >= text.size()) {
            break;
        }
        at = end + 1;
    }
    return deepest;
}

// The whole text must be one number: an empty string fails, and so does trailing matter such as
// "12 " or "3px".
double XmlNumber(std::string_view text, const char* name) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ptr != text.data() + text.size() ||
        (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)) {
        Fail(std::string("\"") + name + "\" is not a number: \"" + std::string(text) + "\"");
    }
    return value;  // from_chars reads "nan", "inf" and "-inf" as the writer writes them
}

double XmlAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    if (value == nullptr) {
        Fail(std::string("a \"") + element.Value() + "\" element lacks \"" + name + "\"");
    }
    return XmlNumber(value, name);
}

// The "box" attribute is four numbers separated by single blanks. "1 2 3 4" reads as x=1, y=2,
// length=3, height=4; "1 2 3" fails at the third field because no blank follows it, "1 2 3 4 5"
// fails because a blank follows the fourth, and "1  2 3 4" fails on the empty second field.
void ParseXmlBox(const TiXmlElement& element, OCRLine& line) {
    const char* box = element.Attribute("box");
    if (box == nullptr) {
        Fail("a \"Line\" element lacks \"box\"");
    }
    double values[4] = {};
    std::string_view rest = box;
    for (int i = 0; i < 4; ++i) {
        const auto blank = rest.find(' ');
        if ((i < 3) == (blank == std::string_view::npos)) {
            Fail("a line's \"box\" does not hold four numbers: \"" + std::string(box) + "\"");
        }
        values[i] = XmlNumber(rest.substr(0, blank), "box");
        rest.remove_prefix(i < 3 ? blank + 1 : rest.size());
    }
    line.x = values[0];
    line.y = values[1];
    line.length = values[2];
    line.height = values[3];
}

OCRWord ParseXmlWord(const TiXmlElement& element) {
    OCRWord word;
    // A Word element with no attributes becomes a default OCRWord, but one with any attribute must
    // carry all five.
    if (element.FirstAttribute() == nullptr) {
        return word;  // the writer keeps a word without text as a bare element
    }
    word.x = XmlAttribute(element, "x");
    word.y = XmlAttribute(element, "y");
    word.length = XmlAttribute(element, "length");
    word.fontSize = XmlAttribute(element, "font-size");
    const char* letter = element.Attribute("orientation");
    if (letter == nullptr) {
        Fail("a \"Word\" element lacks \"orientation\"");
    }
    word.orientation = OrientationCode(letter);
    // GetText gives null for an element without text, and then the text stays empty.
    if (const char* text = element.GetText()) {
        word.text = text;
    }
    return word;
}

void ExpectName(const TiXmlElement& element, const char* name) {
    if (std::strcmp(element.Value(), name) != 0) {
        Fail(std::string("expected a \"") + name + "\" element, found \"" + element.Value() + "\"");
    }
}

OCRPage ParseXml(std::string text) {
    // The depth is checked before TinyXML parses, because TinyXML parses and frees nested elements
    // by recursion.
    if (ElementNesting(text) > kMaxXmlNesting) {
        Fail("XML elements nest more than " + std::to_string(kMaxXmlNesting) + " deep");
    }
    // Word texts keep their blanks exactly; the setting is the library's, and every reading
    // in this process wants it.
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error()) {
        Fail(std::string("not well-formed XML: ") + document.ErrorDesc());
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) {
        Fail("the XML document has no element");
    }
    ExpectName(*root, "Page");
    OCRPage page;
    // Each child element must carry the expected name; FirstChildElement and NextSiblingElement
    // skip text between elements.
    for (const TiXmlElement* para = root->FirstChildElement(); para != nullptr;
         para = para->NextSiblingElement()) {
        ExpectName(*para, "Para");
        OCRParagraph& paragraph = page.paragraphs.emplace_back();
        for (const TiXmlElement* xmlLine = para->FirstChildElement(); xmlLine != nullptr;
             xmlLine = xmlLine->NextSiblingElement()) {
            ExpectName(*xmlLine, "Line");
            OCRLine& line = paragraph.lines.emplace_back();
            ParseXmlBox(*xmlLine, line);
            for (const TiXmlElement* xmlWord = xmlLine->FirstChildElement(); xmlWord != nullptr;
                 xmlWord = xmlWord->NextSiblingElement()) {
                ExpectName(*xmlWord, "Word");
                line.words.push_back(ParseXmlWord(*xmlWord));
            }
        }
    }
    return page;
}

}  // namespace

OCRPage ParseResult(const std::string& text) {
    // Only blanks, tabs, CR and LF are skipped, so a leading byte order mark or any other
    // character falls through to the failure.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{') {
        return ParseJson(text);
    }
    if (first != std::string::npos && text[first] == '<') {
        return ParseXml(text);
    }
    Fail("neither a JSON nor an XML result document");
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    // A pipe or a device could block the reading or never end; a huge file is no result either.
    constexpr std::uintmax_t kMaxBytes = 1ULL << 30;
    namespace fs = std::filesystem;
    // Errors from status and file_size are ignored: a missing or unreadable path is left for the
    // ifstream below to report.
    std::error_code unknown;  // the opening below reports why
    const fs::file_type type = fs::status(path, unknown).type();
    // std::filesystem::status follows symbolic links, so a link to a regular file passes.
    if (!unknown && type != fs::file_type::regular) {
        error = type == fs::file_type::directory ? "is a folder" : "not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, unknown);
    if (!unknown && size > kMaxBytes) {
        error = "larger than 1 GiB";
        return false;
    }
    // errno is cleared so a stale value cannot name the wrong reason; if the stream sets none, the
    // message is "read failed".
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A failed open sets failbit without eofbit and ends here; a reading that reached the end of
    // the file is not treated as a failure.
    if (!in && !in.eof()) {
        const int reason = errno;
        error = reason != 0 ? std::strerror(reason) : "read failed";
        return false;
    }
    return true;
}

OCRPage ReadResultFile(const std::string& path) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        Fail("cannot read result \"" + path + "\": " + error);
    }
    // Parse errors are rewrapped with the same "cannot read result" prefix and path as read
    // errors, so both kinds read alike.
    try {
        return ParseResult(text);
    } catch (const std::runtime_error& malformed) {
        Fail("cannot read result \"" + path + "\": " + malformed.what());
    }
}

}  // namespace orv::tools
