/*
 * Checks that isWebAddress takes http and https addresses in either letter case and turns down the
 * rest of the list.
 */
#include <gtest/gtest.h>

#include "frontend/GameWindow.h"

TEST(StorePageOpener, OnlyWebAddressesReachTheDesktopOpener) {
    for (const char* ok : {"https://store.example.com/apps/x?id=1", "http://example.com", "HTTPS://Example.com/p"})
        EXPECT_TRUE(frontend::isWebAddress(ok)) << ok;
    // Near misses count too: no host, a space or line break, a leading dash.
    for (const char* refused : {"market://details?id=x", "file:///etc/passwd", "javascript:alert(1)", "https://",
                                "https:///path", "https://example.com/a b", "https://example.com/\n", "",
                                "-https://example.com", "ftp://example.com"})
        EXPECT_FALSE(frontend::isWebAddress(refused)) << refused;
}
