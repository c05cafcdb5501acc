#include "tools/ResultReader.h"

#include <rapidjson/document.h>
#include <tinyxml.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace orv::tools {

namespace {

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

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
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        Fail("not well-formed JSON at byte " + std::to_string(document.GetErrorOffset()));
    }
    OCRPage page;
    for (const auto& para : ArrayMember(Member(document, "Page"), "Para").GetArray()) {
        OCRParagraph& paragraph = page.paragraphs.emplace_back();
        for (const auto& jsonLine : ArrayMember(para, "Line").GetArray()) {
            const rapidjson::Value& box = ArrayMember(jsonLine, "box");
            if (box.Size() != 4) {
                Fail("a line's \"box\" does not hold four numbers");
            }
            OCRLine& line = paragraph.lines.emplace_back();
            line.x = JsonNumber(box[0], "box");
            line.y = JsonNumber(box[1], "box");
            line.length = JsonNumber(box[2], "box");
            line.height = JsonNumber(box[3], "box");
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

OCRPage ParseXml(const std::string& text) {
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
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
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
    try {
        return ParseResult(text);
    } catch (const std::runtime_error& malformed) {
        Fail("cannot read result \"" + path + "\": " + malformed.what());
    }
}

}  // namespace orv::tools
