#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::cloud {

// Request line and the headers the server acts on, parsed from the text before the blank line.
struct HttpRequestHead {
    std::string method;
    std::string target;
    std::size_t contentLength = 0;
    bool expectContinue = false;

    // Parses head (without the final blank line). On failure returns false with the HTTP status to
    // answer and a short reason.
    static bool parse(std::string_view head, HttpRequestHead& out, int& status, std::string& reason);
};

}  // namespace qv::cloud
