/*
 * Sends hostile text through Debug to a file sink and a capture sink at once, then compares what
 * each one kept. The file must hold one escaped line per record, while the captured record keeps
 * the raw message. Both sinks are removed before the results are read.
 */
#include "engine/log/Debug.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DebugTest, ControlCharactersFromOutsideCannotForgeLinesOrReachTheTerminal) {
    testing_support::TempDir dir("log");
    auto file = std::make_shared<engine::FileSink>((dir.path() / "zephrin.log").string());
    auto capture = std::make_shared<engine::CaptureSink>();
    engine::Debug::AddSink(file);
    engine::Debug::AddSink(capture);
    // Two-byte sequence c2 9b is the control character U+009B and must be escaped, while the three
    // bytes after it are an ordinary character and must pass unchanged.
    const std::string url =
        "http://host/a.json\n2026-01-01 00:00:00.000 ERROR [Zephrin] forged\x1b[2J\r\t\x7f\xc2\x9b"
        "\xe4\xb8\xad";
    engine::Debug::LogWarning("[ConfigDataLoader] Loading remote config from: " + url);
    // The explicit length of 12 carries the text past its embedded nul.
    engine::Debug::Log(std::string("nul \0 inside", 12));
    engine::Debug::RemoveSink(file);
    engine::Debug::RemoveSink(capture);
    file.reset();

    auto lines = LinesOf(dir.ReadFile("zephrin.log"));
    ASSERT_EQ(lines.size(), 2u) << "one line per record";
    EXPECT_TRUE(lines[0].ends_with(
        " WARN [ConfigDataLoader] Loading remote config from: http://host/a.json\\n2026-01-01 00:00:00.000 "
        "ERROR [Zephrin] forged\\x1b[2J\\r\\t\\x7f\\u009b\xe4\xb8\xad"))
        << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" INFO nul \\x00 inside")) << lines[1];
    // The records themselves keep the text as it was.
    EXPECT_EQ(capture->Records()[0].message, "[ConfigDataLoader] Loading remote config from: " + url);
}

}  // namespace
