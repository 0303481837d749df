/*
 * Keeps one token and one handler; the automatic delivery goes through the same DeliverToken that
 * can be called by hand.
 */
#include "services/LocalPushService.h"

#include <random>

namespace services {

namespace {
std::string RandomToken() {
    static const char* digits = "0123456789abcdef";
    std::random_device rd;
    std::string out = "local-";
    for (int i = 0; i < 32; ++i) out += digits[rd() % 16];
    return out;
}
} // namespace

LocalPushService::LocalPushService(std::optional<std::string> token, bool autoDeliver)
    : token_(token ? *token : RandomToken()), autoDeliver_(autoDeliver) {}

void LocalPushService::SubscribeTokenReceived(TokenHandler handler) {
    handler_ = std::move(handler);
    // token_ is read in the pump, so a token delivered in between is repeated; after an
    // unsubscribe nothing is called.
    if (autoDeliver_) MainThread::Post(life_.Bind([this] { DeliverToken(token_); }));
}

bool LocalPushService::DeliverToken(const std::string& token) {
    if (!handler_) return false;
    token_ = token;
    // Called through a copy, because the handler may unsubscribe or replace handler_ while it
    // runs.
    TokenHandler handler = handler_;
    handler(token);
    return true;
}

} // namespace services
