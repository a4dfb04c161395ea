/*
 * Answers device queries from one process-wide record instead of asking the system. Setters
 * overwrite single fields and Reset replaces the whole record. The device id is the one lazy
 * value, hashed from the data folder's path on first request and then stored with the rest.
 */
#include "engine/Platform.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/Paths.h"

namespace engine {
namespace {

struct State {
    RuntimePlatform kind = RuntimePlatform::Android;
    std::string language = "English";
    std::string deviceId;  // empty: derive when asked
    NetworkReachability reachability = NetworkReachability::ViaLocalArea;
    std::vector<std::string> opened;
    std::function<void(const std::string&)> handler;
};
State& state() {
    static State s;
    return s;
}

// 64-bit FNV-1a, wrapping on overflow. The caller picks the basis, so one text can give two
// different hashes.
uint64_t Fnv1a(const std::string& text, uint64_t basis) {
    uint64_t h = basis;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The path is made absolute and normalised first, so "data" and "./data" under one working
// directory give the same id.
std::string DeriveDeviceId() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(Paths::DataDir(), ec);
    if (ec) dir = Paths::DataDir();
    const std::string seed = "match3-device:" + dir.lexically_normal().generic_string();
    char out[33];
    // Two hashes of 16 digits and the terminating zero fill the 33 bytes exactly. The second basis
    // is the first with its 32-bit halves swapped.
    std::snprintf(out, sizeof out, "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv1a(seed, 0xcbf29ce484222325ull)),
                  static_cast<unsigned long long>(Fnv1a(seed, 0x84222325cbf29ce4ull)));
    return out;
}

}  // namespace

RuntimePlatform Platform::Kind() { return state().kind; }
void Platform::SetKind(RuntimePlatform kind) { state().kind = kind; }
bool Platform::IsMobile() {
    return state().kind == RuntimePlatform::Android || state().kind == RuntimePlatform::IPhonePlayer;
}

const char* Platform::KindName(RuntimePlatform kind) {
    switch (kind) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::WebGL: return "WebGL";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    }
    return "Unknown";
}

const std::string& Platform::SystemLanguage() { return state().language; }
void Platform::SetSystemLanguage(std::string language) { state().language = std::move(language); }

const std::string& Platform::DeviceUniqueIdentifier() {
    State& s = state();
    if (s.deviceId.empty()) s.deviceId = DeriveDeviceId();
    return s.deviceId;
}
// An empty id counts as unset: the next query derives one again.
void Platform::SetDeviceUniqueIdentifier(std::string id) { state().deviceId = std::move(id); }

NetworkReachability Platform::InternetReachability() { return state().reachability; }
void Platform::SetInternetReachability(NetworkReachability r) { state().reachability = r; }

void Platform::OpenURL(const std::string& url) {
    State& s = state();
    // Recorded before the handler runs, so the handler already sees it through LastOpenedURL.
    s.opened.push_back(url);
    if (s.handler) {
        auto handler = s.handler;  // it may replace itself
        handler(url);
    }
}

// The reference points into the list, so it lasts only until the next OpenURL or Reset.
const std::string& Platform::LastOpenedURL() {
    static const std::string none;
    return state().opened.empty() ? none : state().opened.back();
}
const std::vector<std::string>& Platform::OpenedURLs() { return state().opened; }
void Platform::SetURLHandler(std::function<void(const std::string&)> handler) {
    state().handler = std::move(handler);
}

// Drops the URL handler and a set device id too.
void Platform::Reset() { state() = State{}; }

}  // namespace engine
