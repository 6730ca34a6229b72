/*
 * Appends an entry to one list for each call defined here and answers the queries from fields that
 * are set beforehand. Since all entries share that list, it keeps the order across different
 * calls. The two lookups at the end filter it by name and return copies, leaving the record as it
 * was.
 */
#include "hostcall/RecordingHostActivity.h"

void RecordingHostActivity::startLogin() { calls.push_back({"startLogin", "", 0, 0, 0}); }

void RecordingHostActivity::androidToast(const std::string& text) {
    calls.push_back({"androidToast", text, 0, 0, 0});
}

void RecordingHostActivity::showSetting() { calls.push_back({"showSetting", "", 0, 0, 0}); }
void RecordingHostActivity::enterMap() { calls.push_back({"enterMap", "", 0, 0, 0}); }
void RecordingHostActivity::showBanner() { calls.push_back({"showBanner", "", 0, 0, 0}); }

bool RecordingHostActivity::hasBanner() {
    calls.push_back({"hasBanner", "", 0, 0, 0});
    return banner;
}

bool RecordingHostActivity::hasTouchScreen() {
    calls.push_back({"hasTouchScreen", "", 0, 0, 0});
    return touchScreen;
}

std::string RecordingHostActivity::getBaseUrl() {
    calls.push_back({"getBaseUrl", "", 0, 0, 0});
    return baseUrl;
}

void RecordingHostActivity::uploadDataPointThree(int a, int b, int c) {
    calls.push_back({"uploadDataPointThree", "", a, b, c});
}

// The name must match the recorded string exactly; an unknown one gives an empty list.
std::vector<RecordingHostActivity::Call> RecordingHostActivity::callsOf(const std::string& op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingHostActivity::toasts() const {
    std::vector<std::string> out;
    // The temporary list lives until the loop ends.
    for (const Call& c : callsOf("androidToast")) out.push_back(c.text);
    return out;
}
