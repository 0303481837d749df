/*
 * Gives tests a PostgreSQL server, either one named by HALBERD_TEST_POSTGRES or a private one made
 * in a temporary folder. Start runs initdb and pg_ctl as child processes, then creates a database
 * through libpq. NewWorld cuts a schema out of that database for each caller, so tests share a
 * server but not tables. An empty folder_ marks a server that was given: the destructor and
 * Restart leave it alone.
 */
#include "support/PostgresCluster.h"

#include <libpq-fe.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <system_error>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

// The newest installed server's programs (Debian keeps them per version).
std::filesystem::path FindBinaries() {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        if (std::filesystem::exists(version.path() / "bin" / "initdb") && std::filesystem::exists(version.path() / "bin" / "pg_ctl"))
            found.push_back(version.path() / "bin");
    // Compares the version folder above bin as a number: 9 comes before 16, while as text "9"
    // would sort last.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
    });
    return found.empty() ? std::filesystem::path() : found.back();
}

// Binds to port 0 to have the system choose, reads the number and closes the socket so the server
// can take the port. Gives 0 on failure.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Runs the program to its end with its output to the log file; its exit status.
int Run(std::vector<std::string> args, const std::string& runAs, const std::filesystem::path& log) {
    // Must come before argv is built, as argv points into the strings of args.
    if (!runAs.empty()) args.insert(args.begin(), {"runuser", "-u", runAs, "--"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Follows the open of the log, so stderr joins stdout in the same file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal gives -1, as does one that could not be started, so only a clean
    // exit with status 0 passes the callers' checks.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True only for a statement that returns no rows, such as CREATE; a SELECT would report a
// different status. The connection object is released even when connecting failed.
bool Execute(const std::string& uri, const std::string& sql) {
    PGconn* conn = PQconnectdb(uri.c_str());
    bool ok = false;
    if (PQstatus(conn) == CONNECTION_OK) {
        PGresult* result = PQexec(conn, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    PQfinish(conn);
    return ok;
}

} // namespace

bool PostgresCluster::Installed() { return !FindBinaries().empty(); }

// Returns null with the reason in whyNot when a step fails. The half-made cluster is then
// destroyed on return, which stops and removes whatever folder_ already covers.
std::unique_ptr<PostgresCluster> PostgresCluster::Start(std::string& whyNot) {
    std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
    if (const char* given = std::getenv("HALBERD_TEST_POSTGRES"); given && *given) {
        cluster->uri_ = given;
        return cluster;
    }
    cluster->binaries_ = FindBinaries();
    if (cluster->binaries_.empty()) {
        whyNot = "PostgreSQL's server programs (initdb, pg_ctl under /usr/lib/postgresql) are not installed";
        return nullptr;
    }
    // the server refuses to run as root: the cluster belongs to the postgres user then
    uid_t owner = geteuid();
    gid_t group = getegid();
    if (owner == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) {
            whyNot = "running as root and there is no postgres user to run PostgreSQL as";
            return nullptr;
        }
        cluster->runAs_ = "postgres";
        owner = user->pw_uid;
        group = user->pw_gid;
    }
    std::random_device rd;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("halberd-pg-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    // create_directory gives false for a folder that already exists, so one made by something else
    // is never taken over. The change of owner lets the postgres user write in it.
    if (!std::filesystem::create_directory(folder, ec) || chown(folder.c_str(), owner, group) != 0) {
        whyNot = "cannot make the cluster's folder " + folder.string();
        return nullptr;
    }
    // Set only once the folder is ours, since the destructor deletes whatever this names.
    cluster->folder_ = folder;
    const std::filesystem::path log = folder / "cluster.log";
    const std::string data = (folder / "data").string();
    const std::string bin = cluster->binaries_.string();
    if (Run({bin + "/initdb", "-D", data, "-U", "halberd", "-A", "trust", "-E", "UTF8", "--no-sync"}, cluster->runAs_, log) != 0) {
        whyNot = "initdb failed (see " + log.string() + ")";
        return nullptr;
    }
    const int port = FreePort();
    // Kept in the cluster because Restart has to pass the same port and options again. The socket
    // goes in the cluster's own folder, and fsync=off gives up crash durability for speed.
    cluster->settings_ = "-p " + std::to_string(port) + " -k " + folder.string() +
                         " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=400";
    // -w waits until the server is up, so the connection below can be made straight away.
    if (Run({bin + "/pg_ctl", "-D", data, "-l", (folder / "server.log").string(), "-w", "-o", cluster->settings_, "start"},
            cluster->runAs_, log) != 0) {
        whyNot = "pg_ctl start failed (see " + log.string() + ")";
        return nullptr;
    }
    const std::string base = "postgresql://halberd@127.0.0.1:" + std::to_string(port);
    // Connects to the postgres database that initdb makes, as halberd does not exist yet.
    if (!Execute(base + "/postgres", "CREATE DATABASE halberd")) {
        whyNot = "the cluster would not make its database";
        return nullptr;
    }
    cluster->uri_ = base + "/halberd";
    return cluster;
}

PostgresCluster::~PostgresCluster() {
    if (folder_.empty()) return;
    // The pid file exists while a server runs. An immediate stop skips the orderly shutdown, which
    // is no loss as the data is deleted next.
    if (std::filesystem::exists(folder_ / "data" / "postmaster.pid"))
        Run({(binaries_ / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"}, runAs_,
            "/dev/null");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

// Keeps the data folder and the port, so URIs handed out earlier still lead to the same worlds;
// open connections are cut by the fast stop. False for a given server.
bool PostgresCluster::Restart() {
    if (folder_.empty()) return false;
    const std::string data = (folder_ / "data").string();
    return Run({(binaries_ / "pg_ctl").string(), "-D", data, "-l", (folder_ / "server.log").string(), "-m", "fast", "-w",
                "-o", settings_, "restart"},
               runAs_, folder_ / "cluster.log") == 0;
}

std::string PostgresCluster::NewWorld() {
    static std::atomic<int> count{0};
    std::random_device rd;
    // The counter separates worlds within a process, the process id separates programs running
    // together, and the random part helps when a lasting server still holds schemas from earlier
    // runs.
    const std::string schema = "world_" + std::to_string(getpid()) + "_" + std::to_string(++count) + "_" + std::to_string(rd() % 100000);
    if (!Execute(uri_, "CREATE SCHEMA " + schema)) return {};
    // %3D is an escaped "=", so the URI keeps "-csearch_path=world_..." as one value, and
    // unqualified table names resolve to the new schema. The separator is "&" when the URI already
    // has parameters.
    return uri_ + (uri_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

std::string TestWorldDatabase() {
    const char* given = std::getenv("HALBERD_TEST_POSTGRES");
    if (!given || !*given) return ":memory:";
    // Made on the first call and shared until the program ends. The variable is set here, so Start
    // takes its URI and launches nothing.
    static std::unique_ptr<PostgresCluster> cluster = [] {
        std::string whyNot;
        return PostgresCluster::Start(whyNot);
    }();
    const std::string world = cluster ? cluster->NewWorld() : std::string();
    // Throws rather than falling back to memory, so a run meant for PostgreSQL cannot pass without
    // it.
    if (world.empty()) throw std::runtime_error("no world could be made on HALBERD_TEST_POSTGRES");
    return world;
}

} // namespace testsupport
