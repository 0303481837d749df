// A test world: an engine on a manual clock, an in-memory preference store, fresh build settings, an
// empty log trail and fresh local stand-ins of the outside services (pumped every frame). Tests derive
// their fixture from it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"

namespace testsupport {

class TestWorld : public ::testing::Test {
protected:
    TestWorld();
    ~TestWorld() override;

    /// Advances game time in frames of 1/60 s.
    void Advance(double seconds) { engine->RunFor(seconds, 1.0 / 60); }
    void Frame(double seconds = 1.0 / 60) { engine->Step(seconds); }

    std::unique_ptr<engine::Engine> engine;
};

} // namespace testsupport
