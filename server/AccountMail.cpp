// The outbox folder standing in for a mail service.
#include "server/AccountMail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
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
    for (char ch : value) out += (ch == '\r' || ch == '\n') ? ' ' : ch;
    return out;
}

std::string UtcStamp(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm fields{};
    gmtime_r(&now, &fields);
    char text[40];
    std::strftime(text, sizeof text, format, &fields);
    return text;
}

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
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    // the time orders the files; the random part keeps two mails of one second apart
    const std::filesystem::path file = folder_ / (UtcStamp("%Y%m%dT%H%M%SZ") + "-" + RandomHex(6) + ".eml");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        engine::Log::Write(engine::LogType::Warning, "OutboxMailSender: cannot write a mail into the outbox");
        return false;
    }
    const std::string text = "To: " + HeaderValue(mail.to) + "\nSubject: " + HeaderValue(mail.subject) +
                             "\nDate: " + UtcStamp("%a, %d %b %Y %H:%M:%S +0000") + "\n\n" + mail.body + "\n";
    const bool written = WriteAll(fd, text);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::filesystem::remove(file, error);
        engine::Log::Write(engine::LogType::Warning, "OutboxMailSender: a mail could not be written whole");
        return false;
    }
    return true;
}

} // namespace server
