// A PostgreSQL server of the tests' own: a temporary cluster (initdb and pg_ctl under a temporary
// folder, on a free loopback port, trusting local connections), stopped and removed at the end. When the
// environment names one already running (HALBERD_TEST_POSTGRES, a connection URI, as CI starts it), that
// one is used instead. Worlds are schemas of their own in its database, so tests never see each other's.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

class PostgresCluster {
public:
    /// The cluster of the environment, or a new one; none (with the reason) when PostgreSQL's programs
    /// are not installed or the cluster would not start.
    static std::unique_ptr<PostgresCluster> Start(std::string& whyNot);
    /// Whether PostgreSQL's server programs are installed here.
    static bool Installed();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    /// The URI of a new, empty world (a schema made for it); empty when it could not be made.
    std::string NewWorld();
    const std::string& uri() const { return uri_; }
    /// Stops the cluster the way an operator's restart does (its connections cut) and starts it again on
    /// the same port; false for the environment's cluster, which is not the tests' to restart, or when it
    /// would not come back.
    bool Restart();

private:
    PostgresCluster() = default;
    std::string uri_;                 // the database's
    std::filesystem::path folder_;    // the temporary cluster's; empty for the environment's
    std::filesystem::path binaries_;
    std::string runAs_;               // the user the cluster's programs run as, when this process is root
    std::string settings_;            // its server's options (port, socket folder)
};

/// The world a test server opens: a private memory database, or a new PostgreSQL world when the
/// environment names a PostgreSQL server (HALBERD_TEST_POSTGRES), so the same tests run on both stores.
std::string TestWorldDatabase();

} // namespace testsupport
