/*
 * Reads build identifiers out of text resources and hands them out as references into one shared
 * static cache. An empty string doubles as the "not read yet" mark, so a getter does its
 * extraction only when its field is empty. Two getters keep a whole resource, and two cut a
 * labelled value out of "revision".
 */
#include "foundation/BuildNumber.h"

#include <string_view>

#include "engine/Clock.h"
#include "foundation/DateTimeText.h"
#include "foundation/Utils.h"

namespace game {
namespace {

struct Cache {
    std::string svnVersion;
    std::string svnBuildDate;
    std::string jenkinsBuildVersion;
    std::string gitLastHash;
};

Cache& Cached() {
    static Cache cache;
    return cache;
}

std::string WithoutChars(std::string text, std::string_view chars) {
    std::erase_if(text, [chars](char c) { return chars.find(c) != std::string_view::npos; });
    return text;
}

// The text after `marker` up to the first occurrence of `end` (or the end of
// the text); empty, with found false, when the marker is missing.
std::string After(const std::string& text, std::string_view marker, std::string_view end, bool& found) {
    std::size_t at = text.find(marker);
    found = at != std::string::npos;
    if (!found) return {};
    std::size_t start = at + marker.size();
    std::size_t stop = text.find(end, start);
    return text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

// `cached` must be a field of the static cache, since the returned reference outlives the call.
const std::string& Whole(std::string& cached, std::string_view resource) {
    if (cached.empty()) cached = WithoutChars(Utils::GetResourcesStringFile(resource), "\r\n");
    return cached;
}

}  // namespace

const std::string& BuildNumber::GetSVNRevision() {
    std::string& cached = Cached().svnVersion;
    if (cached.empty()) {
        bool found = false;
        // The cut stops at "\n", so a file with "\r\n" line ends would leave a trailing "\r"
        // without this strip.
        cached =
            WithoutChars(After(Utils::GetResourcesStringFile("revision"), "Last Changed Rev: ", "\n", found), "\r");
    }
    return cached;
}

const std::string& BuildNumber::GetJenkinsBuildVersion() { return Whole(Cached().jenkinsBuildVersion, "buildversion"); }

const std::string& BuildNumber::GetGitLashHash() { return Whole(Cached().gitLastHash, "gitlasthash"); }

const std::string& BuildNumber::GetSVNRevisionDate() {
    std::string& cached = Cached().svnBuildDate;
    if (cached.empty()) {
        bool found = false;
        std::string text = After(Utils::GetResourcesStringFile("revision"), "Last Changed Date: ", " +", found);
        if (found) {
            auto parsed = DateTimeText::TryParse(text);
            // "2026-12-27 09:05:00" becomes "12/27/2026 09:05:00"; a fallback clock time is cached
            // too, so later calls repeat it.
            cached = DateTimeText::ToDefaultText(parsed ? *parsed : engine::Clock::Current().Now());
        }
    }
    return cached;
}

// Assigns in place, so references handed out earlier stay valid but now read empty.
void BuildNumber::ResetCache() { Cached() = Cache{}; }

}  // namespace game
