/*
 * Reads requests from a socket and writes the head of a response. `next` takes the request line,
 * the headers and the body in that order, and a failure in one of them ends it with nothing. The
 * steps share `unread_`, which holds bytes that arrived beyond the current line, so the body or
 * the next request on the same connection begins there.
 */
#include "standins/service/http_wire.hpp"

#include <array>
#include <charconv>

#include "base/text.hpp"
#include "base/url.hpp"

namespace vendarilo::standin {
namespace {

constexpr std::size_t longest_line = std::size_t{64} * 1024;
// The limit holds for the body as a whole, so the chunks of a chunked body count together.
constexpr std::size_t largest_body = std::size_t{1024} * 1024 * 1024;

/// The text before the first separator and the text after it.
std::pair<std::string_view, std::string_view> cut_at(std::string_view text, char separator) {
    const auto place = text.find(separator);
    if (place == std::string_view::npos) return {text, {}};
    return {text.substr(0, place), text.substr(place + 1)};
}

// "GET /a%20b?x=1 HTTP/1.1" gives the path "/a b" and the query x = "1", while the target stays
// encoded. The query is cut before it is decoded, so an encoded "&" or "=" remains part of its
// value. Of a repeated name, the last value stays.
std::optional<Request> from_request_line(std::string_view line) {
    const auto words = split(line, ' ');
    if (words.size() != 3) return std::nullopt;
    const auto [path, query] = cut_at(words[1], '?');
    Request request{.method = std::string(words[0]), .target = std::string(words[1]), .path = percent_decode(path)};
    for (const auto pair : split(query, '&')) {
        const auto [name, value] = cut_at(pair, '=');
        if (!name.empty()) request.query[percent_decode(name)] = percent_decode(value);
    }
    return request;
}

/// The drive program copies these words into its log, where the application looks for them.
std::string_view reason_for(int status) {
    switch (status) {
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 413: return "Content Too Large";
        case 507: return "Insufficient Storage";
        default: return "Answer";
    }
}

}  // namespace

std::optional<Request> RequestReader::next() {
    auto request = from_request_line(line().value_or(""));
    if (!request || !read_headers(*request) || !read_body(*request)) return std::nullopt;
    return request;
}

std::optional<std::string> RequestReader::line() {
    std::array<char, 4096> buffer{};
    while (unread_.size() < longest_line) {
        // The search covers all unread bytes after each read, so a line end that is split over two
        // reads is still found.
        if (const auto end = unread_.find("\r\n"); end != std::string::npos) {
            auto text = unread_.substr(0, end);
            unread_.erase(0, end + 2);
            return text;
        }
        const auto bytes = read_some(buffer);
        if (bytes.empty()) break;
        unread_ += bytes;
    }
    return std::nullopt;
}

bool RequestReader::read_headers(Request& request) {
    while (const auto text = line()) {
        if (text->empty()) return true;
        const auto [name, value] = cut_at(*text, ':');
        request.headers[ascii_lower(name)] = trim(value);
    }
    return false;
}

bool RequestReader::read_body(Request& request) {
    // A client that expects this answer may hold its body back until it comes, so it must go out
    // before the first read of the body.
    if (request.header("expect") == "100-continue" && !socket_.write_all("HTTP/1.1 100 Continue\r\n\r\n")) return false;
    if (request.header("transfer-encoding") == "chunked") return read_chunks(request.body);
    return append_bytes(request.body, parse_integer<std::size_t>(request.header("content-length")).value_or(0));
}

bool RequestReader::read_chunks(std::string& body) {
    while (const auto text = line()) {
        std::size_t size = 0;
        // The size is hexadecimal and parsing stops at the first other character: "1a;x=y" gives
        // 26.
        if (std::from_chars(text->data(), text->data() + text->size(), size, 16).ec != std::errc{}) return false;
        // An empty line follows the bytes of each chunk, and also the final chunk of size 0. A
        // connection that ends here gives no line, which differs from "" and fails as well.
        if (!append_bytes(body, size) || line() != "") return false;
        if (size == 0) return true;
    }
    return false;
}

bool RequestReader::append_bytes(std::string& body, std::size_t count) {
    // Written as a subtraction because `body.size() + count` could overflow; the body never
    // exceeds the limit, so this cannot wrap.
    if (count > largest_body - body.size()) return false;
    const auto end = body.size() + count;
    // Bytes already received come first. With 10 unread and a count of 4, 6 stay for what follows;
    // with a count of 100, all 10 move and the loop reads the other 90 straight into the body.
    body.append(unread_, 0, count);
    unread_.erase(0, count);

    auto filled = body.size();
    body.resize(end);
    while (filled < end) {
        const auto bytes = read_some(std::span(body).subspan(filled));
        if (bytes.empty()) return false;
        filled += bytes.size();
    }
    return true;
}

std::string_view RequestReader::read_some(std::span<char> buffer) {
    if (waits_) waits_->until_readable(socket_);
    return socket_.read(buffer).value_or("");
}

std::string response_head(const Response& response, std::size_t body_size) {
    auto head = fmt::format("HTTP/1.1 {} {}\r\n", response.status,
                            response.reason ? std::string_view(*response.reason) : reason_for(response.status));
    for (const auto& [name, value] : response.headers) head += fmt::format("{}: {}\r\n", name, value);
    // A length that the handler set wins over the real size. A 204 has no body, so it gets no
    // length.
    if (response.status != 204 && !response.headers.contains("Content-Length")) {
        head += fmt::format("Content-Length: {}\r\n", body_size);
    }
    return head + "\r\n";
}

}  // namespace vendarilo::standin
