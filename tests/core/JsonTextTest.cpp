// The one JSON writer: numbers that do not fit a double or a 64-bit integer come back as written.
#include "core/JsonText.h"

#include <gtest/gtest.h>

TEST(JsonTextTest, NumbersThatDoNotFitAreWrittenAsRead)
{
    struct Case
    {
        const char *input;
        const char *minified;
    };
    const Case cases[] {
        { "18446744073709551616", "18446744073709551616" }, // 2^64
        { "-9223372036854775809", "-9223372036854775809" },
        { "[1e400, 2, -1E+400, 1e-400]", "[1e400,2,-1E+400,1e-400]" },
        { "{\"a\": 1e400, \"b\": \"1e400\", \"c\": [1e999]}",
            "{\"a\":1e400,\"b\":\"1e400\",\"c\":[1e999]}" },
        { "3.14159265358979323846", "3.14159265358979323846" },
        // What fits is written as before.
        { "[0.1, 1.5e3, 18446744073709551615, -0.0]", "[0.1,1500.0,18446744073709551615,-0.0]" },
    };
    for (const Case &c : cases) {
        const JsonText::Outcome minified = JsonText::minify(QString::fromUtf8(c.input));
        EXPECT_FALSE(minified.error) << c.input;
        EXPECT_EQ(minified.text, QString::fromUtf8(c.minified)) << c.input;
    }
    const JsonText::Outcome pretty = JsonText::format("{\"x\": 1e400}", 2);
    EXPECT_EQ(pretty.text, "{\n  \"x\" : 1e400\n}");
    EXPECT_TRUE(JsonText::minify("[1e400").error) << "a broken document stays an error";
    EXPECT_TRUE(JsonText::minify("[1e400] x").error);
}
