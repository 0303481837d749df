// Where the server hands the mails it sends (the password recovery): the operator's mail service,
// connected once by the program that runs the server. None connected: no mail leaves, and the requests
// that would send one answer as if it had.
#pragma once

#include <functional>
#include <string>

namespace server {

using MailSender = std::function<void(const std::string& to, const std::string& subject, const std::string& body)>;

/// Connects (or, with none, disconnects) the mail service. It must not block: queue and return.
void SetMailSender(MailSender sender);
/// Sends through the connected service; false when none is connected.
bool SendMail(const std::string& to, const std::string& subject, const std::string& body);

} // namespace server
