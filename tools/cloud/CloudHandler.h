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
// The path may carry a prefix (the game appends the call path to its configured address). The query call
// also takes its fields as a JSON body by POST. Bad requests get a 4xx status and {"code":N,"message":...}.
class CloudHandler {
public:
    static constexpr std::size_t kMaxNameBytes = 256;  // gameId and key

    explicit CloudHandler(CloudStore& store) : store_(store) {}

    CloudResponse handle(std::string_view method, std::string_view target, std::string_view body);

    static CloudResponse error(int status, std::string_view message);

private:
    CloudResponse query(std::string_view method, std::string_view queryText, std::string_view body);
    CloudResponse update(std::string_view method, std::string_view body);

    CloudStore& store_;
};

}  // namespace qv::cloud
