// The outbox folder standing in for a mail service.
#include "server/AccountMail.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "server/Crypto.h"

namespace server {

namespace {

// A header line ends at its value: a line break inside would start a header of its own.
std::string HeaderValue(std::string_view value) {
    std::string out;
    // Each break becomes one space, so CR LF turns into two and the length stays the same.
    for (char ch : value) out += (ch == '\r' || ch == '\n') ? ' ' : ch;
    return out;
}

// The buffer must hold the longest format used here, the mail date with 31 characters and its
// terminator; strftime leaves the text undefined when it does not fit.
std::string UtcStamp(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm fields{};
    gmtime_r(&now, &fields);
    char text[40];
    std::strftime(text, sizeof text, format, &fields);
    return text;
}

// The mail as a developer or a relay reads it: its headers, a blank line, the body.
std::string MailText(const OutgoingMail& mail, const std::string& from) {
    // An empty from leaves out the whole header. The body is not cleaned, as line breaks are
    // harmless after the blank line.
    return (from.empty() ? std::string() : "From: " + HeaderValue(from) + "\n") + "To: " + HeaderValue(mail.to) +
           "\nSubject: " + HeaderValue(mail.subject) + "\nDate: " + UtcStamp("%a, %d %b %Y %H:%M:%S +0000") +
           "\n\n" + mail.body + "\n";
}

// write may take less than asked: of 1000 bytes it may take 600, and the next round offers the
// other 400. A call broken by a signal is repeated.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

OutboxMailSender::OutboxMailSender(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool OutboxMailSender::Send(const OutgoingMail& mail) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        engine::Log::Write(engine::LogType::Warning, "OutboxMailSender: cannot make the outbox folder: " + error.message());
        return false;
    }
    // create_directories leaves an existing folder's mode alone, so the mode is set again on each
    // send.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    // the time orders the files; the random part keeps two mails of one second apart
    const std::filesystem::path file = folder_ / (UtcStamp("%Y%m%dT%H%M%SZ") + "-" + RandomHex(6) + ".eml");
    // O_EXCL refuses a name that exists, so no earlier mail is overwritten, and the mode holds
    // from the moment of creation.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        engine::Log::Write(engine::LogType::Warning, "OutboxMailSender: cannot write a mail into the outbox");
        return false;
    }
    const std::string text = MailText(mail, {});
    const bool written = WriteAll(fd, text);
    // Closed even after a failed write, to release the descriptor; some file systems report a
    // write error only here.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::filesystem::remove(file, error);
        engine::Log::Write(engine::LogType::Warning, "OutboxMailSender: a mail could not be written whole");
        return false;
    }
    return true;
}

// ---- the SMTP relay ------------------------------------------------------------------------------------

namespace {

struct Upload {
    std::string text;
    size_t sent = 0;
};

// libcurl calls this until it returns 0. A text of 20000 bytes and a buffer of 16384 give 16384,
// then 3616, then 0.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, upload->text.size() - upload->sent);
    std::memcpy(buffer, upload->text.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

// SMTP wants its lines ended by CR LF.
std::string WithCrLf(const std::string& text) {
    // Old CRs are dropped first, so a text that already has CR LF does not end up with CR CR LF.
    std::string out;
    for (char ch : text) {
        if (ch == '\r') continue;
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

} // namespace

// The thread starts inside the initializer list, so worker_ must stay the last member: Run uses
// the mutex, the queue and the flags at once.
SmtpMailSender::SmtpMailSender(std::string relayUrl, std::string from)
    : relayUrl_(std::move(relayUrl)), from_(HeaderValue(from)), worker_([this] { Run(); }) {}

SmtpMailSender::~SmtpMailSender() {
    {
        // Set under the lock, so that the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// True means queued, not delivered; a later refusal by the relay shows only in the log and in
// delivered().
bool SmtpMailSender::Send(const OutgoingMail& mail) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(mail);
    }
    wake_.notify_all();
    return true;
}

void SmtpMailSender::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: Run takes a mail out before delivering it, and busy_ covers
    // that time.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

int SmtpMailSender::delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

void SmtpMailSender::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, and everything was sent
        OutgoingMail mail = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // The relay may take up to a minute, and Send must not wait for the lock that long.
        lock.unlock();
        const bool sent = Deliver(mail);
        lock.lock();
        busy_ = false;
        if (sent) ++delivered_;
        idle_.notify_all();
    }
}

bool SmtpMailSender::Deliver(const OutgoingMail& mail) const {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    // libcurl keeps only pointers to upload and to the recipient list, so both have to live until
    // curl_easy_perform returns.
    Upload upload{WithCrLf(MailText(mail, from_))};
    const std::string from = "<" + from_ + ">";
    const std::string to = "<" + HeaderValue(mail.to) + ">";
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, relayUrl_.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    // Keeps libcurl from using signals for its timeouts, which would not suit a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK)
        engine::Log::Write(engine::LogType::Warning,
                           std::string("SmtpMailSender: the relay took no mail: ") + curl_easy_strerror(result));
    return result == CURLE_OK;
}

} // namespace server
