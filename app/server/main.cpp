// halberd-server: the backend server as its own process, serving one shared world over HTTP (on
// loopback unless told otherwise). `halberd --backend http://127.0.0.1:PORT` connects a game to it.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>

#include "server/AccountMail.h"
#include "server/HttpFront.h"
#include "server/Server.h"

namespace {

// Turns the command line into a running server: Parse fills an Arguments, main copies it into the
// world's options and the front's limits, binds the port and serves until a signal arrives or
// serving ends on its own. Arguments, keys or portal settings that are refused end the process
// with code 2 before the world is built; a failed bind or an exception gives 1. SIGINT and SIGTERM
// are blocked before the world is built, and a waiter thread takes them, so that main can stay
// inside Serve while that thread stops the front.
constexpr const char* kUsage = R"(Usage: halberd-server [--listen ADDRESS] [--port N] [--db FILE] [--data DIR]
                     [--trusted-proxy ADDRESS[/BITS]]... [--forwarded-header NAME]
                     [--platform-key-file FILE]
                     [--support-portal-file FILE] [--mail-outbox DIR]
                     [--smtp-relay URL --mail-from ADDRESS]
                     [--store-key-file FILE] [--request-timeout SECONDS]
                     [--connections-per-address N] [--accounts-per-address-hour N]
                     [--allow-developer-commands] [--no-chat-sockets]

Runs the halberd backend server for several game clients sharing one world.

  --listen ADDRESS
               the address to listen on (default 127.0.0.1, this machine only; "::" or 0.0.0.0 for
               every interface, best only behind a proxy that bounds its clients)
  --port N     the TCP port to listen on (default 8765; 0 picks a free one)
  --trusted-proxy ADDRESS[/BITS]
               a reverse proxy in front (an address, or a block such as 10.0.0.0/8; given again for
               more): a request it passes on comes from the client its forwarded header names, and
               its connections are not bounded per address. From any other peer that header is
               ignored
  --forwarded-header NAME
               the header the trusted proxies name the client in: X-Forwarded-For (default) or
               Forwarded; the proxy must set or append it, never pass the client's own on alone
  --db FILE    the SQLite database holding the world (default halberd-server.db); created when absent,
               kept across restarts; one server at a time
  --db postgresql://USER@HOST:PORT/DATABASE
               the world in a PostgreSQL database instead, which several halberd-server processes
               serve at once (behind one address), their chats joined; the schema is made and
               migrated by the first to start
  --data DIR   the data folder with title/ and server/ (default: the build's data folder)
  --platform-key-file FILE
               the key the platform sign-in service signs its tokens with (the file's first line, at
               least 32 bytes); without it the platform sign-ins are refused
  --support-portal-file FILE
               the customer-support portal's keys, a JSON object {"AccessKey", "SecretKey",
               "BrandKeyKo", "BrandKeyZhChs", "BrandKeyZhCht", "BrandKeyJa", "BrandKeyDefault"};
               without it the support links are refused
  --mail-outbox DIR
               the folder the mails the server sends (password recovery) are written to, one file
               each, readable by their owner only (default: "outbox" beside the database)
  --smtp-relay URL
               send those mails through this SMTP relay instead ("smtp://host:port", STARTTLS when the
               relay offers it, or "smtps://host:port"); --mail-from gives the sender's address
  --store-key-file FILE
               the key the store signs its purchase receipts with (the file's first line, at least 32
               bytes); without it the key is read from the environment variable HALBERD_STORE_KEY, and
               with neither every real-money purchase is refused
  --request-timeout SECONDS
               a whole request must arrive within this, however slowly its bytes come; a kept
               connection idle as long is closed (default 10)
  --connections-per-address N
               connections one client address may hold at once (default 256); more are answered
               429 and closed
  --accounts-per-address-hour N
               new accounts one client address may make an hour (default 30; 0: no limit)
  --allow-developer-commands
               a test world: the test builds' chat commands grant to players whose read-only data
               holds "is_developer" "true" (set by the operator); never on a world people play on
  --no-chat-sockets
               the chat answers no WebSocket upgrade ("/Chat/Socket"), so that the games long-poll
               it: for a proxy in front that passes no upgrade
  --help       this text

Stop it with Ctrl-C (SIGINT) or SIGTERM.
)";

// The settings as they stand when no argument changes them. The usage text spells out the same
// defaults, so a change here needs the same change there.
struct Arguments {
    std::string listen = "127.0.0.1";
    server::TrustedProxies trustedProxies;
    server::ForwardedHeader forwardedHeader = server::ForwardedHeader::XForwardedFor;
    int port = 8765;
    // Holds either a file name or a PostgreSQL address; Store::IsPostgres tells them apart
    // wherever the difference matters.
    std::filesystem::path db = "halberd-server.db";
    std::filesystem::path data = HALBERD_DATA_DIR;
    // An empty path or string here and in the fields down to storeKeyFile means "not given"; main
    // tests for that before it reads a file or picks the mail sender.
    std::filesystem::path platformKeyFile;
    std::filesystem::path supportPortalFile;
    std::filesystem::path mailOutbox;
    std::string smtpRelay;
    std::string mailFrom;
    std::filesystem::path storeKeyFile;
    int requestTimeoutSeconds = 10;
    int connectionsPerAddress = 256;
    int accountsPerAddressHour = 30;
    bool allowDeveloperCommands = false;
    bool chatSockets = true;
    bool help = false;
};

// Reads a plain decimal number within least..most. Signs, spaces and empty text are refused, and
// out is written only on success, so a refused value leaves the default in place: "3601" against
// 1..3600 returns false and the timeout stays 10.
bool ParseCount(std::string_view text, int& out, int least, int most) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow whatever digits are passed.
    if (text.empty() || text.size() > 9) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most) return false;
    out = value;
    return true;
}

// The database as the start line names it: a PostgreSQL address without its password.
std::string WorldName(const std::filesystem::path& db) {
    // A file is shown with its full path, so that the start line tells which one a relative name
    // led to. An address must not go through absolute(), which would put the current folder in
    // front of it.
    if (!server::Store::IsPostgres(db)) return std::filesystem::absolute(db).string();
    std::string text = db.native();
    const size_t start = text.find("//") + 2;
    const size_t at = text.find('@', start);
    const size_t colon = text.find(':', start);
    if (at != std::string::npos && colon < at) text.erase(colon, at - colon);
    const size_t query = text.find('?');
    if (query != std::string::npos) text.erase(query);
    return text;
}

// Five characters are enough for the highest port; "65536" passes the length check and is then
// refused by the range.
bool ParsePort(std::string_view text, int& port) { return text.size() <= 5 && ParseCount(text, port, 0, 65535); }

// Returns an error text, empty when the arguments are fine.
std::string Parse(int argc, char** argv, Arguments& out) {
    // Arguments are taken from left to right and the first wrong one ends the parse. A repeated
    // option overwrites its earlier value, except --trusted-proxy, which adds to the list.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not read it again as an option. It returns null at the end of the line, which each
        // caller has to check before using the result.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, and main looks at errors first, so --help together with
            // a wrong argument prints the error and exits with 2.
            out.help = true;
        } else if (arg == "--listen") {
            const char* v = value("--listen");
            if (!v || !*v) return "--listen needs an address";
            out.listen = v;
        } else if (arg == "--trusted-proxy") {
            const char* v = value("--trusted-proxy");
            if (!v || !out.trustedProxies.Add(v)) return "--trusted-proxy needs an address or a block (10.0.0.0/8)";
        } else if (arg == "--forwarded-header") {
            const char* v = value("--forwarded-header");
            // A missing value becomes an empty name, which matches neither header and ends in the
            // error below.
            std::string name = v ? v : "";
            // Header names do not depend on case, so any spelling is accepted. The unsigned char
            // matters: tolower is undefined for negative values other than EOF.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (name == "x-forwarded-for") out.forwardedHeader = server::ForwardedHeader::XForwardedFor;
            else if (name == "forwarded") out.forwardedHeader = server::ForwardedHeader::Forwarded;
            else return "--forwarded-header needs X-Forwarded-For or Forwarded";
        } else if (arg == "--port") {
            const char* v = value("--port");
            if (!v || !ParsePort(v, out.port)) return "--port needs a number from 0 to 65535";
        } else if (arg == "--db") {
            const char* v = value("--db");
            if (!v || !*v) return "--db needs a file name";
            out.db = v;
        } else if (arg == "--data") {
            const char* v = value("--data");
            if (!v || !*v) return "--data needs a folder";
            out.data = v;
        } else if (arg == "--platform-key-file") {
            const char* v = value("--platform-key-file");
            if (!v || !*v) return "--platform-key-file needs a file name";
            out.platformKeyFile = v;
        } else if (arg == "--mail-outbox") {
            const char* v = value("--mail-outbox");
            if (!v || !*v) return "--mail-outbox needs a folder";
            out.mailOutbox = v;
        } else if (arg == "--smtp-relay") {
            const char* v = value("--smtp-relay");
            // The null case turns into an empty view, which has neither prefix, so v is known to
            // be non-null when it is stored below.
            const std::string_view url = v ? v : "";
            if (!url.starts_with("smtp://") && !url.starts_with("smtps://")) return "--smtp-relay needs an smtp:// or smtps:// address";
            out.smtpRelay = v;
        } else if (arg == "--mail-from") {
            const char* v = value("--mail-from");
            if (!v || std::string_view(v).find('@') == std::string_view::npos) return "--mail-from needs an e-mail address";
            out.mailFrom = v;
        } else if (arg == "--store-key-file") {
            const char* v = value("--store-key-file");
            if (!v || !*v) return "--store-key-file needs a file name";
            out.storeKeyFile = v;
        } else if (arg == "--request-timeout") {
            const char* v = value("--request-timeout");
            if (!v || !ParseCount(v, out.requestTimeoutSeconds, 1, 3600)) return "--request-timeout needs seconds from 1 to 3600";
        } else if (arg == "--connections-per-address") {
            const char* v = value("--connections-per-address");
            if (!v || !ParseCount(v, out.connectionsPerAddress, 1, 1000000))
                return "--connections-per-address needs a number from 1 to 1000000";
        } else if (arg == "--accounts-per-address-hour") {
            const char* v = value("--accounts-per-address-hour");
            if (!v || !ParseCount(v, out.accountsPerAddressHour, 0, 1000000))
                return "--accounts-per-address-hour needs a number from 0 to 1000000";
        } else if (arg == "--allow-developer-commands") {
            out.allowDeveloperCommands = true;
        } else if (arg == "--no-chat-sockets") {
            out.chatSockets = false;
        } else if (arg == "--support-portal-file") {
            const char* v = value("--support-portal-file");
            if (!v || !*v) return "--support-portal-file needs a file name";
            out.supportPortalFile = v;
        } else {
            return "unknown argument: " + std::string(arg);
        }
    }
    return {};
}

// The first line of a key file; empty when the file cannot be read.
std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // Reaching the end of the file is no failure here: a key without a newline after it is still a
    // full line. A file that cannot be opened sets the fail state without end-of-file and gives an
    // empty string, which keyRefused then turns down as too short.
    if (!in && !in.eof()) line.clear();
    return line;
}

// The usage text and the message in keyRefused write this 32 out by themselves; keep the three
// equal.
constexpr size_t kMinimumKeyBytes = 32;

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (std::string error = Parse(argc, argv, args); !error.empty()) {
        std::cerr << "halberd-server: " << error << "\n\n" << kUsage;
        return 2;
    }
    // Checked after the whole parse because the two options may come in either order.
    if (!args.smtpRelay.empty() && args.mailFrom.empty()) {
        std::cerr << "halberd-server: --smtp-relay needs --mail-from\n\n" << kUsage;
        return 2;
    }
    if (args.help) {
        std::cout << kUsage;
        return 0;
    }

    // every connected game holds a descriptor: as many as the system lets this process have
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges. If this fails the
    // server goes on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // the signals are taken by one waiting thread, so that stopping is an ordinary call
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before any thread is started, since new threads inherit the mask; a thread
    // without it could receive the signal and the default action would end the process at once. A
    // signal that comes during the start stays pending until the waiter takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        server::ServerOptions options;
        options.database = args.db;
        options.dataRoot = args.data;
        options.sampleRivals = true;
        options.accountsPerAddressHour = args.accountsPerAddressHour;
        options.allowDeveloperCommands = args.allowDeveloperCommands;
        // a key given must be long enough: a short one would be guessed
        auto keyRefused = [](const std::string& key, const std::string& source, const char* what) {
            // Called only for a key that was given, and returns true when the start must end. An
            // unreadable file arrives here as an empty key, so it is reported in the same words as
            // a key of 31 bytes.
            if (key.size() >= kMinimumKeyBytes) return false;
            std::cerr << "halberd-server: " << source << " holds no " << what << " of at least 32 bytes\n";
            return true;
        };
        if (!args.platformKeyFile.empty()) {
            options.platformTokenKey = FirstLine(args.platformKeyFile);
            if (keyRefused(options.platformTokenKey, args.platformKeyFile.string(), "platform key")) return 2;
        }
        // the store's receipt key: a file, else the environment; never on the command line, where other
        // users of the machine could read it
        if (!args.storeKeyFile.empty()) {
            options.storeReceiptKey = FirstLine(args.storeKeyFile);
            if (keyRefused(options.storeReceiptKey, args.storeKeyFile.string(), "store key")) return 2;
        } else if (const char* key = std::getenv("HALBERD_STORE_KEY"); key && *key) {
            // A variable set to an empty string counts as not given. When a key file is named the
            // variable is not looked at.
            options.storeReceiptKey = key;
            if (keyRefused(options.storeReceiptKey, "HALBERD_STORE_KEY", "store key")) return 2;
        }
        if (!args.supportPortalFile.empty()) {
            std::string error;
            auto portal = server::ReadSupportPortalSettings(args.supportPortalFile, error);
            if (!portal) {
                std::cerr << "halberd-server: " << error << "\n";
                return 2;
            }
            options.supportPortal = std::move(*portal);
        }
        // A relay takes precedence over --mail-outbox when both are given. Without either, a
        // database file /srv/w/a.db puts the mails in /srv/w/outbox, while a PostgreSQL world,
        // having no folder of its own, uses "outbox" in the current folder.
        if (!args.smtpRelay.empty())
            options.mailSender = std::make_shared<server::SmtpMailSender>(args.smtpRelay, args.mailFrom);
        else
            options.mailSender = std::make_shared<server::OutboxMailSender>(
                !args.mailOutbox.empty() ? args.mailOutbox
                : server::Store::IsPostgres(args.db) ? std::filesystem::absolute("outbox")
                                                     : std::filesystem::absolute(args.db).parent_path() / "outbox");
        // Declared before the front that serves it, so it is destroyed after it.
        server::Server world(options);
        server::FrontLimits limits;
        limits.requestTimeout = std::chrono::seconds(args.requestTimeoutSeconds);
        // ParseCount has bounded the number to 1..1000000, so the cast cannot meet a negative
        // value.
        limits.connectionsPerAddress = static_cast<size_t>(args.connectionsPerAddress);
        limits.chatSockets = args.chatSockets;
        limits.trustedProxies = args.trustedProxies;
        limits.forwardedHeader = args.forwardedHeader;
        server::HttpFront front(world, server::ChatLimits{}, limits);
        const int port = front.Bind(args.port, args.listen);
        // an IPv6 address is written in brackets before its port
        const std::string host = args.listen.find(':') != std::string::npos ? "[" + args.listen + "]" : args.listen;
        // Leaving here is simple because the waiter does not exist yet. The message names the port
        // that was asked for, since the returned one is negative.
        if (port < 0) {
            std::cerr << "halberd-server: cannot listen on " << host << ":" << args.port << "\n";
            return 1;
        }
        // Uses front and stopSignals by reference, so it must be joined before either goes out of
        // scope.
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            front.Stop();
        });
        // Prints the bound port, not the requested one: with --port 0 this shows which was picked.
        // endl flushes it at once, even into a pipe.
        std::cout << "halberd-server: listening on http://" << host << ":" << port << " (database "
                  << WorldName(args.db) << ", data " << args.data.string() << ")"
                  << std::endl;
        const bool served = front.Serve();
        // wake the waiter if serving ended on its own
        pthread_kill(waiter.native_handle(), SIGTERM);
        // Would wait forever without the signal sent just before if none had come from outside.
        // That signal is blocked in the waiter, so it is taken by sigwait and does not end the
        // process.
        waiter.join();
        std::cout << "halberd-server: stopped" << std::endl;
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        // Also reached by exceptions thrown while the world or the front is built.
        std::cerr << "halberd-server: " << e.what() << "\n";
        return 1;
    }
}
