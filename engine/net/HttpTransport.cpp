/*
 * Holds the process-wide transport in a function-local static that starts as the null one, so
 * get() has an object to return from the first call.
 */
#include "net/HttpTransport.h"

namespace qv {
namespace {
std::unique_ptr<HttpTransport>& slot() {
    static std::unique_ptr<HttpTransport> transport = std::make_unique<NullHttpTransport>();
    return transport;
}
}  // namespace

HttpTransport& HttpTransport::get() { return *slot(); }

void HttpTransport::install(std::unique_ptr<HttpTransport> transport) {
    // Assigning destroys the previous transport, so a reference obtained earlier from get() must
    // no longer be used.
    slot() = transport ? std::move(transport) : std::make_unique<NullHttpTransport>();
}

HttpResponse NullHttpTransport::perform(const HttpTransfer& transfer) {
    HttpResponse r;
    if (transfer.request) r.tag = transfer.request->tag;
    r.error = "no HTTP transport installed";
    return r;
}

}  // namespace qv
