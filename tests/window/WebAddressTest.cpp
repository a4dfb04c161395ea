// Only web addresses leave the game for the browser.
#include <gtest/gtest.h>

#include "window/DesktopWindow.h"

namespace {

TEST(DesktopWindow, OpensOnlyWebAddressesInTheBrowser) {
    struct Case {
        const char* url;
        bool open;
    };
    // The scheme matches in either case, but needs something after it. A space or line break
    // rejects the address even when its start is valid, so checking the prefix alone would not
    // pass these rows.
    for (Case c : {Case{"https://example.com/app?id=1", true}, Case{"HTTP://example.com", true},
                   Case{"http://", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"market://details?id=x", false}, Case{"https://example.com/a b", false},
                   Case{"https://example.com/\n--flag", false}, Case{"", false}})
        EXPECT_EQ(window::DesktopWindow::IsWebAddress(c.url), c.open) << c.url;
}

}  // namespace
