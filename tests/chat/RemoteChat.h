// Chat clients of a server reached over the network, as the tests drive them: a listener that keeps
// what its client heard, and a pump that services clients until a condition holds.
#pragma once

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "services/chat/ChatClient.h"

namespace chattest {

class Listener final : public services::ChatListener {
public:
    void DebugReturn(int, const std::string& message) override { debug.push_back(message); }
    void OnConnected() override { connected = true; }
    void OnDisconnected() override { disconnected = true; }
    void OnSubscribed(const std::vector<std::string>& c) override { subscribed.insert(subscribed.end(), c.begin(), c.end()); }
    void OnUnsubscribed(const std::vector<std::string>&) override {}
    void OnGetMessages(const std::string&, const std::vector<services::ChatMessage>& m) override {
        heard.insert(heard.end(), m.begin(), m.end());
    }
    void OnUserSubscribed(const std::string&, const std::string& user) override { joined.push_back(user); }
    void OnUserUnsubscribed(const std::string&, const std::string& user) override { left.push_back(user); }
    /// Whether a debug message holds the text.
    bool Told(const std::string& text) const {
        return std::any_of(debug.begin(), debug.end(), [&](const std::string& m) { return m.find(text) != std::string::npos; });
    }
    size_t TimesTold(const std::string& text) const {
        return static_cast<size_t>(
            std::count_if(debug.begin(), debug.end(), [&](const std::string& m) { return m.find(text) != std::string::npos; }));
    }
    bool connected = false, disconnected = false;
    std::vector<std::string> debug, subscribed, joined, left;
    std::vector<services::ChatMessage> heard;
};

// Services the clients until the condition holds or a minute passes (only a hang takes that long; a
// server process on a loaded machine may take seconds): the network's answers come on the clients' own
// threads.
template <class Condition>
bool Until(std::initializer_list<services::ChatClient*> clients, Condition done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        for (auto* client : clients) client->Service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace chattest
