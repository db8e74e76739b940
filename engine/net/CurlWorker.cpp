/*
 * Runs HTTP transfers on one background thread through a curl multi handle. Submit and Cancel only
 * queue work under the mutex and wake that thread; its loop starts transfers, drives curl, builds
 * each result and calls the completion handler. A transfer moves by unique_ptr from the incoming
 * queue to the running list and is freed after its handler returns. Bodies go to memory or to a
 * file, which can be resumed by a byte range. The curl callbacks run on the worker thread, so
 * transfer state needs no lock once the loop has taken it.
 */
#include "engine/net/CurlWorker.h"

#include "engine/log/Debug.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// curl's global setup runs once per process, however many workers are made.
std::once_flag g_curlInit;

// Guards text that becomes part of a request line or header: a line break inside it would begin
// another header.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The tail also loses CR and LF, because curl hands over header lines with their line ending.
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// Error bodies of a download that goes to a file are kept in memory, up to this much.
constexpr std::size_t kErrorBodyBytes = 64 * 1024;

// The first byte of "bytes A-B/T"; none when the field says something else.
std::optional<std::uint64_t> RangeStart(std::string_view contentRange) {
    contentRange = Trim(contentRange);
    if (!contentRange.starts_with("bytes ")) return std::nullopt;
    contentRange.remove_prefix(6);
    std::uint64_t start = 0;
    auto [end, ec] = std::from_chars(contentRange.data(), contentRange.data() + contentRange.size(), start);
    if (ec != std::errc() || end == contentRange.data() || end == contentRange.data() + contentRange.size() ||
        *end != '-')
        return std::nullopt;
    return start;
}

std::uint64_t FileSize(const std::string& path) {
    struct stat st {};
    // A missing file or one that is not regular counts as empty, which Start reads as nothing to
    // resume.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace

// State of one request. curl and its callbacks hold raw pointers to it, so it stays at one heap
// address and must outlive its easy handle.
struct CurlWorker::Transfer {
    std::uint64_t id = 0;
    Job job;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    std::string statusLine;  // "HTTP/1.1 404 Not Found" of the last response (after redirects)
    bool tooLarge = false;
    std::uint64_t lastReported = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Body to a file (HttpRequest::bodyFile): the bytes it held when the request started, whether the
    // body has been placed yet, where it goes, and what went wrong with the file.
    std::uint64_t existingBytes = 0;
    bool bodyPlaced = false;
    std::FILE* file = nullptr;
    bool appending = false;
    std::uint64_t fileWritten = 0;
    std::string fileError;
    // Of the answer whose head came last.
    std::string contentRange;
    // The ETag if the answer has one, else Last-Modified. It is passed on with progress and
    // identifies the version being downloaded.
    std::string validator;
    // Zero until the blank line that ends the head has arrived.
    int headStatus = 0;
    bool headReported = false;

    ~Transfer() {
        if (file) std::fclose(file);
        // The handle goes before the header list, which curl may use as long as the handle exists.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    bool ToFile() const { return !job.request.bodyFile.empty(); }

    // Decides, at the first byte of a body, where the body goes. False aborts the transfer.
    bool PlaceBody() {
        // Set before any test, so the choice is made once per transfer even if it fails.
        bodyPlaced = true;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // An error page for a file download goes to memory and leaves the stored file untouched.
        if (!ToFile() || status < 200 || status >= 300) return true;  // memory
        const std::string& path = job.request.bodyFile;
        if (status == 206) {
            // Only the rest that was asked for may be appended; anything else would splice two files.
            std::optional<std::uint64_t> start = RangeStart(contentRange);
            // With 500 bytes stored, only a range starting at 500 passes. A partial answer is also
            // refused when nothing was stored.
            if (existingBytes == 0 || !start || *start != existingBytes) {
                fileError = fmt::format("the answer's range \"{}\" does not start at byte {}", contentRange,
                                        existingBytes);
                return false;
            }
            appending = true;
        }
        // "wb" empties the file, so a full answer replaces old content instead of being added to
        // it.
        file = std::fopen(path.c_str(), appending ? "ab" : "wb");
        if (!file) {
            fileError = fmt::format("cannot open {}: {}", path, std::strerror(errno));
            return false;
        }
        return true;
    }

    // Stored bytes count towards the size limit and progress only when the answer continues them.
    std::uint64_t FileBase() const { return appending ? existingBytes : 0; }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        if (!t->bodyPlaced && !t->PlaceBody()) return 0;
        if (t->file) {
            // Checked before writing: with 700 bytes resumed, 200 written and a limit of 1000, a
            // chunk of 200 would reach 1100 and is refused whole.
            if (t->FileBase() + t->fileWritten + bytes > t->job.maxBodyBytes) {
                t->tooLarge = true;
                return 0;
            }
            if (std::fwrite(data, 1, bytes, t->file) != bytes) {
                t->fileError =
                    fmt::format("cannot write {}: {}", t->job.request.bodyFile, std::strerror(errno));
                return 0;
            }
            t->fileWritten += bytes;
            return bytes;
        }
        const std::size_t cap =
            t->ToFile() ? std::min(t->job.maxBodyBytes, kErrorBodyBytes) : t->job.maxBodyBytes;
        if (t->response.body.size() + bytes > cap) {
            // Claiming the bytes as consumed lets the transfer finish normally, so the HTTP status
            // is reported rather than a write error.
            if (t->ToFile()) return bytes;  // the rest of an error page is not worth keeping
            t->tooLarge = true;
            return 0;  // aborts the transfer with CURLE_WRITE_ERROR
        }
        t->response.body.insert(t->response.body.end(), data, data + bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            // A new response begins (redirect, 100 Continue): its fields replace the earlier ones.
            t->statusLine = std::string(Trim(line));
            t->response.headers.Clear();
            t->contentRange.clear();
            t->validator.clear();
            t->headStatus = 0;
        } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            std::string name(Trim(line.substr(0, colon)));
            std::string value(Trim(line.substr(colon + 1)));
            if (HttpHeaders::NameEquals(name, "Content-Range")) t->contentRange = value;
            if (HttpHeaders::NameEquals(name, "ETag")) t->validator = value;
            // Last-Modified only fills an empty slot, while an ETag overwrites it, so the ETag
            // wins in either order.
            if (HttpHeaders::NameEquals(name, "Last-Modified") && t->validator.empty()) t->validator = value;
            t->response.headers.Add(std::move(name), std::move(value));
        } else if (Trim(line).empty()) {
            // The blank line closes the head. Storing the status here lets OnProgress announce it
            // before any body byte arrives.
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->headStatus = static_cast<int>(status);
        }
        return bytes;
    }

    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(self);
        const std::uint64_t base = t->file ? t->FileBase() : 0;
        auto now = base + static_cast<std::uint64_t>(dlNow);
        // A finished head is worth a report even when the byte count has not moved.
        const bool headNews = t->headStatus != 0 && !t->headReported;
        // curl calls this far more often than anything changes, so repeats with the same count are
        // dropped.
        if (t->job.onProgress && (now != t->lastReported || headNews)) {
            t->lastReported = now;
            if (t->headStatus != 0) t->headReported = true;
            HttpProgress progress{now, std::nullopt, t->headStatus, t->validator};
            // curl counts only this exchange: resuming at 500 with 1500 to come and 100 received
            // reports 600 of 2000. An unknown length arrives as 0 and leaves the total empty.
            if (dlTotal > 0) progress.totalBytes = base + static_cast<std::uint64_t>(dlTotal);
            t->job.onProgress(progress);
        }
        // Any other value would make curl abort the transfer.
        return 0;
    }

    // Flushes and closes the body file; the error text, empty when the bytes are on the device.
    std::string CloseFile() {
        if (!file) return {};
        bool ok = std::fflush(file) == 0;
        // Each step runs even if an earlier one failed, because the file must be closed in any
        // case. fflush hands the bytes to the system and fsync sends them on to the device.
        ok = ::fsync(::fileno(file)) == 0 && ok;
        // Saved now, since fclose may change errno.
        int error = errno;
        ok = std::fclose(file) == 0 && ok;
        // Keeps the destructor from closing the file a second time.
        file = nullptr;
        return ok ? std::string()
                  : fmt::format("cannot write {}: {}", job.request.bodyFile, std::strerror(error));
    }
};

CurlWorker::CurlWorker() {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Must exist before the thread starts, because Run reads it at once.
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // The multi handle may be freed only after the thread has ended. By then Run has detached
    // every transfer and answered it as cancelled.
    if (thread_.joinable()) thread_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// May be called from any thread. The handler runs on the worker thread and can fire before this
// call has returned the id.
std::uint64_t CurlWorker::Submit(Job job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->job = std::move(job);
    std::uint64_t id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        transfer->id = id;
        ++active_;
        incoming_.push_back(std::move(transfer));
    }
    // Ends the worker's poll at once, which could otherwise last up to a second.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

// Only records the wish. The worker later completes the request with Cancelled, or ignores the id
// if that request has already finished.
void CurlWorker::Cancel(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        cancelRequests_.insert(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

std::size_t CurlWorker::ActiveCount() const {
    std::lock_guard lock(mutex_);
    // Counts queued and running requests, from Submit until Finish.
    return active_;
}

// Called on the worker thread. On any failure the handler is told through Finish and the transfer
// is freed on return, without reaching the running list.
void CurlWorker::Start(std::unique_ptr<Transfer> owned) {
    Transfer& t = *owned;
    const HttpRequest& request = t.job.request;
    auto invalid = [&](std::string message) {
        HttpResponse response;
        response.error = HttpError::InvalidRequest;
        response.errorMessage = std::move(message);
        Finish(&t, std::move(response));
    };
    if (request.url.empty()) return invalid("URL is empty");
    // A space or line break in the method would break up the request line.
    if (request.method.empty() || HasLineBreak(request.method) ||
        request.method.find(' ') != std::string::npos)
        return invalid(fmt::format("Invalid method '{}'", request.method));
    for (const auto& [name, value] : request.headers.fields()) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            return invalid(fmt::format("Invalid header '{}'", name));
        // curl sends "Name;" as a field with an empty value; "Name:" would remove the field.
        std::string field = value.empty() ? name + ";" : name + ": " + value;
        // curl copies the string, so the temporary may go.
        t.headerList = curl_slist_append(t.headerList, field.c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    if (!request.headers.Contains("Expect")) t.headerList = curl_slist_append(t.headerList, "Expect:");
    if (t.ToFile()) {
        if (HasLineBreak(request.bodyFile) || HasLineBreak(request.ifRange))
            return invalid("Invalid body file or validator");
        t.existingBytes = FileSize(request.bodyFile);
        // A Range header set by the caller takes precedence. Otherwise 500 stored bytes ask for
        // "bytes=500-".
        if (t.existingBytes > 0 && !request.headers.Contains("Range")) {
            t.headerList =
                curl_slist_append(t.headerList, fmt::format("Range: bytes={}-", t.existingBytes).c_str());
            // With If-Range the server sends the rest only if its copy still matches. Otherwise it
            // sends everything with status 200, and PlaceBody then starts the file afresh.
            if (!request.ifRange.empty())
                t.headerList = curl_slist_append(t.headerList, ("If-Range: " + request.ifRange).c_str());
        }
    }

    t.easy = curl_easy_init();
    if (!t.easy) return invalid("Cannot create a transfer");
    CURL* e = t.easy;
    // Lets Run find the transfer again from the easy handle curl reports as done.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps curl from using signals for timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect cannot lead to another scheme, such as file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A file is resumed by byte ranges of what is stored, so its body travels as it is.
    if (!t.ToFile()) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // At least 1 ms (0 would mean none) and at most a day, so no value overflows the option.
    double timeoutMs = std::ceil(t.job.timeoutSeconds * 1000.0);
    // 1.2345 s becomes 1235 ms. NaN and infinity turn into a day, and zero or a negative number
    // into 1 ms.
    if (!std::isfinite(timeoutMs) || timeoutMs > 86400000.0) timeoutMs = 86400000.0;
    if (timeoutMs < 1.0) timeoutMs = 1.0;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    // An announced length over the cap fails before any byte; a resumed file needs only the rest.
    std::uint64_t maxAnnounced = t.job.maxBodyBytes;
    // With a limit of 1000 and 400 bytes stored, 600 may be announced. A file already at the limit
    // keeps the full allowance, as a whole answer could replace it; OnBody still counts the real
    // bytes.
    if (t.ToFile() && t.existingBytes < maxAnnounced) maxAnnounced -= t.existingBytes;
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxAnnounced));
    if (!t.job.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, t.job.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);

    const std::string& method = request.method;
    // A GET that carries a body takes the last branch, where the body is attached and the method
    // name is set explicitly.
    if (method == "GET" && request.body.empty()) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
        // POST, PUT and PATCH send a length even for an empty body, whereas a DELETE without one
        // sends no body at all.
        if (method == "POST" || method == "PUT" || method == "PATCH" || !request.body.empty()) {
            // The body lives in the transfer, which outlives the exchange.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
        }
    }

    CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    if (added != CURLM_OK)
        return invalid(fmt::format("Cannot start the transfer: {}", curl_multi_strerror(added)));
    // Stored only after curl accepted the handle, so each entry in the list is attached to the
    // multi handle, as removeRunning needs.
    running_.push_back(std::move(owned));
}

// Turns curl's result code and the collected state into one response. File errors are tested
// first, then the size limit, then curl's own code and last the HTTP status.
HttpResponse CurlWorker::ResultOf(Transfer& t, int code) {
    HttpResponse response = std::move(t.response);
    char* effective = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        response.effectiveUrl = effective;
    // The buffer holds the more detailed text when curl filled it; otherwise the general text for
    // the code is used.
    std::string curlText =
        t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(static_cast<CURLcode>(code));

    long answered = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &answered);
    // A whole answer without a body still replaces what the file held.
    if (code == CURLE_OK && t.ToFile() && !t.bodyPlaced && answered >= 200 && answered < 300 &&
        answered != 206 && !t.PlaceBody() && t.fileError.empty())
        t.fileError = "cannot place the body";
    // Closed before the size is read below, so buffered bytes are counted.
    const std::string closeError = t.CloseFile();
    if (t.ToFile()) {
        // Filled in even for a failed transfer, telling the caller how much is stored for a later
        // resume.
        response.fileBytes = FileSize(t.job.request.bodyFile);
        response.resumed = t.appending;
    }

    // Clears status and body, so a partial answer cannot pass for a complete one. Headers and file
    // size stay.
    auto fail = [&](HttpError error, std::string message) {
        response.error = error;
        response.errorMessage = std::move(message);
        response.statusCode = 0;
        response.body.clear();
        return std::move(response);
    };
    // When a callback stops the transfer, curl only knows that a write failed; the recorded text
    // says why.
    if (!t.fileError.empty()) return fail(HttpError::Network, t.fileError);
    if (!closeError.empty()) return fail(HttpError::Network, closeError);
    // Two routes lead here: OnBody counted too many bytes, or curl saw an announced length over
    // the limit.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return fail(HttpError::TooLarge,
                    fmt::format("Response body exceeds the limit of {} bytes", t.job.maxBodyBytes));
    switch (code) {
        case CURLE_OK:
            break;
        case CURLE_OPERATION_TIMEDOUT:
            return fail(HttpError::Timeout, curlText);
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return fail(HttpError::InvalidRequest, curlText);
        default:
            return fail(HttpError::Network, curlText);
    }
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = static_cast<int>(status);
    // An unfollowed redirect is no error; the caller gets its target and can decide.
    if (status >= 300 && status < 400 && !t.job.request.followRedirects) {
        char* location = nullptr;
        if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            response.redirectUrl = location;
    }
    // Unlike a failed transfer, an HTTP error keeps its status, headers and body.
    if (status >= 400) {
        response.error = HttpError::Protocol;
        response.errorMessage = t.statusLine.empty() ? fmt::format("HTTP {}", status) : t.statusLine;
    } else {
        response.error = HttpError::None;
    }
    return response;
}

void CurlWorker::Finish(Transfer* t, HttpResponse response) {
    // Moved out so that the handler runs from a local and can take the response by move.
    auto complete = std::move(t->job.onComplete);
    t->job.onProgress = nullptr;
    {
        std::lock_guard lock(mutex_);
        // Lowered before the handler runs, so a handler asking ActiveCount no longer counts its
        // own request. The lock is released by then, so it may also submit or cancel.
        --active_;
    }
    if (!complete) return;
    try {
        complete(std::move(response));
    } catch (...) {
        Debug::LogError("[HttpClient] completion handler failed: " +
                        DescribeException(std::current_exception()));
    }
}

void CurlWorker::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    auto removeRunning = [&](Transfer* t) {
        // Detaching comes first, because the handle must leave the multi handle before the
        // transfer's destructor cleans it up.
        curl_multi_remove_handle(multi, t->easy);
        auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& p) { return p.get() == t; });
        std::unique_ptr<Transfer> owned = std::move(*it);
        running_.erase(it);
        return owned;
    };
    auto cancelled = [](std::string message) {
        HttpResponse response;
        response.error = HttpError::Cancelled;
        response.errorMessage = std::move(message);
        return response;
    };

    for (;;) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        std::unordered_set<std::uint64_t> cancels;
        bool stopping;
        {
            std::lock_guard lock(mutex_);
            // Swapping empties the shared queues in a moment, so Submit and Cancel never wait for
            // network work or handlers.
            incoming.swap(incoming_);
            cancels.swap(cancelRequests_);
            stopping = stopping_;
        }
        // On shutdown, queued and running requests alike get a Cancelled completion, so no caller
        // is left without an answer.
        if (stopping) {
            for (auto& t : incoming)
                Finish(t.get(), cancelled("Request cancelled: the HTTP client shut down"));
            while (!running_.empty()) {
                auto owned = removeRunning(running_.back().get());
                Finish(owned.get(), cancelled("Request cancelled: the HTTP client shut down"));
            }
            return;
        }
        for (auto& t : incoming) {
            // Cancelled before it began, so no connection is opened. Erasing the id leaves only
            // those of running or finished requests for the loop below.
            if (cancels.erase(t->id)) {
                Finish(t.get(), cancelled("Request cancelled"));
                continue;
            }
            Start(std::move(t));
        }
        for (std::uint64_t id : cancels) {
            auto it =
                std::find_if(running_.begin(), running_.end(), [&](const auto& p) { return p->id == id; });
            if (it == running_.end()) continue;  // already finished
            auto owned = removeRunning(it->get());
            Finish(owned.get(), cancelled("Request cancelled"));
        }

        int stillRunning = 0;
        // Does whatever work is possible without waiting, and runs the body, header and progress
        // callbacks from inside this call.
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // Copied out now, as curl's message is no longer valid once the handle is removed
            // below.
            int code = msg->data.result;
            HttpResponse response = ResultOf(*t, code);
            auto owned = removeRunning(t);
            Finish(owned.get(), std::move(response));
        }
        // Sleeps until a socket is ready, curl has a timeout due, a wakeup arrives or a second
        // passes. A wakeup sent before this call is not lost: it makes the poll return at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace engine
