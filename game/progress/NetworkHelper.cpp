#include "progress/NetworkHelper.h"

#include <nlohmann/json.hpp>

#include "hostcall/JavaCall.h"
#include "base/Log.h"
#include "net/HttpClient.h"
#include "progress/CloudSync.h"
#include "progress/GameData.h"
#include "storage/UserDefault.h"

std::string baseUrl;

namespace {

using json = nlohmann::json;

// The account the requests are for: the stored "uid" when it names one (> 0), else 0. An account
// number of 0 or below would put every guest's progress in one shared record.
int storedAccount() {
    const int uid = qv::UserDefault::getInstance()->getIntegerForKey("uid", -1);
    return uid > 0 ? uid : 0;
}

bool isCode200(const json& code) {
    if (code.is_number_integer()) return code.get<json::number_integer_t>() == 200;
    if (code.is_number_unsigned()) return code.get<json::number_unsigned_t>() == 200u;
    if (code.is_number_float()) return code.get<double>() == 200.0;
    return false;
}

}  // namespace

void resetNetworkHelper() { baseUrl.clear(); }

void NetworkHelper::initBaseUrl() { baseUrl = JavaCall::getBaseUrl(); }

std::string NetworkHelper::queryUrl(int uid) {
    return baseUrl + "api/player/kv/query?gameId=quorvex&uid=" + std::to_string(uid) + "&key=user_info";
}

std::string NetworkHelper::updateUrl() { return baseUrl + "api/player/kv/update"; }

void NetworkHelper::getGameData(Callback callback) {
    const int uid = storedAccount();
    if (uid == 0) {
        qv::log("cloud query skipped: no account");
        return;
    }
    if (baseUrl.empty()) {
        qv::log("cloud query skipped: no cloud address");
        return;
    }
    qv::HttpRequest request;
    request.method = qv::HttpRequest::Method::Get;
    request.url = queryUrl(uid);
    request.tag = "query";
    qv::HttpClient* client = qv::HttpClient::getInstance();
    client->send(request, [client, callback = std::move(callback), uid](const qv::HttpResponse& response) {
        onGetCompleted(client, response, callback, uid);
    });
}

void NetworkHelper::postGameData(Callback /*callback: never called, uploads are not answered*/) {
    const int uid = storedAccount();
    if (uid == 0 || baseUrl.empty()) return;
    qv::HttpRequest request;
    request.method = qv::HttpRequest::Method::Post;
    request.url = updateUrl();
    request.headers.push_back("Content-Type: application/json; charset=utf-8");
    const GameData snapshot;
    request.body = GameData::getUploadBody(snapshot, uid);
    request.tag = "update";
    qv::HttpClient* client = qv::HttpClient::getInstance();
    client->send(request, [client, snapshot, uid](const qv::HttpResponse& response) {
        onPostCompleted(client, response);
        // Only an answer of the service for the account still stored counts as the cloud's copy.
        if (parseUpdateAnswer(response) && storedAccount() == uid) CloudSync::acknowledged(uid, snapshot);
    });
}

bool NetworkHelper::parseUpdateAnswer(const qv::HttpResponse& response) {
    if (!response.succeeded || response.body.size() > kMaxAnswerBytes) return false;
    const json j = json::parse(response.body, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return false;
    const auto code = j.find("code");
    return code != j.end() && isCode200(*code);
}

bool NetworkHelper::parseQueryAnswer(const std::string& body, std::string& data) {
    if (body.size() > kMaxAnswerBytes) return false;
    const json j = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return false;
    const auto code = j.find("code");
    if (code == j.end() || !isCode200(*code)) return false;
    // An answer without "data" is not the service's; playing on would later upload local progress
    // over the account's record.
    const auto d = j.find("data");
    if (d == j.end()) return false;
    // No record yet: null, or an empty object or array (the service writes either).
    if (d->is_null() || ((d->is_object() || d->is_array()) && d->empty())) {
        data.clear();
        return true;
    }
    if (!d->is_object()) return false;
    const auto value = d->find("value");
    if (value == d->end() || !value->is_string()) return false;
    data = value->get<std::string>();
    return true;
}

void NetworkHelper::onGetCompleted(qv::HttpClient* /*client*/, const qv::HttpResponse& response,
                                   const Callback& callback, int uid) {
    if (storedAccount() != uid) {
        qv::log("cloud answer for a previous account dropped");
        return;
    }
    if (!callback) return;
    if (!response.succeeded) {
        qv::log("cloud query failed: %s", response.error.c_str());
        callback(REQUEST_FAILURE, "error");
        return;
    }
    std::string data;
    if (!parseQueryAnswer(response.body, data)) {
        qv::log("cloud query failed: the answer is not the service's (%zu bytes)", response.body.size());
        callback(REQUEST_FAILURE, "error");
        return;
    }
    callback(REQUEST_SUCCESS, data);
}

void NetworkHelper::onPostCompleted(qv::HttpClient* /*client*/, const qv::HttpResponse& response) {
    // A failed upload leaves the changes unsent: the next upload, or the next start, carries them.
    if (!response.succeeded) qv::log("cloud upload failed: %s", response.error.c_str());
}
