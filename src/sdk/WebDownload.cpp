/*
 * Looks the address up in pages at the time of the request and posts the finished result, so a
 * page added afterwards doesn't change an answer already queued.
 */
#include "sdk/WebDownload.h"

#include <utility>

#include "engine/MainThreadQueue.h"
#include "engine/Platform.h"

namespace sdk {

WebDownload& WebDownload::Instance() {
    static WebDownload web;
    return web;
}

void WebDownload::Reset() {
    pages.clear();
    requestCount = 0;
    lastUrl.clear();
}

void WebDownload::GetText(const std::string& url, std::function<void(const WebText&)> done) {
    ++requestCount;
    lastUrl = url;
    if (!done) return;
    WebText r;
    // Checked first: while offline, even an address present in pages fails with "no network".
    if (engine::Platform::InternetReachability() == engine::NetworkReachability::NotReachable) {
        r.error = "no network";
    } else if (auto page = pages.find(url); page != pages.end()) {
        r.ok = true;
        r.text = page->second;
    } else {
        r.error = "cannot reach " + url;
    }
    engine::MainThreadQueue::Current()->Post([done = std::move(done), r = std::move(r)] { done(r); });
}

}  // namespace sdk
