/*
 * Writes short tones to a temporary directory with libsndfile, then loads them back through
 * AudioClip from the file and from its bytes. Good input has to keep its layout, length and rough
 * sample values; broken input has to give a null clip and an error line. The fixture's capture
 * sink collects the log lines that the tests count.
 */
#include "engine/audio/AudioClip.h"

#include "engine/log/Debug.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;

// A 440 Hz tone at half scale, written through libsndfile in the given container.
std::vector<std::int16_t> Tone(int frames, int channels) {
    std::vector<std::int16_t> data(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        auto v = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 440 * i / 22050.0));
        // Samples are interleaved: frame i of channel c sits at i * channels + c, and all channels
        // carry the same value.
        for (int c = 0; c < channels; ++c) data[static_cast<std::size_t>(i * channels + c)] = v;
    }
    return data;
}

// The ASSERT macros need a void function, and a failure returns from this helper alone; the
// calling test goes on.
void WriteFile(const std::string& path, int format, int frames, int channels) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    auto data = Tone(frames, channels);
    // The count is in frames, not single values: 11025 stereo frames are 22050 values in data.
    ASSERT_EQ(sf_writef_short(file, data.data(), frames), frames);
    sf_close(file);
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioClipTest : public ::testing::Test {
  protected:
    // Sinks are registered globally, so TearDown has to take this one out again or it would go on
    // collecting in later tests.
    void SetUp() override { engine::Debug::AddSink(log_); }
    void TearDown() override { engine::Debug::RemoveSink(log_); }

    testing_support::TempDir dir_{"audio-clip"};
    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
};

TEST_F(AudioClipTest, DecodesEachContainerFromFileAndFromMemory) {
    const struct {
        const char* file;
        int format;
        int channels;
    } cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir_.str() + "/" + c.file;
        WriteFile(path, c.format, 11025, c.channels);

        auto fromFile = AudioClip::LoadFromFile(path);
        auto bytes = ReadBytes(path);
        auto fromMemory = AudioClip::LoadFromMemory(bytes, "blob");
        for (const auto& clip : {fromFile, fromMemory}) {
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->channels(), c.channels);
            EXPECT_EQ(clip->frequency(), 22050);
            EXPECT_EQ(clip->samples(), 11025);
            // 11025 frames at 22050 Hz last half a second, whatever the number of channels.
            EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
            // A lossy codec moves samples a little; a quarter period in, the tone is near its peak.
            int quarter = 22050 / 440 / 4;
            // In whole numbers 22050 / 440 / 4 is 12, and the tone at frame 12 is about 15965.
            // Multiplying by the channel count finds that frame's first channel, index 24 in
            // stereo.
            EXPECT_NEAR(clip->data()[static_cast<std::size_t>(quarter * c.channels)], 16000, 1500);
        }
        // A clip from a file is named after it without directory or extension; one from memory
        // takes the name passed in.
        EXPECT_EQ(fromFile->name(), "tone");
        EXPECT_EQ(fromMemory->name(), "blob");
    }
    EXPECT_EQ(log_->Count("[AudioClip]"), 0);
}

TEST_F(AudioClipTest, BrokenInputAnswersNoneWithAnErrorLine) {
    const std::string wav = dir_.str() + "/tone.wav";
    WriteFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2000, 1);
    auto whole = ReadBytes(wav);
    // The first 44 bytes are the WAV header, so this input announces 2000 frames and holds none.
    std::vector<std::uint8_t> headerOnly(whole.begin(), whole.begin() + 44);
    std::vector<std::uint8_t> garbage(500, 0x5a);
    const std::string emptyWav = dir_.str() + "/empty.wav";
    WriteFile(emptyWav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 1);

    EXPECT_EQ(AudioClip::LoadFromFile(dir_.str() + "/missing.ogg"), nullptr);
    EXPECT_EQ(AudioClip::LoadFromFile(emptyWav), nullptr);
    EXPECT_EQ(AudioClip::LoadFromMemory(garbage, "garbage"), nullptr);
    EXPECT_EQ(AudioClip::LoadFromMemory(headerOnly, "header"), nullptr);
    EXPECT_EQ(AudioClip::LoadFromMemory({}, "nothing"), nullptr);
    // Five failed loads, five error lines.
    EXPECT_EQ(log_->Count("[AudioClip]", engine::LogLevel::Error), 5);
}

TEST_F(AudioClipTest, ATruncatedFileKeepsTheFramesItHolds) {
    const std::string wav = dir_.str() + "/tone.wav";
    WriteFile(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2000, 1);
    auto bytes = ReadBytes(wav);
    // A mono 16-bit frame takes 2 bytes, so 2044 bytes leave the header and the first 1000 frames.
    bytes.resize(44 + 1000 * 2);  // the header still claims 2000 frames

    auto clip = AudioClip::LoadFromMemory(bytes, "cut");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 1000);
}

// The samples column counts values over all channels. Nine values do not divide into stereo frames
// and are refused, while three channels are refused even though nine would divide evenly. The rate
// must be above zero and there must be at least one sample.
TEST_F(AudioClipTest, CreateRefusesImpossibleLayouts) {
    const struct {
        int channels;
        int frequency;
        std::size_t samples;
        bool ok;
    } cases[] = {
        {1, 22050, 10, true}, {2, 44100, 10, true}, {2, 44100, 9, false}, {0, 22050, 10, false},
        {3, 22050, 9, false}, {1, 0, 10, false},    {1, -5, 10, false},   {1, 22050, 0, false},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::Create("c", c.channels, c.frequency, std::vector<std::int16_t>(c.samples));
        EXPECT_EQ(clip != nullptr, c.ok) << c.channels << " ch, " << c.frequency << " Hz, " << c.samples;
    }
}

}  // namespace
