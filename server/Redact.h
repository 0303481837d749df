// Secrets out of anything the server writes down: log rows, log lines. Members whose name marks a
// credential (passwords, tickets, tokens, secrets, sign-in ids) lose their value, also inside JSON
// texts nested in texts, and anything shaped like a session ticket is masked wherever it stands.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

inline constexpr std::string_view kRedacted = "***";

/// Whether a member of this name holds a credential ("Password", "SessionTicket", "chatToken", ...).
bool IsSecretKey(std::string_view name);
/// A copy with every secret replaced by "***".
nlohmann::json Redact(const nlohmann::json& value);
/// A text with its secrets replaced: a JSON text is redacted as JSON; any other text has its
/// ticket-shaped runs and `"secretKey":"value"` pairs masked.
std::string RedactText(std::string_view text);
/// A report as the server keeps it: redacted and written as JSON text of at most `maxBytes`. A longer
/// one is cut, ends in "...(cut)" and is no longer JSON; only its first `maxBytes` of texts are redacted,
/// so that its cost is bounded whatever the report's size.
std::string RedactReport(const nlohmann::json& value, size_t maxBytes);

} // namespace server
