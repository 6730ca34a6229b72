/*
 * Turns the head of an HTTP request into the few fields the server needs, or into an error status
 * with a reason. parse() cuts the text line by line as views, checks the request line first, then
 * walks the headers. Names are lowercased before comparison, and headers without a special meaning
 * are checked for form and skipped. The first violation ends parsing through fail(), so out may
 * then be partly filled.
 */
#include "cloud/HttpRequestHead.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace qv::cloud {

namespace {

// The cast matters: passing a negative char to isalnum is undefined behaviour.
bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!isTokenChar(c)) return false;
    return true;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Always returns false, so that parse() can set status and reason and leave in one statement.
bool fail(int& status, std::string& reason, int code, std::string_view why) {
    status = code;
    reason = why;
    return false;
}

}  // namespace

bool HttpRequestHead::parse(std::string_view head, HttpRequestHead& out, int& status, std::string& reason) {
    out = HttpRequestHead();
    auto lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    head = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);

    const auto sp1 = requestLine.find(' ');
    // For "GET / HTTP/1.1" sp1 is 3 and sp2 is 5, giving a target of length 5 - 3 - 1 = 1. With no
    // first space, sp2 becomes npos too, and the check below rejects the line.
    const auto sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || requestLine.find(' ', sp2 + 1) != std::string_view::npos)
        return fail(status, reason, 400, "malformed request line");
    const std::string_view method = requestLine.substr(0, sp1);
    const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = requestLine.substr(sp2 + 1);
    if (!isToken(method)) return fail(status, reason, 400, "malformed method");
    if (target.empty() || target.front() != '/') return fail(status, reason, 400, "malformed target");
    // Control characters and DEL are refused; bytes from 0x80 up pass, as the cast keeps them from
    // comparing as negative.
    for (char c : target)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return fail(status, reason, 400, "malformed target");
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return fail(status, reason, 505, "unsupported HTTP version");
    out.method = method;
    out.target = target;

    // Kept optional to tell a header not yet seen from an explicit length of 0.
    std::optional<std::size_t> length;
    while (!head.empty()) {
        lineEnd = head.find("\r\n");
        const std::string_view line = head.substr(0, lineEnd);
        // A last line without CRLF takes all the remaining text and empties head, which ends the
        // loop.
        head = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
        const auto colon = line.find(':');
        // A name must be a token right before the colon; folded continuation lines are refused.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
            return fail(status, reason, 400, "malformed header line");
        const std::string name = lower(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (name == "content-length") {
            std::size_t n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The whole value must be digits: "12x" stops at the x and is refused, and so are
            // "+5", "-5" and a number too large for size_t.
            if (value.empty() || ec != std::errc() || end != value.data() + value.size())
                return fail(status, reason, 400, "malformed Content-Length");
            // Repeated headers pass if they agree: 5 and 5 is accepted, 5 and 6 is not.
            if (length && *length != n) return fail(status, reason, 400, "conflicting Content-Length");
            length = n;
        } else if (name == "transfer-encoding") {
            // Chunked bodies are not supported, so any Transfer-Encoding is refused, even beside a
            // Content-Length.
            return fail(status, reason, 411, "send the body with Content-Length");
        } else if (name == "expect") {
            if (lower(value) != "100-continue") return fail(status, reason, 417, "unsupported Expect");
            out.expectContinue = true;
        }
    }
    out.contentLength = length.value_or(0);
    return true;
}

}  // namespace qv::cloud
