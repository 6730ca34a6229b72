/*
 * Passes the game's requests to the host activity installed at that moment. The pointer is fetched
 * anew for each call and never kept, so installing or removing an activity takes effect with the
 * next call. The shorter analytics calls share the host's three-value entry and fill the places
 * they do not use with -1.
 */
#include "hostcall/JavaCall.h"

#include "hostcall/HostBridge.h"
#include "base/Log.h"

void JavaCall::startLoginActivity() {
    qv::log("JavaCall::startLoginActivity");
    if (HostActivity* host = hostActivity()) host->startLogin();
}

void JavaCall::androidToast(const std::string& text) {
    qv::log("JavaCall::androidToast");
    if (HostActivity* host = hostActivity()) host->androidToast(text);
}

void JavaCall::showSetting() {
    qv::log("JavaCall::showSetting");
    if (HostActivity* host = hostActivity()) host->showSetting();
}

void JavaCall::enterMap() {
    qv::log("JavaCall::enterMap");
    if (HostActivity* host = hostActivity()) host->enterMap();
}

void JavaCall::showBanner() {
    qv::log("JavaCall::showBanner");
    if (HostActivity* host = hostActivity()) host->showBanner();
}

bool JavaCall::hasBanner() {
    qv::log("JavaCall::hasBanner");
    HostActivity* host = hostActivity();
    // No host counts as no banner, so callers need not tell the two apart.
    return host ? host->hasBanner() : false;
}

bool JavaCall::hasTouchScreen() {
    qv::log("JavaCall::hasTouchScreen");
    HostActivity* host = hostActivity();
    return host ? host->hasTouchScreen() : false;
}

std::string JavaCall::getBaseUrl() {
    qv::log("JavaCall::getBaseUrl");
    HostActivity* host = hostActivity();
    return host ? host->getBaseUrl() : std::string();
}

std::string JavaCall::getLanguage() {
    qv::log("JavaCall::getLanguage");
    HostActivity* host = hostActivity();
    return host ? host->getLanguage() : std::string();
}

void JavaCall::uploadDataPointOne(int a) {
    qv::log("JavaCall::uploadDataPointOne");
    if (HostActivity* host = hostActivity()) host->uploadDataPointThree(a, -1, -1);
}

// The second value travels in the last place, not the middle one: (12, 1) reaches the host as 12,
// -1, 1.
void JavaCall::uploadDataPointTwo(int a, int b) {
    qv::log("JavaCall::uploadDataPointTwo");
    if (HostActivity* host = hostActivity()) host->uploadDataPointThree(a, -1, b);
}

void JavaCall::uploadDataPointThree(int a, int b, int c) {
    qv::log("JavaCall::uploadDataPointThree");
    if (HostActivity* host = hostActivity()) host->uploadDataPointThree(a, b, c);
}
