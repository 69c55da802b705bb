/*
 * Feeds argument lists to GameOptions::Parse and checks that a time server is kept as written or
 * refused with an error.
 */
#include <gtest/gtest.h>

#include "app/GameOptions.h"

TEST(TimeServerOption, TakesAHostWithAnOptionalPort) {
    struct Case {
        std::vector<std::string> args;
        std::string server;
        bool ok;
    };
    // Port 21313 passes, while 0, 70000 and 13x are refused, as is an empty host.
    const Case cases[] = {
        {{"--time-server", "127.0.0.1:21313"}, "127.0.0.1:21313", true},
        {{"--time-server", "time.example.org"}, "time.example.org", true},
        {{"--time-server", "host:0"}, "", false},
        {{"--time-server", "host:70000"}, "", false},
        {{"--time-server", "host:13x"}, "", false},
        {{"--time-server", ":13"}, "", false},
        {{"--time-server"}, "", false},
    };
    for (const Case& c : cases) {
        const GameOptions o = GameOptions::Parse(c.args);
        EXPECT_EQ(o.error.empty(), c.ok) << c.args.back() << ": " << o.error;
        if (c.ok) {
            // A refused row checks only that an error is set.
            EXPECT_EQ(o.timeServer, c.server);
        }
    }
}
