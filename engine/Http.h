// HTTP GET and POST on a worker thread (libcurl). The answer is handed back to the main thread: the engine
// delivers finished answers at the start of a frame, so callbacks run on the game's thread like
// everything else. Only http and https addresses are fetched; redirects are followed (five at most), but
// never from https to anything else.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
    long status = 0;   // the HTTP status; 0 when no answer came
    std::string body;  // the bytes received
    std::string error; // empty unless the transfer failed
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    /// Starts a GET; the callback runs on the main thread in a later frame. An address that is not
    /// http or https is answered with an error without any transfer. Bodies above maxBytes fail.
    static void Get(const std::string& url, Callback callback, long timeoutSeconds = 20,
                    size_t maxBytes = 16 * 1024 * 1024);
    /// Starts a POST of the body with the given header lines ("Content-Type: application/json"); the
    /// answer comes back as for Get. A POST follows no redirect.
    static void Post(const std::string& url, std::string body, std::vector<std::string> headers, Callback callback,
                     long timeoutSeconds = 20, size_t maxBytes = 16 * 1024 * 1024);
    /// Called by the engine at the start of each frame: runs the callbacks of finished requests.
    static void DeliverFinished();
    /// Requests started and not yet delivered.
    static size_t Pending();
    /// Drops every answer not yet delivered (the engine ending); transfers under way finish unseen.
    static void DropUndelivered();
    /// Whether a redirect from one address to another is followed: to http or https, and from https only
    /// to https (a secure request never continues in the clear).
    static bool IsRedirectAllowed(const std::string& from, const std::string& to);
    static constexpr int kMaxRedirects = 5;
};

} // namespace engine
