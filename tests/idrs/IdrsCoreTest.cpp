/*
 * Exercises the engine wrapper through its public calls alone. Handle copies share one
 * reference-counted object, and the last handle to go releases it. Calls on empty handles, and bad
 * array indices, throw engine errors that name their location. A node taken from a page-content
 * tree keeps the whole tree alive. Setup tests replace the process-wide recognizer with a scripted
 * one through ScopedRecognizer, which installs it for its lifetime only, so a test can make a
 * named call fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "idrs/Idrs.h"
#include "idrs/IdrsArrays.h"
#include "idrs/IdrsException.h"
#include "idrs/IdrsObject.h"
#include "idrs/IdrsSetup.h"
#include "idrs/LngUtils.h"
#include "idrs/Page.h"
#include "idrs/PageContent.h"
#include "tests/support/ScriptedRecognizer.h"

namespace {

// An engine object that counts how many of its kind are alive.
class Counted final : public IDRS::CObj {
  public:
    // The counter belongs to the test and must outlive every Counted that points at it.
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }

  private:
    int* m_alive;
};

// Inheriting the constructors lets a test build a handle straight from a new Counted.
class CountedHandle : public IDRS::TObjHandle<Counted> {
  public:
    using TObjHandle::TObjHandle;
};

TEST(Handles, ShareTheirObjectAndReleaseItWithTheLastHandle) {
    int alive = 0;
    {
        CountedHandle first(new Counted(&alive));
        CountedHandle copy = first;
        EXPECT_TRUE(copy.IsSameObject(first));

        CountedHandle other(new Counted(&alive));
        EXPECT_EQ(2, alive);
        // `other` held the second object's only reference, so assigning drops the count from 2 to
        // 1.
        other = first;  // releases the second object
        EXPECT_EQ(1, alive);
        // Self-assignment must neither release nor double-count the shared object.
        other = other;
        EXPECT_EQ(1, alive);

        CountedHandle moved = std::move(copy);
        // A moved-from handle is left empty rather than sharing the object.
        EXPECT_TRUE(copy.IsNull());
        first = CountedHandle();
        other = CountedHandle();
        EXPECT_EQ(1, alive);  // still held by `moved`
    }
    // Leaving the scope destroys `moved`, the last handle, which deletes the last Counted.
    EXPECT_EQ(0, alive);
}

TEST(Handles, ADefaultHandleIsEmpty) {
    EXPECT_TRUE(IDRS::CIDRS().IsNull());
    EXPECT_TRUE(IDRS::CPageContent().IsNull());
    EXPECT_FALSE(IDRS::CIDRS::Create().IsNull());
}

// Engine error code and location of what `call` throws; code 0 when it throws nothing.
template <class Call>
std::pair<unsigned int, std::string> EngineErrorOf(Call call) {
    // Only CIDRSException is caught; any other exception escapes the helper.
    try {
        call();
    } catch (const IDRS::CIDRSException& error) {
        return {error.GetErrorCode(), error.GetLocation()};
    }
    return {0, ""};
}

TEST(Handles, RefuseCallsOnEmptyHandlesAndBadIndices) {
    using Error = std::pair<unsigned int, std::string>;
    const IDRS::TObjPtrArray<IDRS::Language> emptyList;
    // A default array handle holds no list, so even GetCount is refused.
    EXPECT_EQ(Error(IDRS::kErrorObjectIsNull, "CObjArray::GetCount"),
              EngineErrorOf([&] { emptyList.GetCount(); }));
    EXPECT_EQ(Error(IDRS::kErrorObjectIsNull, "CPage::GetPageContent"),
              EngineErrorOf([] { IDRS::CPage().GetPageContent(); }));
    EXPECT_EQ(Error(IDRS::kErrorObjectIsNull, "CLngUtils::TestCompatibility"),
              EngineErrorOf([&] { IDRS::CLngUtils::TestCompatibility(emptyList); }));
    EXPECT_EQ(Error(IDRS::kErrorObjectIsNull, "CPageProcessing::Create"),
              EngineErrorOf([] { IDRS::CPageProcessing::Create(IDRS::CIDRS()); }));

    auto list = IDRS::TObjPtrArray<IDRS::Language>::Create();
    list.AddTail(47);
    EXPECT_EQ(47, list.GetAt(0));
    EXPECT_EQ(Error(IDRS::kErrorBadIndex, "TObjPtrArray::GetAt"),
              EngineErrorOf([&] { list.GetAt(1); }));
    // 4294967295 is the largest 32-bit unsigned value; it is refused like index 1.
    EXPECT_EQ(Error(IDRS::kErrorBadIndex, "TObjPtrArray::GetAt"),
              EngineErrorOf([&] { list.GetAt(4294967295u); }));
}

TEST(Arrays, CopiesOfAnArrayHandleShareOneList) {
    auto list = IDRS::TObjPtrArray<IDRS::Language>::Create();
    // The copy names the same list, so two AddTail calls through `alias` show in `list`.
    IDRS::TObjPtrArray<IDRS::Language> alias = list;
    alias.AddTail(1);
    alias.AddTail(2);
    EXPECT_EQ(2u, list.GetCount());
}

TEST(ContentTree, NodesKeepTheContentAliveAfterEveryOtherHandleIsGone) {
    IDRS::CPageWord word;
    {
        IDRS::PageContentData data;
        IDRS::ZoneData zone;
        IDRS::TextLineData line;
        IDRS::WordData w;
        w.box = IDRS::IDRS_RECT{1, 2, 3, 4};
        w.elements.push_back({"hello", 110});
        line.words.push_back(w);
        IDRS::TableCellData cell;
        cell.lines.push_back(line);
        zone.type = IDRS::kZoneTable;
        zone.cells.push_back(cell);
        data.zones.push_back(zone);
        const auto content = IDRS::CPageContent::FromData(std::move(data));
        const IDRS::CPageZoneTable table(content.QueryPageZones().GetAt(0));
        // `word` outlives `content` and `table`, which end with this scope.
        word = table.GetCells().GetAt(0).GetTextLines().GetAt(0).GetWords().GetAt(0);
        // Seen as a text zone, a table has no paragraph groups.
        EXPECT_EQ(0u, IDRS::CPageZoneText(table).GetParagraphsGroups().GetCount());
    }
    // These reads run after every other handle is gone; the values are the ones stored above.
    const IDRS::IDRS_RECT box = word.GetBoundingPolygon().GetBoundingBox();
    EXPECT_EQ(1, box.top);
    EXPECT_EQ(4, box.right);
    const auto element = word.GetTextElements().GetAt(0);
    EXPECT_STREQ("hello", element.GetTextValue().c_str());
    // The element's second value, 110, comes back as the font size of its style.
    EXPECT_EQ(110, element.GetStyle().GetFontStyle().GetFontSize());
}

TEST(Setup, WithoutARecognizerOnlyTheOcrModuleAndItsExtensionsAreNotReady) {
    // A null recognizer leaves nothing installed for this test.
    orv::test::ScopedRecognizer none{nullptr};
    struct Case {
        bool isModule;
        unsigned int number;
        IDRS::IDRS_BOOL ready;
    };
    // Modules 10 and 2 and extension 7 report ready without a recognizer; module 0 and extensions
    // 1 and 3 do not.
    const Case cases[] = {{true, 10, 1}, {true, 2, 1},  {false, 7, 1},
                          {true, 0, 0},  {false, 1, 0}, {false, 3, 0}};
    for (const Case& c : cases) {
        const IDRS::IDRS_BOOL ready = c.isModule ? IDRS::CIDRSSetup::IsModuleReady(c.number)
                                                 : IDRS::CIDRSSetup::IsExtensionReady(c.number);
        EXPECT_EQ(c.ready, ready) << (c.isModule ? "module " : "extension ") << c.number;
    }
}

TEST(Setup, AScopedRecognizerIsInstalledForItsLifetimeOnly) {
    const auto before = IDRS::CIDRSSetup::GetRecognizer();
    {
        auto scripted = std::make_shared<orv::test::ScriptedRecognizer>();
        orv::test::ScopedRecognizer installed{scripted};
        EXPECT_EQ(scripted, IDRS::CIDRSSetup::GetRecognizer());
        // Unload reaches the installed scripted recognizer, which counts one call.
        IDRS::CIDRSSetup::Unload();
        EXPECT_EQ(1, scripted->unloadCount);
    }
    // The scope's end puts back whatever recognizer was installed before.
    EXPECT_EQ(before, IDRS::CIDRSSetup::GetRecognizer());
}

TEST(Setup, AScriptedFailureAtANamedCallCarriesItsInnerChain) {
    auto scripted = std::make_shared<orv::test::ScriptedRecognizer>();
    orv::test::ScopedRecognizer installed{scripted};
    // The scripted failure makes CIDRS::Create throw this exception with its inner one attached.
    scripted->FailAt("CIDRS::Create",
                     IDRS::CIDRSException("outer", 1, 2, IDRS::CIDRSException("inner", 3, 4)));
    try {
        IDRS::CIDRS::Create();
        FAIL() << "no engine error";
    } catch (const IDRS::CIDRSException& error) {
        ASSERT_NE(nullptr, error.GetInnerException());
        EXPECT_STREQ("inner", error.GetInnerException()->GetLocation());
    }
}

}  // namespace
