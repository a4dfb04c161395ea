#pragma once
// What the game knows of the device it runs on: platform kind, system
// language, a device id, network reachability, and the way out to a browser.
// Process-wide and settable, so tests and the window decide what the game
// sees.
//
// Defaults: Android (the game's build target, so platform branches take the
// shipped path headless too), "English", reachable over a local network, and
// a device id made from the data folder's path (see DeviceUniqueIdentifier).
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, OSXPlayer, WindowsPlayer, WebGL, LinuxPlayer };
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

class Platform {
public:
    static RuntimePlatform Kind();
    static void SetKind(RuntimePlatform kind);
    static bool IsMobile();  // Android or IPhonePlayer
    static const char* KindName(RuntimePlatform kind);

    // An English language name, as the game's locale tables key them ("English", "Korean", ...).
    static const std::string& SystemLanguage();
    static void SetSystemLanguage(std::string language);

    // 32 lower-case hex digits. Unless set, derived from the data folder's
    // path when first asked (stable per install, nothing stored or read from
    // the system), then kept for the process.
    static const std::string& DeviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);

    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability r);

    // Headless nothing opens: the address is recorded, and handed to the
    // handler when one is set (the window opens a browser with it).
    static void OpenURL(const std::string& url);
    static const std::string& LastOpenedURL();
    static const std::vector<std::string>& OpenedURLs();
    static void SetURLHandler(std::function<void(const std::string&)> handler);

    // Back to the defaults above; the opened addresses are forgotten.
    static void Reset();
};

}  // namespace engine
