// A test on a new, empty PostgreSQL world of its own cluster (or of the one the environment names);
// skipped, saying why, only where PostgreSQL's server is not installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/PostgresCluster.h"

namespace servertest {

class PostgresWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        cluster = testsupport::PostgresCluster::Start(whyNot);
        if (!cluster && !testsupport::PostgresCluster::Installed()) GTEST_SKIP() << "PostgreSQL is not installed: " << whyNot;
        ASSERT_TRUE(cluster) << whyNot;
        world = cluster->NewWorld();
        ASSERT_FALSE(world.empty());
    }
    std::unique_ptr<testsupport::PostgresCluster> cluster;
    std::string world;
};

} // namespace servertest
