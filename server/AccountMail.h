// Where the server hands the mails it sends (the password recovery). The program that runs the server
// chooses the service in ServerOptions::mailSender; none chosen: no mail leaves, and the requests that
// would send one answer as if it had (they tell nothing about which addresses have accounts).
#pragma once

#include <filesystem>
#include <string>

namespace server {

struct OutgoingMail {
    std::string to;
    std::string subject;
    std::string body;
};

class MailSender {
public:
    virtual ~MailSender() = default;
    /// Hands the mail over without waiting for its delivery; false when it could not be handed over.
    virtual bool Send(const OutgoingMail& mail) = 0;
};

/// A folder that stands in for the mail service: every mail becomes a text file a developer can read
/// ("To:", "Subject:", "Date:", a blank line, the body). The folder is made readable by its owner only
/// and each file is written with mode 0600, since a mail may hold a recovery code.
class OutboxMailSender final : public MailSender {
public:
    explicit OutboxMailSender(std::filesystem::path folder);
    bool Send(const OutgoingMail& mail) override;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace server
