#pragma once
// Downloads of web pages as text, as the platform's web requests make them:
// started now, finished later. The answer is posted to the engine's
// main-thread queue and reaches the caller in the next frame.
//
// This machine reaches no web server: a download fails ("no network" while
// the device reports no internet, else "cannot reach" the address) unless a
// test has put a page under its address.
//
//   sdk::WebDownload& web = sdk::WebDownload::Instance();
//   web.pages["https://host/page"] = "<html>...";   // a reachable page
//   web.GetText(url, [](const sdk::WebText& r) { ... });
#include <functional>
#include <map>
#include <string>

namespace sdk {

struct WebText {
    bool ok = false;
    std::string text;   // the page; empty when the download failed
    std::string error;  // why it failed
};

class WebDownload {
public:
    static WebDownload& Instance();

    // Controls of the simulation: the pages that can be reached, by address.
    std::map<std::string, std::string> pages;

    // `done` runs once, on the main thread, in the next frame of the current
    // world (never when that world ends first).
    void GetText(const std::string& url, std::function<void(const WebText&)> done);
    int requestCount = 0;
    std::string lastUrl;

    // No pages, counts cleared.
    void Reset();
};

}  // namespace sdk
