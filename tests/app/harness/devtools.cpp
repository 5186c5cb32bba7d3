/*
 * Puts one DevTools request to one page and waits for the answer. ask_devtools fetches the list of
 * targets over HTTP, picks the first page whose address the caller accepts, and opens a WebSocket
 * to it for a single exchange. Since each call makes its own connection, calls share no state. A
 * failure at any step is handed back as a Result, so that callers can poll.
 */
#include "tests/app/harness/devtools.hpp"

#include <sys/socket.h>
#include <sys/time.h>

#include "base/http.hpp"
#include "base/socket.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

/// As much of a WebSocket client as DevTools needs: whole text messages.
class WebSocket {
public:
    static Result<WebSocket> open(std::uint16_t port, std::string_view path) {
        WebSocket socket(TRY(connect_to_port(port)));
        // Dividing by 1s gives whole seconds. The limit holds for each single read, so a page that
        // falls silent makes the read fail instead of blocking for good.
        const timeval limit{.tv_sec = 2 * patience / 1s};
        ::setsockopt(socket.file_.descriptor(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);

        TRY(
            socket.file_.write_all(fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                               "Connection: Upgrade\r\nUpgrade: websocket\r\n"
                                               "Sec-WebSocket-Version: 13\r\n"
                                               "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\n\r\n",
                                               path)));
        // Read byte by byte up to the blank line, because whatever follows it already belongs to
        // the first frame and must be left for receive.
        std::string head;
        while (!head.ends_with("\r\n\r\n")) head += TRY(socket.read(1));
        if (!head.starts_with("HTTP/1.1 101")) return fail(head);
        return socket;
    }

    Result<> send(std::string_view text) const {
        // A final text frame. Its length takes the shortest of three forms, and its mask of zeros changes nothing.
        const auto size = text.size();
        // A text of 5 bytes puts 5 into the second byte and needs no more. One of 300 bytes puts
        // 126 there, followed by 0x01 0x2c, the highest byte first. From 65536 bytes on it is 127
        // and eight bytes. The 0x80 marks the frame as masked, as a client's frames must be.
        const int extra_bytes = size < 126 ? 0 : size < 0x10000 ? 2 : 8;
        std::string frame{'\x81', static_cast<char>(0x80 | (extra_bytes == 0 ? size : extra_bytes == 2 ? 126 : 127))};
        for (int byte = extra_bytes - 1; byte >= 0; --byte) frame += static_cast<char>(size >> (8 * byte));
        TRY(file_.write_all(frame.append(4, '\0').append(text)));
        return {};
    }

    Result<std::string> receive() const {
        // The two header bytes are read as one number, of which the low seven bits are the length:
        // 0x8105 gives 5. The values 126 and 127 say that the length itself follows, in two or
        // eight bytes. Each message is expected in one unmasked frame.
        auto size = TRY(read_number(2)) & 0x7f;
        if (size >= 126) size = TRY(read_number(size == 126 ? 2 : 8));
        return read(size);
    }

private:
    explicit WebSocket(File file) : file_(std::move(file)) {}

    Result<std::string> read(std::size_t count) const {
        std::string bytes(count, '\0');
        // One read may bring fewer bytes than asked for, so the span shrinks until it is full. A
        // count of zero never touches the socket.
        for (std::span<char> rest(bytes); !rest.empty();) {
            const auto piece = TRY(file_.read(rest));
            if (piece.empty()) return fail("DevTools closed the connection");
            rest = rest.subspan(piece.size());
        }
        return bytes;
    }

    Result<std::size_t> read_number(std::size_t byte_count) const {
        const auto bytes = TRY(read(byte_count));
        std::size_t number = 0;
        // Without the cast, a byte from 0x80 up could be negative where char is signed, and would
        // set all the higher bits.
        for (const char byte : bytes) number = number << 8 | static_cast<unsigned char>(byte);
        return number;
    }

    File file_;
};

Result<std::string> find_page(std::uint16_t port, const PageChoice& is_meant) {
    Clock clock;
    const auto listing =
        TRY(HttpClient(clock, {.total = patience}).send({.url = fmt::format("http://127.0.0.1:{}/json/list", port)}));
    const auto targets = TRY(parse_json(listing.body));
    for (const auto& target : elements(targets)) {
        if (member(target, "type") == "page" && is_meant(text_of(member(target, "url")).value_or(""))) {
            return text_of(member(target, "id")).value_or("");
        }
    }
    // This also happens while the page is still to come, so a caller that waits for it has to try
    // again.
    return fail("the application has no such page");
}

}  // namespace

Result<Json> ask_devtools(std::uint16_t port, const PageChoice& is_meant, const std::string& method,
                          const Json& parameters) {
    const auto socket = TRY(WebSocket::open(port, "/devtools/page/" + TRY(find_page(port, is_meant))));
    TRY(socket.send(json_text(Json{{"id", 1}, {"method", method}, {"params", parameters}})));
    // Messages with neither error nor result are events and are passed over. The connection
    // carries only one request, so the answer's id need not be compared.
    while (true) {
        const auto message = TRY(parse_json(TRY(socket.receive())));
        if (message.contains("error")) return fail(json_text(message["error"]));
        if (message.contains("result")) return message["result"];
    }
}

}  // namespace vendarilo::test
