#pragma once

// Shared pieces of the façade tests: access to the façade's private state, builders of recognised
// page content, and a fixture that installs a scripted engine.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "iris16_api/IrisOrvaneAPI.h"
#include "job/JobOptions.h"
#include "tests/support/ScriptedRecognizer.h"

namespace orv::test {

/// Reads and sets the façade's private state for tests.
class OrvaneAPITestPeer {
  public:
    static bool EngineLoaded(const iris::OrvaneAPI& api) { return api.engineLoaded; }
    static std::vector<IDRS::Language> Languages(const iris::OrvaneAPI& api) {
        return api.languages.Values("test");
    }
    static const iris::EngineSettings& Settings(const iris::OrvaneAPI& api) { return api.settings; }
    static void SetOrientation(iris::OrvaneAPI& api, UInt32 value) { api.orientation = value; }
    static void SetTransform(iris::OrvaneAPI& api, const iris::PageMatrix& value) {
        api.pageTransform = value;
    }
    static void SetOptions(iris::OrvaneAPI& api, const JobOptions& options) {
        api.options = &options;
    }
    static void VisitTextZone(iris::OrvaneAPI& api, const IDRS::CPageZone& zone, OCRPage& result) {
        api.VisitTextZone(zone, result);
    }
    static void VisitTableZone(iris::OrvaneAPI& api, const IDRS::CPageZone& zone, OCRPage& result) {
        api.VisitTableZone(zone, result);
    }
};

/// An engine box from its members in declared order: top, left, bottom, right.
inline IDRS::IDRS_RECT Rect(int top, int left, int bottom, int right) {
    return IDRS::IDRS_RECT{top, left, bottom, right};
}

inline IDRS::WordData Word(const IDRS::IDRS_RECT& box,
                           std::vector<IDRS::TextElementData> elements) {
    IDRS::WordData word;
    word.box = box;
    word.elements = std::move(elements);
    return word;
}

inline IDRS::TextLineData Line(const IDRS::IDRS_RECT& box, std::vector<IDRS::WordData> words) {
    IDRS::TextLineData line;
    line.box = box;
    line.words = std::move(words);
    return line;
}

inline IDRS::ParagraphData Paragraph(std::vector<IDRS::TextLineData> lines) {
    IDRS::ParagraphData paragraph;
    paragraph.lines = std::move(lines);
    return paragraph;
}

/// A text zone of one paragraph group per element of `groups`.
inline IDRS::ZoneData TextZone(std::vector<std::vector<IDRS::ParagraphData>> groups) {
    IDRS::ZoneData zone;
    zone.type = IDRS::kZoneText;
    for (auto& paragraphs : groups) {
        IDRS::ParagraphsGroupData group;
        group.paragraphs = std::move(paragraphs);
        zone.groups.push_back(std::move(group));
    }
    return zone;
}

/// A table zone with one cell per element of `cells`.
inline IDRS::ZoneData TableZone(std::vector<std::vector<IDRS::TextLineData>> cells) {
    IDRS::ZoneData zone;
    zone.type = IDRS::kZoneTable;
    for (auto& lines : cells) {
        IDRS::TableCellData cell;
        cell.lines = std::move(lines);
        zone.cells.push_back(std::move(cell));
    }
    return zone;
}

inline IDRS::ZoneData ZoneOfType(IDRS::ZoneType type) {
    IDRS::ZoneData zone;
    zone.type = type;
    return zone;
}

/// One line holding one word with the text `text`, both with box `box`.
inline IDRS::TextLineData LineOfWord(const IDRS::IDRS_RECT& box, const std::string& text) {
    return Line(box, {Word(box, {{text, 100}})});
}

/// A façade over a scripted engine that is everything-ready by default, writing its console lines
/// into `console`. Members are destroyed before the engine is uninstalled.
class FacadeTest : public ::testing::Test {
  protected:
    FacadeTest() {
        m_fields.language = "eng";
        m_fields.width = 4;
        m_fields.height = 4;
        m_fields.stride = 12;
        m_fields.dpi = 300;
        m_fields.scalar_w = 1.0;
        m_fields.scalar_h = 1.0;
    }

    /// The job record the façade reads, made anew from `m_fields` (which a test may change
    /// first); it lives as long as the test.
    const JobOptions& Job() {
        m_job = JobOptions(m_fields);
        return m_job;
    }

    /// Initialize, then hand over a 4 x 4 white colour bitmap.
    void InitializeWithWhitePage() {
        m_api->Initialize(Job());
        const std::vector<unsigned char> white(4 * 12, 255);
        m_api->SetImage(white.data(), 4, 4, 1, 12, 300);
    }

    /// The whole run up to recognition, with `zones` as the engine's content.
    OCRPage RecognizeZones(std::vector<IDRS::ZoneData> zones) {
        IDRS::PageContentData content;
        content.zones = std::move(zones);
        m_engine->content = std::move(content);
        InitializeWithWhitePage();
        OCRPage page;
        m_api->Recognize(page);
        return page;
    }

    std::shared_ptr<ScriptedRecognizer> m_engine = std::make_shared<ScriptedRecognizer>();
    ScopedRecognizer m_installed{m_engine};
    std::ostringstream m_console;
    JobOptions::Fields m_fields;
    JobOptions m_job;
    std::unique_ptr<iris::OrvaneAPI> m_api = std::make_unique<iris::OrvaneAPI>(m_console);
};

}  // namespace orv::test
