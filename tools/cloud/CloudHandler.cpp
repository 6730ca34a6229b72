/*
 * Answers the key-value calls without touching sockets: handle matches the path and passes the
 * request to query or update. Both gather the fields into a RecordKey, check them, ask the store
 * and turn its outcome into a status and a JSON body. The parsing helpers do not build answers
 * themselves: they return an empty optional or a message, where empty text means success, and the
 * calls turn a failure into a 400. The store is reached only after every check has passed.
 */
#include "cloud/CloudHandler.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

namespace qv::cloud {

namespace {

using nlohmann::json;

constexpr std::string_view kQueryPath = "/api/player/kv/query";
constexpr std::string_view kUpdatePath = "/api/player/kv/update";

// The calls' bodies are flat objects; the parser builds a tree as deep as the text nests, so a
// body nested deeper than this is refused before it is parsed.
constexpr int kMaxNesting = 16;

// True when the JSON text nests arrays and objects deeper than `limit` (strings skipped).
bool nestedDeeper(std::string_view text, int limit) {
    // With a limit of 16, the seventeenth bracket open at once returns true. Closers are not
    // matched with their openers, so a stray one can take depth below zero; the parser rejects
    // such text later.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string
            // and brackets after it are still ignored.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// A call's body as JSON: discarded when it is not JSON or nests too deeply (`deep` says which).
json parseBody(std::string_view body, bool& deep) {
    deep = nestedDeeper(body, kMaxNesting);
    if (deep) return json(json::value_t::discarded);
    // The last argument turns exceptions off: text that is not JSON comes back as a discarded
    // value, which the callers must test for.
    return json::parse(body, nullptr, false);
}

// Invalid UTF-8 in a text must never make the answer fail to serialise.
std::string dumpJson(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// The database cannot be reached just now: the same answer as a busy server, so clients retry.
CloudResponse unavailable() {
    return {503, dumpJson(json{{"code", 503}, {"message", "storage unavailable, try again"}}), {}};
}

// The three fields together name one stored value and are passed on to the store for both reading
// and writing.
struct RecordKey {
    std::string gameId;
    std::int64_t uid = 0;
    std::string key;
};

// The whole text must be one decimal number within 64 bits: "-5" is accepted, while "12a", " 12"
// and "99999999999999999999" are refused.
std::optional<std::int64_t> parseUid(std::string_view text) {
    std::int64_t uid = 0;
    if (text.empty() || text.front() == '+') return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), uid);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return uid;
}

// Reads the uid the way the game may send it: an integer in JSON, or its decimal text.
std::optional<std::int64_t> uidFromJson(const json& value) {
    // Must come before the general integer test, which is also true for unsigned numbers:
    // 9223372036854775808 would turn negative there instead of being refused. A number with a
    // fraction part, even 5.0, matches neither test and is refused.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) return parseUid(value.get_ref<const std::string&>());
    return std::nullopt;
}

// Checks a gameId or key; returns an error message or empty text.
std::string checkName(std::string_view field, std::string_view text) {
    if (text.empty()) return std::string(field) + " must not be empty";
    // The limit counts bytes, not characters: of a character that takes three bytes in UTF-8, 85
    // fit into 256.
    if (text.size() > CloudHandler::kMaxNameBytes) return std::string(field) + " is too long";
    return {};
}

// Fills key from a JSON object with gameId, uid and key members; returns an error message or empty text.
std::string recordKeyFromJson(const json& body, RecordKey& out) {
    if (!body.is_object()) return "body must be a JSON object";
    const auto gameId = body.find("gameId");
    if (gameId == body.end() || !gameId->is_string()) return "gameId must be a string";
    const auto uid = body.find("uid");
    if (uid == body.end()) return "uid is missing";
    const auto uidValue = uidFromJson(*uid);
    if (!uidValue) return "uid must be an integer";
    const auto key = body.find("key");
    if (key == body.end() || !key->is_string()) return "key must be a string";
    // The record is filled before the names are checked, so the caller must not use it when a
    // message comes back.
    out.gameId = gameId->get<std::string>();
    out.uid = *uidValue;
    out.key = key->get<std::string>();
    if (auto message = checkName("gameId", out.gameId); !message.empty()) return message;
    return checkName("key", out.key);
}

// Returns -1 for anything but a hex digit, since 0 is a valid result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the encoding of query strings; a percent sign without two hex digits after it makes the
// whole text invalid. "%41" gives 4 * 16 + 1 = 65, the letter A.
std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A plus stands for a space here, so a real plus has to arrive as "%2B".
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = hexDigit(text[i + 1]);
            const int lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Parses "a=b&c=d"; a repeated name is refused because which one counts would be a guess.
std::string parseQueryString(std::string_view text, std::map<std::string, std::string>& out) {
    while (!text.empty()) {
        // The text is split before it is decoded, so an encoded "%26" or "%3D" stays part of its
        // name or value and does not act as a separator.
        const auto amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        // Skips the gaps left by doubled or trailing ampersands, as in "a=1&&b=2&".
        if (pair.empty()) continue;
        // Only the first equals sign splits, so "key=a=b" has the value "a=b". Without one, the
        // whole pair is the name and the value is empty.
        const auto eq = pair.find('=');
        const auto name = percentDecode(pair.substr(0, eq));
        const auto value =
            percentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!name || !value) return "bad percent escape in the query string";
        // Names are compared after decoding, so "key" and "k%65y" count as the same parameter.
        if (!out.emplace(*name, *value).second) return "parameter " + *name + " is given twice";
    }
    return {};
}

}  // namespace

// The status is repeated as "code" in the body, so a client can read it from either place.
CloudResponse CloudHandler::error(int status, std::string_view message) {
    return {status, dumpJson(json{{"code", status}, {"message", message}}), {}};
}

CloudResponse CloudHandler::handle(std::string_view method, std::string_view target, std::string_view body) {
    const auto questionMark = target.find('?');
    const std::string_view path = target.substr(0, questionMark);
    const std::string_view queryText =
        questionMark == std::string_view::npos ? std::string_view() : target.substr(questionMark + 1);
    // Exact comparison: no dot segments, doubled slashes or foreign prefixes reach a call.
    const bool prefixed =
        path.size() >= pathPrefix_.size() && path.substr(0, pathPrefix_.size()) == pathPrefix_;
    // A path without the prefix leaves the call empty, which matches neither path and ends in the
    // 404. With the prefix "/save", "/savex/api/player/kv/query" leaves "x/api/player/kv/query"
    // and is refused as well.
    const std::string_view call = prefixed ? path.substr(pathPrefix_.size()) : std::string_view();
    if (call == kQueryPath) return query(method, queryText, body);
    if (call == kUpdatePath) return update(method, body);
    return error(404, "unknown path");
}

CloudResponse CloudHandler::query(std::string_view method, std::string_view queryText,
                                  std::string_view body) {
    RecordKey record;
    // GET takes its fields from the query string alone and POST from the body alone; the two are
    // not mixed.
    if (method == "GET") {
        std::map<std::string, std::string> params;
        if (auto message = parseQueryString(queryText, params); !message.empty()) return error(400, message);
        const auto gameId = params.find("gameId");
        const auto uid = params.find("uid");
        const auto key = params.find("key");
        // Tells a missing parameter from an empty one: "key=" passes here and is refused by
        // checkName below.
        if (gameId == params.end()) return error(400, "gameId is missing");
        if (uid == params.end()) return error(400, "uid is missing");
        if (key == params.end()) return error(400, "key is missing");
        const auto uidValue = parseUid(uid->second);
        if (!uidValue) return error(400, "uid must be an integer");
        record = {gameId->second, *uidValue, key->second};
        if (auto message = checkName("gameId", record.gameId); !message.empty()) return error(400, message);
        if (auto message = checkName("key", record.key); !message.empty()) return error(400, message);
    } else if (method == "POST") {
        bool deep = false;
        const json parsed = parseBody(body, deep);
        // Has to be tested first: a body nested too deeply is also returned as discarded and would
        // otherwise be reported as invalid JSON.
        if (deep) return error(400, "body nested too deeply");
        if (parsed.is_discarded()) return error(400, "body is not valid JSON");
        if (auto message = recordKeyFromJson(parsed, record); !message.empty()) return error(400, message);
    } else {
        CloudResponse response = error(405, "query takes GET (or POST with a JSON body)");
        response.allow = "GET, POST";
        return response;
    }

    std::string value;
    switch (store_.get(record.gameId, record.uid, record.key, value)) {
        case CloudStore::Lookup::Found:
            return {200, dumpJson(json{{"code", 200}, {"data", {{"value", value}}}}), {}};
        // A missing record is a success with null data, which a client can tell from a stored
        // empty text, sent as {"value":""}.
        case CloudStore::Lookup::Missing:
            return {200, dumpJson(json{{"code", 200}, {"data", nullptr}}), {}};
        case CloudStore::Lookup::Unavailable:
            return unavailable();
        // Leaves the switch for the 500 below it, unlike an unreachable store, whose 503 invites
        // the client to try again.
        case CloudStore::Lookup::Error:
            break;
    }
    return error(500, "storage error");
}

CloudResponse CloudHandler::update(std::string_view method, std::string_view body) {
    if (method != "POST") {
        CloudResponse response = error(405, "update takes POST with a JSON body");
        response.allow = "POST";
        return response;
    }
    bool deep = false;
    const json parsed = parseBody(body, deep);
    if (deep) return error(400, "body nested too deeply");
    if (parsed.is_discarded()) return error(400, "body is not valid JSON");
    RecordKey record;
    if (auto message = recordKeyFromJson(parsed, record); !message.empty()) return error(400, message);
    // The value must be present and a string, but unlike the names it may be empty.
    const auto value = parsed.find("value");
    if (value == parsed.end() || !value->is_string()) return error(400, "value must be a string");
    // The value is passed by reference into the parsed body, which lives until this function
    // returns.
    switch (store_.put(record.gameId, record.uid, record.key, value->get_ref<const std::string&>())) {
        case CloudStore::Write::Done:
            return {200, dumpJson(json{{"code", 200}, {"data", nullptr}}), {}};
        case CloudStore::Write::Unavailable:
            return unavailable();
        case CloudStore::Write::Error:
            break;
    }
    return error(500, "storage error");
}

}  // namespace qv::cloud
