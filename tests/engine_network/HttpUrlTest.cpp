/*
 * A table of addresses fixes which ones httpUrlProblem accepts, where an empty result means there
 * is no problem.
 */
#include "engine/network/HttpUrl.h"

#include <gtest/gtest.h>

TEST(HttpUrl, OnlyHttpAndHttpsAddressesWithAHostPass) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme matches in either case. A line break is refused because it could add a header
    // line to the request.
    const Case cases[] = {
        {"http://127.0.0.1:8080/a?b=c", true},
        {"HTTPS://example.test/", true},
        {"ftp://example.test/file", false},
        {"file:///etc/passwd", false},
        {"gopher://x", false},
        {"http:/one-slash", false},
        {"http://", false},
        {"http:///path", false},
        {"http://host/with space", false},
        {"http://host/\r\nX-Injected: 1", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::httpUrlProblem(c.url).empty(), c.accepted) << c.url;
}
