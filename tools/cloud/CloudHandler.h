#pragma once

#include <string>
#include <string_view>

#include "cloud/CloudStore.h"

namespace qv::cloud {

struct CloudResponse {
    int status = 200;
    std::string body;   // JSON text
    std::string allow;  // for 405: the methods the path accepts
};

// The two calls of the key-value service, independent of sockets:
//   GET  .../api/player/kv/query?gameId=G&uid=N&key=K  -> {"code":200,"data":{"value":"..."}} or data null
//   POST .../api/player/kv/update {"gameId","uid","key","value"} -> {"code":200,"data":null}
// Paths are matched exactly, after the server's configured prefix (the game appends the call path to
// its configured address, which may carry one, e.g. "/save"); nothing else is served. The query call
// also takes its fields as a JSON body by POST. Bad requests get a 4xx status and {"code":N,"message":...}.
class CloudHandler {
public:
    static constexpr std::size_t kMaxNameBytes = 256;  // gameId and key

    // `pathPrefix`: "" or a path such as "/save" (no trailing slash) that every call path follows.
    explicit CloudHandler(CloudStore& store, std::string pathPrefix = "")
        : store_(store), pathPrefix_(std::move(pathPrefix)) {}

    CloudResponse handle(std::string_view method, std::string_view target, std::string_view body);

    static CloudResponse error(int status, std::string_view message);

private:
    CloudResponse query(std::string_view method, std::string_view queryText, std::string_view body);
    CloudResponse update(std::string_view method, std::string_view body);

    CloudStore& store_;
    std::string pathPrefix_;
};

}  // namespace qv::cloud
