// quorvex-cloud-load: clients that each write and read back their own record on a set of
// quorvex-cloud servers for a bounded time, then check every acknowledged write in the database.
// A measuring tool for loopback (scripts/cloud-load.sh), not a test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/CloudStore.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kTimeoutMs = 5000;  // a request without an answer by then counts as unanswered
constexpr auto kBackoff = std::chrono::milliseconds(50);  // after a refusal or a failure, as a client would

// One request on a fresh connection (the server closes after each); the status, 0 when unanswered.
int exchange(int port, const std::string& request, std::string& body) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string text;
    // Connecting happens inside the caller's latency measurement, so the reported times include
    // it.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        std::size_t sent = 0;
        // send() may take only part of the request, so the rest is offered again from the offset
        // reached. MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that
        // would end the whole run.
        while (sent < request.size()) {
            const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        // The clock starts once sending is over, so the limit covers only the wait for the answer.
        const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (Clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            // Waiting in slices of 100 ms lets the loop look at the deadline even when nothing
            // arrives. The answer is complete when the server closes and recv() returns 0;
            // Content-Length is not consulted.
            if (::poll(&p, 1, 100) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            text.append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // The prefix is 9 characters long, so the number starts at offset 9: "HTTP/1.1 200 OK" gives
    // 200. On this early return body keeps what the previous call left in it, so callers may read
    // it only after a nonzero status.
    if (text.rfind("HTTP/1.1 ", 0) != 0) return 0;
    const auto end = text.find("\r\n\r\n");
    body = end == std::string::npos ? std::string() : text.substr(end + 4);
    return std::atoi(text.c_str() + 9);
}

// The body is built first because Content-Length needs its size in bytes after JSON escaping.
std::string updateRequest(long long uid, const std::string& value) {
    const std::string body =
        json{{"gameId", "quorvex"}, {"key", "user_info"}, {"uid", uid}, {"value", value}}.dump();
    return "POST /api/player/kv/update HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string queryRequest(long long uid) {
    return "GET /api/player/kv/query?gameId=quorvex&uid=" + std::to_string(uid) +
           "&key=user_info HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// Each client thread writes only its own element, without a lock; main reads the elements after
// joining the threads.
struct Client {
    std::string acked;   // the last value a server acknowledged
    std::string unsure;  // a later write without an answer: it may or may not have landed
    long acknowledged = 0, busy = 0, unavailable = 0, failed = 0, stale = 0, reads = 0;
    std::vector<long> served;      // per server: requests answered 200
    std::vector<float> latencyMs;  // of every request answered 200
};

// Picks the value at rank p * (n - 1), rounded down: for 200 values, p = 0.99 gives 197.01 and so
// index 197 of the sorted order. nth_element puts just that one in place, which is cheaper than a
// full sort but reorders the caller's vector. No values give 0.
double percentile(std::vector<float>& values, double p) {
    if (values.empty()) return 0;
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1)));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

void usage() {
    std::fprintf(stderr,
                 "usage: quorvex-cloud-load --ports P1[,P2...] --verify DB [--clients N] [--seconds S]"
                 " [--uid-base N]\n"
                 "  DB: the servers' --db (an SQLite path or a PostgreSQL URI), read at the end\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> ports;
    std::string db;
    int clients = 300;
    int seconds = 30;
    long long uidBase = 1000000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        if (arg == "--ports") {
            // atoi stops at the comma and strchr finds it, so "8650,8651" yields 8650, then 8651,
            // and the missing next comma ends the loop.
            for (const char* p = value; *p;) {
                ports.push_back(std::atoi(p));
                p = std::strchr(p, ',');
                if (!p) break;
                ++p;
            }
        } else if (arg == "--verify") {
            db = value;
        } else if (arg == "--clients") {
            clients = std::atoi(value);
        } else if (arg == "--seconds") {
            seconds = std::atoi(value);
        } else if (arg == "--uid-base") {
            uidBase = std::atoll(value);
        } else {
            usage();
            return 2;
        }
    }
    if (ports.empty() || db.empty() || clients < 1 || seconds < 1 || seconds > 3600) {
        usage();
        return 2;
    }
    const int servers = static_cast<int>(ports.size());

    // Sized once before any thread starts, so the references the threads hold into it stay valid.
    std::vector<Client> state(static_cast<std::size_t>(clients));
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    const auto started = Clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            Client& me = state[static_cast<std::size_t>(c)];
            me.served.assign(static_cast<std::size_t>(servers), 0);
            // Every client has a record to itself, so nobody else in this run overwrites it: with
            // base 1000000, client 7 uses uid 1000007.
            const long long uid = uidBase + c;
            // Writes go to the client's own server, reads back to the next one.
            const int writeTo = c % servers;
            // With 3 servers, client 5 writes to index 2 and reads from index 0, which shows
            // whether a write through one server is visible through another. With a single server
            // both are 0.
            const int readFrom = (c + 1) % servers;
            std::string body;
            // The flag is looked at between rounds only, so a request under way is finished and
            // counted.
            for (long n = 0; !stop; ++n) {
                // n also advances after a failed write, so no value repeats within a run and an
                // old one can't pass for the new one.
                const std::string value = "client " + std::to_string(c) + " write " + std::to_string(n);
                auto asked = Clock::now();
                const int status =
                    exchange(ports[static_cast<std::size_t>(writeTo)], updateRequest(uid, value), body);
                if (status == 200) {
                    me.served[static_cast<std::size_t>(writeTo)]++;
                    me.latencyMs.push_back(
                        std::chrono::duration<float, std::milli>(Clock::now() - asked).count());
                }
                if (status != 200) {
                    // A 503 says which: the server had no worker free, or the database could not be reached.
                    if (status == 503)
                        ++(body.find("storage") != std::string::npos ? me.unavailable : me.busy);
                    else
                        ++me.failed;
                    // acked stays as it was. If write 4 was acknowledged and write 5 was not, the
                    // final check accepts either of the two. The loop then skips the read-back, as
                    // there is no new acknowledged value to expect.
                    me.unsure = value;
                    std::this_thread::sleep_for(kBackoff);
                    continue;
                }
                me.acked = value;
                // An acknowledged write replaces whatever an earlier doubtful one may have left,
                // so that value is no longer acceptable at the end.
                me.unsure.clear();
                ++me.acknowledged;
                asked = Clock::now();
                const int read = exchange(ports[static_cast<std::size_t>(readFrom)], queryRequest(uid), body);
                if (read == 200) {
                    me.served[static_cast<std::size_t>(readFrom)]++;
                    me.latencyMs.push_back(
                        std::chrono::duration<float, std::milli>(Clock::now() - asked).count());
                }
                if (read != 200) {
                    std::this_thread::sleep_for(kBackoff);
                    continue;
                }
                ++me.reads;
                // With exceptions off, malformed text gives a discarded value, which is not an
                // object; such an answer counts as stale rather than ending the thread.
                const json answer = json::parse(body, nullptr, false);
                const bool same =
                    answer.is_object() && answer["data"].is_object() && answer["data"]["value"] == value;
                me.stale += !same;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    // Taken after the joins, so the rates divide by the time the clients really ran, including the
    // last requests after the stop, not by the seconds asked for.
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    std::string error;
    // The check reads the database directly, not through the servers, and starts when no client is
    // writing any more.
    const auto store = qv::cloud::openCloudStore(db, 1, error);
    if (!store) {
        std::fprintf(stderr, "quorvex-cloud-load: cannot open %s: %s\n",
                     qv::cloud::describeDatabase(db).c_str(), error.c_str());
        return 1;
    }
    long acknowledged = 0, busy = 0, unavailable = 0, failed = 0, stale = 0, reads = 0, lost = 0;
    std::vector<long> perServer(static_cast<std::size_t>(servers), 0);
    std::vector<float> latencies;
    for (int c = 0; c < clients; ++c) {
        Client& me = state[static_cast<std::size_t>(c)];
        acknowledged += me.acknowledged;
        busy += me.busy;
        unavailable += me.unavailable;
        failed += me.failed;
        stale += me.stale;
        reads += me.reads;
        for (int s = 0; s < servers; ++s)
            perServer[static_cast<std::size_t>(s)] += me.served[static_cast<std::size_t>(s)];
        latencies.insert(latencies.end(), me.latencyMs.begin(), me.latencyMs.end());
        // Without an acknowledged write nothing was promised, so there is nothing to look for.
        if (me.acked.empty()) continue;
        std::string stored;
        const auto found = store->get("quorvex", uidBase + c, "user_info", stored);
        // A missing record, a failed read and an unexpected value all count as lost. Only the last
        // acknowledged value is compared, so a client adds at most 1 to lost.
        const bool kept = found == qv::cloud::CloudStore::Lookup::Found &&
                          (stored == me.acked || (!me.unsure.empty() && stored == me.unsure));
        if (!kept) {
            ++lost;
            std::fprintf(stderr, "lost: client %d acknowledged \"%s\", the database holds \"%s\"\n", c,
                         me.acked.c_str(), stored.c_str());
        }
    }
    std::printf("%d clients, %d servers, %.1f s\n", clients, servers, elapsed);
    for (int s = 0; s < servers; ++s)
        std::printf("server %d (port %d): %.0f requests/s served (answered 200)\n", s + 1,
                    ports[static_cast<std::size_t>(s)],
                    static_cast<double>(perServer[static_cast<std::size_t>(s)]) / elapsed);
    // The first call leaves latencies partly reordered, which doesn't matter to the second, as it
    // depends on the values and not on their order.
    const double p50 = percentile(latencies, 0.50);
    const double p99 = percentile(latencies, 0.99);
    std::printf("latency of the requests served: p50 %.2f ms, p99 %.2f ms\n", p50, p99);
    std::printf(
        "writes: %ld acknowledged, %ld refused (503: %ld server busy, %ld database unreachable), %ld "
        "unanswered, %ld acknowledged but lost\n",
        acknowledged, busy + unavailable, busy, unavailable, failed, lost);
    std::printf(
        "read-backs (from the next server, where there are several): %ld, %ld missed the acknowledged "
        "write\n",
        reads, stale);
    // Refused and unanswered requests are reported but don't fail the run; only a lost or stale
    // write gives 1. Bad arguments give 2.
    return lost == 0 && stale == 0 ? 0 : 1;
}
