/*
 * Sends HTTP requests through libcurl and passes each piece of the answer to a sink as it arrives.
 * For each request, `stream` sets up the client's one easy handle and drives it on a multi handle,
 * in a loop that watches the clock for time limits and a stop. The callbacks run inside that loop,
 * on the calling thread, and share their state through an `Exchange` on its stack. `send` is
 * `stream` with a sink that collects the body. Since a client has a single easy handle, it can
 * carry one request at a time.
 */
#include "base/http.hpp"

#include <algorithm>
#include <exception>
#include <new>

#include <unistd.h>

#include "base/curl_library.hpp"
#include "base/scope_exit.hpp"
#include "base/url.hpp"

namespace vendarilo {
namespace {

constexpr const char* user_agent = "Vendarilo desktop";
constexpr long most_redirects = 5;
constexpr long buffer_size = 512L * 1024;

/// How often a waiting request looks at the clock.
constexpr int poll_milliseconds = 100;

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

/// One request on its way: what libcurl's callbacks share.
struct Exchange {
    CURL* easy;
    const HttpRequest& request;
    const HttpSink& sink;
    std::uint64_t sent = 0;
    bool moved_bytes = false;
    bool final_head_arrived = false;
    bool redirects = false;

    /// An exception must not unwind through libcurl.
    std::exception_ptr thrown;

    int status() const {
        long code = 0;
        curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return static_cast<int>(code);
    }
};

// Follows the heads as they arrive, line by line, to learn when the last one is complete. With a
// redirect, a 302 that has a Location line sets `redirects`, so its blank line does not count. The
// status line of the 200 that follows clears the flag, and its blank line sets
// `final_head_arrived`. Interim answers such as 100 stay below the 200 limit.
std::size_t on_header(const char* data, std::size_t /*one*/, std::size_t size, Exchange* exchange) {
    const std::string_view line(data, size);
    exchange->moved_bytes = true;
    if (line.starts_with("HTTP/")) exchange->redirects = false;
    if (ascii_lower(line).starts_with("location:")) exchange->redirects = exchange->status() / 100 == 3;
    if (trim(line).empty() && exchange->status() >= 200 && !exchange->redirects) exchange->final_head_arrived = true;
    return size;
}

std::size_t on_body(const char* data, std::size_t /*one*/, std::size_t size, Exchange* exchange) {
    exchange->moved_bytes = true;
    try {
        // Any count other than `size` makes libcurl break off the transfer, which is how a sink
        // that answers false ends it.
        return exchange->sink(exchange->status(), {data, size}) ? size : 0;
    } catch (...) {
        exchange->thrown = std::current_exception();
        return 0;
    }
}

std::size_t on_upload(char* buffer, std::size_t /*one*/, std::size_t size, Exchange* exchange) {
    const auto body = exchange->request.file_body.value_or(HttpFileBody{});
    // Never asks for more than the announced size, so bytes added to the file during the upload
    // are not sent. When everything has gone out, this is 0, which tells libcurl that the body is
    // complete.
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, body.size - exchange->sent));
    if (wanted == 0) return 0;
    // Reading at a given offset leaves the descriptor's own position alone, so a rewind only has
    // to change `sent`.
    const auto count = retry_interrupted(
        [&] { return ::pread(body.file->descriptor(), buffer, wanted, static_cast<off_t>(exchange->sent)); });
    // A file that became shorter would leave the server waiting for the rest.
    if (count <= 0) return CURL_READFUNC_ABORT;
    exchange->sent += static_cast<std::uint64_t>(count);
    exchange->moved_bytes = true;
    return static_cast<std::size_t>(count);
}

/// libcurl rewinds after a redirect, and when a kept connection turns out to be closed.
int on_rewind(Exchange* exchange, curl_off_t offset, int /*from_start*/) {
    exchange->sent = static_cast<std::uint64_t>(offset);
    return CURL_SEEKFUNC_OK;
}

Result<HeaderList> header_list(const HttpRequest& request) {
    // Waiting for "100 Continue" would cost a round trip for every upload.
    HeaderList list(curl().slist_append(nullptr, "Expect:"), curl().slist_free_all);
    for (const auto& [name, value] : request.headers) {
        const auto line = fmt::format("{}: {}", name, value);
        // A line break inside a value would end the header early and let the rest pass for another
        // one.
        if (line.find_first_of("\r\n") != std::string::npos) return fail("a header holds a line break");
        if (!list || !curl().slist_append(list.get(), line.c_str())) throw std::bad_alloc();
    }
    return list;
}

// The limits set here hold for the whole chain of redirects: at most five of them, and none to a
// scheme other than HTTP or HTTPS.
void set_address(CURL* easy, const std::string& address, const Url& url) {
    curl().easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(easy, CURLOPT_MAXREDIRS, most_redirects);
#if CURL_AT_LEAST_VERSION(7, 85, 0)
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS, long{CURLPROTO_HTTP | CURLPROTO_HTTPS});
#endif
    if (url.is_loopback()) curl().easy_setopt(easy, CURLOPT_PROXY, "");
}

void set_body(CURL* easy, Exchange& exchange) {
    const auto& request = exchange.request;
    if (request.file_body) {
        curl().easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl().easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.file_body->size));
        curl().easy_setopt(easy, CURLOPT_READFUNCTION, &on_upload);
        curl().easy_setopt(easy, CURLOPT_READDATA, &exchange);
        curl().easy_setopt(easy, CURLOPT_SEEKFUNCTION, &on_rewind);
        curl().easy_setopt(easy, CURLOPT_SEEKDATA, &exchange);
    } else if (request.method == "POST" || request.method == "PUT" || !request.body.empty()) {
        // The size is given explicitly, so a body may contain zero bytes. libcurl does not copy
        // the data of the next option, so the request must stay alive until the transfer ends.
        curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl().easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    // A POST is left to libcurl, which turns it into a GET where a redirect asks for that.
    if (request.method != "POST" || request.file_body) {
        // The upload option alone would send a PUT, so a POST with a file body also needs its
        // method named here.
        curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
}

void set_callbacks(CURL* easy, Exchange& exchange) {
    curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &on_header);
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
    // Without this, the "200" with which a proxy accepts a tunnel would reach `on_header` and pass
    // for the final head.
    curl().easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
}

// Drives one transfer to its end, and gives a timeout both when a limit is passed and when the
// clock is stopped.
CURLcode perform(CURLM* multi, Exchange& exchange, Clock& clock, const HttpLimits& limits) {
    if (curl().multi_add_handle(multi, exchange.easy) != CURLM_OK) return CURLE_FAILED_INIT;
    // Runs on every way out, so the easy handle is free for the next request, while the multi
    // handle can keep the connection open for it.
    const ScopeExit remove([&] { curl().multi_remove_handle(multi, exchange.easy); });

    const auto started = clock.now();
    auto last_moved = started;
    while (!clock.stopped()) {
        int count = 0;
        if (curl().multi_perform(multi, &count) != CURLM_OK) return CURLE_FAILED_INIT;
        // The multi handle holds just this one transfer, so any message is about it. It is read
        // before the limits are tested, so a transfer that finishes in this round counts as done
        // even if it was slow.
        if (const auto* const done = curl().multi_info_read(multi, &count)) return done->data.result;

        const auto now = clock.now();
        if (std::exchange(exchange.moved_bytes, false)) last_moved = now;
        // Silence is measured from the last round that moved bytes, the total from the start. With
        // a silence limit of 30 s and the last bytes at 12 s, the request ends at the first look
        // from 42 s on, however much of the total is left.
        if (now - last_moved >= limits.silence || (limits.total && now - started >= *limits.total)) break;
        // Returns early when the connection has something to do. Otherwise the short timeout
        // brings the loop back to see a stopped clock.
        curl().multi_poll(multi, nullptr, 0, poll_milliseconds, nullptr);
    }
    return CURLE_OPERATION_TIMEDOUT;
}

}  // namespace

// Members are destroyed in reverse order, so the easy handle goes before the multi handle, as
// libcurl wants it.
struct HttpClient::Handles {
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi{curl().multi_init(), curl().multi_cleanup};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl().easy_init(), curl().easy_cleanup};
};

HttpClient::HttpClient(Clock& clock, HttpLimits limits) : clock_(&clock), limits_(limits) {
    // Creating the handles calls `curl()`, so the first client in the process loads libcurl here
    // if nothing else has.
    handles_ = std::make_unique<Handles>();
    if (!handles_->multi || !handles_->easy) throw std::bad_alloc();
}

HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;
HttpClient::~HttpClient() = default;

Result<HttpResponse> HttpClient::send(const HttpRequest& request) {
    std::string body;
    auto response = TRY(stream(request, [&](int /*status*/, std::string_view bytes) {
        body += bytes;
        // Answering false ends the transfer, but the head has arrived by then, so the caller gets
        // a response that is not complete and no error. With a limit of 1000, pieces of 900 and
        // 200 bytes give a body of 1100.
        return body.size() <= limits_.body_size;
    }));
    response.body = std::move(body);
    return response;
}

Result<HttpResponse> HttpClient::stream(const HttpRequest& request, const HttpSink& sink) {
    const auto url = Url::parse(request.url);
    if (!url) return fail("the address is not valid");
    const auto headers = TRY(header_list(request));

    auto* const easy = handles_->easy.get();
    Exchange exchange{easy, request, sink};
    // Clears the options of the request before, whose pointers led to an exchange and a header
    // list that are gone. Open connections survive a reset.
    curl().easy_reset(easy);
    set_address(easy, request.url, *url);
    set_body(easy, exchange);
    set_callbacks(easy, exchange);
    curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    curl().easy_setopt(easy, CURLOPT_USERAGENT, user_agent);
    // Keeps libcurl from using signals for its timeouts, which would not suit a process with
    // several threads.
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_BUFFERSIZE, buffer_size);
    curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect / 1ms));

    const auto outcome = perform(handles_->multi.get(), exchange, *clock_, limits_);
    // Comes before the outcome is judged, because libcurl saw only a refused write and would
    // report that in place of the sink's exception.
    if (exchange.thrown) std::rethrow_exception(exchange.thrown);
    // Once the final head is in, a broken transfer still gives a response, so the caller learns
    // the status and sees from `complete` that the body was cut short. Before that there is no
    // answer to give, only the error.
    if (outcome != CURLE_OK && !exchange.final_head_arrived) return fail(curl().easy_strerror(outcome));
    return HttpResponse{.status = exchange.status(), .complete = outcome == CURLE_OK};
}

}  // namespace vendarilo
