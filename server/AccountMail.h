// Where the server hands the mails it sends (the password recovery). The program that runs the server
// chooses the service in ServerOptions::mailSender; none chosen: no mail leaves, and the requests that
// would send one answer as if it had (they tell nothing about which addresses have accounts).
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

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

/// An SMTP relay ("smtp://host:port", or "smtps://" for a relay that speaks TLS from the start; a plain
/// one is asked for STARTTLS when it offers it). Mails are queued and sent on a thread of its own, so no
/// request waits for the relay; a mail the relay refuses is logged without its text and dropped.
class SmtpMailSender final : public MailSender {
public:
    SmtpMailSender(std::string relayUrl, std::string from);
    /// Sends what is queued, then stops.
    ~SmtpMailSender() override;
    SmtpMailSender(const SmtpMailSender&) = delete;
    SmtpMailSender& operator=(const SmtpMailSender&) = delete;

    bool Send(const OutgoingMail& mail) override;
    /// Waits until every queued mail was handed to the relay or refused.
    void Flush();
    /// The mails the relay took since the start.
    int delivered() const;

private:
    void Run();
    bool Deliver(const OutgoingMail& mail) const;

    std::string relayUrl_;
    std::string from_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<OutgoingMail> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    int delivered_ = 0;
    std::thread worker_;
};

} // namespace server
