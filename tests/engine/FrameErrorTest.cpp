/*
 * Drives an Engine with a clock that starts throwing, and checks that the exception both leaves
 * Frame and reaches the error handler exactly once. The handler and the log echo are shared by the
 * process, so the test resets them at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace {

// A clock that breaks once the engine is running.
struct FailingClock final : engine::Clock {
    // Mutable because Now is const but has to count its calls.
    mutable int reads = 0;
    double Now() const override {
        // Reads one and two return 0 and the third throws.
        if (++reads > 2) throw std::runtime_error("the clock failed");
        return 0;
    }
};

TEST(FrameError, AnExceptionLeavingTheFrameLoopReachesTheErrorHookOnce) {
    engine::Application::ResetForTests();
    std::vector<std::string> reports;
    engine::Application::SetUnhandledErrorHandler(
        [&](const std::string& message, const std::string& stack) { reports.push_back(message + " @ " + stack); });
    engine::Log::SetEcho(false);
    {
        engine::Engine engine(std::make_unique<FailingClock>());
        bool escaped = false;
        // Four frames at most, so the test ends even if nothing is thrown.
        for (int i = 0; i < 4 && !escaped; ++i) {
            try {
                engine.Frame();
            } catch (const std::runtime_error&) {
                escaped = true;
                // on its way to std::terminate the same exception is not reported again
                engine::Application::ReportTerminatingError();
            }
        }
        EXPECT_TRUE(escaped) << "the caller still sees the exception";
    }
    engine::Log::SetEcho(true);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "the clock failed @ frame loop");
    engine::Application::ResetForTests();
}

} // namespace
