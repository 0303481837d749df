/*
 * Runs web requests off the caller's thread and hands answers back only when DeliverFinished is
 * called. Get and Post both build a Job and pass it to Start, which either queues an error at once
 * or stamps the job with the current generation and pushes it to the single Worker. The worker
 * thread fetches jobs one by one without holding the lock and puts the answers in a second list,
 * which DeliverFinished empties. One mutex guards both lists, the pending count, the generation
 * and the stop flag.
 */
#include "engine/Http.h"

#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "engine/Engine.h"

namespace engine {

namespace {

// The scheme of an address, in lower case ("HTTPS://x" is https too).
std::string SchemeOf(std::string_view url) {
    const size_t end = url.find("://");
    std::string scheme(url.substr(0, end == std::string_view::npos ? 0 : end));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// Http::Get and Http::Post fill this by position, so a change in the field order must be made
// there too.
struct Job {
    std::string url;
    Http::Callback callback;
    long timeout;
    size_t maxBytes;
    unsigned long generation;
    bool post = false;
    std::string body;
    std::vector<std::string> headers;
};

struct Done {
    Http::Callback callback;
    HttpResponse response;
};

// One worker fetches the queued requests in order; it lives until the process ends.
class Worker {
public:
    static Worker& Get() {
        static Worker w;
        return w;
    }

    void Push(Job job) {
        {
            std::lock_guard lock(mutex_);
            // Counted from here until TakeDone, or Run for a job of an older generation, takes it
            // off again, so queued, running and undelivered requests all show in Pending.
            ++pending_;
            jobs_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

    std::vector<Done> TakeDone() {
        std::lock_guard lock(mutex_);
        std::vector<Done> out;
        // Swapping lets the caller run the callbacks with the mutex free, so a callback may start
        // another request without a deadlock.
        out.swap(done_);
        pending_ -= out.size();
        return out;
    }

    size_t Pending() {
        std::lock_guard lock(mutex_);
        return pending_;
    }

    // Jobs still queued or running stay counted: Run fetches them, sees the older generation and
    // takes them off one by one. With one finished answer and two queued jobs, pending_ goes from
    // 3 to 2 here and reaches 0 after both fetches.
    void Drop() {
        std::lock_guard lock(mutex_);
        pending_ -= done_.size();
        done_.clear();
        ++generation_;
    }

    unsigned long Generation() {
        std::lock_guard lock(mutex_);
        return generation_;
    }

    // an immediate answer, still delivered on a later frame
    void Answer(Http::Callback cb, HttpResponse response) {
        std::lock_guard lock(mutex_);
        ++pending_;
        done_.push_back({std::move(cb), std::move(response)});
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock so that the worker cannot miss it between testing its condition
            // and going to sleep. Jobs still queued are abandoned, but the join waits for a
            // transfer already running.
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    Worker() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            HttpResponse response = Fetch(job);
            std::lock_guard lock(mutex_);
            if (job.generation != generation_) {
                --pending_; // asked for by an engine that has ended
                continue;
            }
            done_.push_back({std::move(job.callback), std::move(response)});
        }
    }

    struct Sink {
        std::string* body;
        size_t max;
        bool overflow = false;
    };

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* sink = static_cast<Sink*>(user);
        size_t n = size * count;
        // A body of exactly max bytes still passes: with max 10 and 8 bytes held, a chunk of 2 is
        // taken and a chunk of 3 is refused.
        if (sink->body->size() + n > sink->max) {
            sink->overflow = true;
            return 0; // aborts the transfer
        }
        sink->body->append(data, n);
        return n;
    }

    static HttpResponse Fetch(const Job& job) {
        HttpResponse response;
        CURL* curl = curl_easy_init();
        if (!curl) {
            response.error = "cannot start a transfer";
            return response;
        }
        Sink sink{&response.body, job.maxBytes};
        // Redirects are followed here, one hop at a time, so that each hop is judged before it is taken.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.timeout);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Worker::Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_slist* headers = nullptr;
        for (const auto& header : job.headers) headers = curl_slist_append(headers, header.c_str());
        if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (job.post) {
            // libcurl keeps only the pointer, so job.body must outlive the transfer; setting it
            // also turns the request into a POST. The explicit size lets the body hold zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        }
        std::string url = job.url;
        for (int hop = 0;; ++hop) {
            // Drops the body of the previous redirect, which would otherwise precede the final
            // answer and count against the size limit.
            response.body.clear();
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            CURLcode code = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
            // Checked before the code, because the aborted write also makes curl report a general
            // write error.
            if (sink.overflow) {
                response.error = "answer larger than " + std::to_string(job.maxBytes) + " bytes";
                break;
            }
            if (code != CURLE_OK) {
                response.error = curl_easy_strerror(code);
                break;
            }
            char* next = nullptr;
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
            // an API call (POST) is answered where it was sent
            if (job.post || response.status < 300 || response.status >= 400 || !next) break;
            // hop counts the redirects already followed: with a limit of 5, hops 0 to 4 may go on
            // and a sixth redirect at hop 5 fails, so at most six requests are sent.
            if (hop >= Http::kMaxRedirects) {
                response.error = "more than " + std::to_string(Http::kMaxRedirects) + " redirects";
                break;
            }
            if (!Http::IsRedirectAllowed(url, next)) {
                response.error = SchemeOf(url) == "https" && SchemeOf(next) == "http"
                                     ? "refused a redirect from https to http"
                                     : "refused a redirect to an address that is not http or https";
                break;
            }
            // Copied into a string because next points to memory owned by the handle, which the
            // next transfer may replace.
            url = next;
        }
        if (!response.error.empty()) response.body.clear();
        curl_easy_cleanup(curl);
        // The handle refers to this list without copying it, so it is freed only after the
        // cleanup.
        curl_slist_free_all(headers);
        return response;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    size_t pending_ = 0;
    unsigned long generation_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

bool IsWebAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

} // namespace

// A target without "://" has an empty scheme and is refused too, so callers must pass absolute
// addresses.
bool Http::IsRedirectAllowed(const std::string& from, const std::string& to) {
    const std::string target = SchemeOf(to);
    if (target != "http" && target != "https") return false;
    return SchemeOf(from) != "https" || target == "https";
}

namespace {

void Start(Job job) {
    Worker& worker = Worker::Get();
    if (!IsWebAddress(job.url)) {
        HttpResponse refused;
        refused.error = "not an http or https address";
        worker.Answer(std::move(job.callback), std::move(refused));
        return;
    }
    job.generation = worker.Generation();
    worker.Push(std::move(job));
}

} // namespace

void Http::Get(const std::string& url, Callback callback, long timeoutSeconds, size_t maxBytes) {
    Start({url, std::move(callback), timeoutSeconds, maxBytes, 0, false, {}, {}});
}

void Http::Post(const std::string& url, std::string body, std::vector<std::string> headers, Callback callback,
                long timeoutSeconds, size_t maxBytes) {
    Start({url, std::move(callback), timeoutSeconds, maxBytes, 0, true, std::move(body), std::move(headers)});
}

void Http::DeliverFinished() {
    // The finished list is taken once, before the callbacks run, so an answer added by a callback
    // waits for the next call. A request with an empty callback leaves the count without a call.
    for (auto& done : Worker::Get().TakeDone())
        if (done.callback) Guarded("HTTP callback", [&] { done.callback(done.response); });
}

size_t Http::Pending() { return Worker::Get().Pending(); }

void Http::DropUndelivered() { Worker::Get().Drop(); }

} // namespace engine
