// Threads that read blocks hand their failures back to the waiting thread: an exception never
// leaves a std::thread (that would end the process), and every thread has ended before the
// failure is rethrown (a block reading must not outlive the page it reads).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "idrs/IdrsException.h"
#include "page_layout/EngineErrors.h"
#include "tesseract_recognizer/ThreadGroup.h"
#include "tests/support/ExpectEngineError.h"

namespace orv {
namespace {

TEST(ThreadGroup, WaitJoinsEveryTaskWhenNoneFails) {
    ThreadGroup group;
    std::atomic<int> done{0};
    for (int i = 0; i < 4; ++i) {
        group.Start([&done] { ++done; });
    }
    EXPECT_TRUE(group.Running());
    group.Wait();
    EXPECT_EQ(done.load(), 4);
    EXPECT_FALSE(group.Running());
}

// A failing task does not cut the others short: Wait rethrows only after all have ended.
TEST(ThreadGroup, FailureIsRethrownOnTheWaitingThreadAfterAllTasksEnded) {
    ThreadGroup group;
    std::atomic<int> finished{0};
    group.Start([] { throw std::bad_alloc(); });
    for (int i = 0; i < 3; ++i) {
        group.Start([&finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++finished;
        });
    }
    EXPECT_THROW(group.Wait(), std::bad_alloc);
    EXPECT_EQ(finished.load(), 3);
}

// The engine's own error reaches the caller as it was raised: code, location and line intact.
TEST(ThreadGroup, EngineErrorKeepsItsCodeLocationAndLine) {
    ThreadGroup group;
    unsigned int line = 0;
    group.Start([&line] {
        line = __LINE__ + 1;
        RaiseEngineError(IDRS::kErrorEngineFailure, "ParallelReading::Read", line);
    });
    const std::string raised = test::RaisedEngineError([&group] { group.Wait(); });
    EXPECT_EQ(raised,
              test::DescribeEngineError("ParallelReading::Read", line, IDRS::kErrorEngineFailure));
}

// Several failures make one report; the group is empty and usable again afterwards.
TEST(ThreadGroup, SeveralFailuresGiveOneAndTheGroupStartsAfresh) {
    ThreadGroup group;
    for (int i = 0; i < 3; ++i) {
        group.Start([] { throw std::runtime_error("block failed"); });
    }
    EXPECT_THROW(group.Wait(), std::runtime_error);
    std::atomic<bool> ran{false};
    group.Start([&ran] { ran = true; });
    EXPECT_NO_THROW(group.Wait());
    EXPECT_TRUE(ran.load());
}

// A group left without Wait (the caller failed first) still joins its threads and drops their
// failures instead of ending the process.
TEST(ThreadGroup, DestructionJoinsAndDropsUncollectedFailures) {
    std::atomic<bool> ended{false};
    {
        ThreadGroup group;
        group.Start([&ended] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended = true;
            throw std::runtime_error("nobody waits");
        });
    }
    EXPECT_TRUE(ended.load());
}

}  // namespace
}  // namespace orv
