// The shared server of the load benchmarks: a world in a database file of its own, served over HTTP on a
// loopback port the system picks, for clients that all come from one address.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "server/HttpFront.h"
#include "server/Server.h"
#include "support/TempDir.h"
#include "paths/BuildPaths.h"

namespace benchsupport {

struct LoopbackWorld {
    testsupport::TempDir dir;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<server::HttpFront> front;
    std::thread serving;
    int port = -1;

    /// `adjust` changes the server's options before it starts.
    explicit LoopbackWorld(const std::function<void(server::ServerOptions&)>& adjust = {}) {
        server::ServerOptions options;
        options.database = dir / "world.db";
        options.dataRoot = buildpaths::DataDir();
        options.accountsPerAddressHour = 0; // every client of the load comes from one address
        if (adjust) adjust(options);
        server = std::make_unique<server::Server>(options);
        server::FrontLimits limits;
        limits.connectionsPerAddress = 4096;
        front = std::make_unique<server::HttpFront>(*server, server::ChatLimits{}, limits);
        port = front->Bind(0);
        serving = std::thread([this] { front->Serve(); });
    }
    ~LoopbackWorld() {
        front->Stop();
        serving.join();
    }
};

} // namespace benchsupport
