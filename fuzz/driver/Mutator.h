// The replay driver's mutations: a fixed, seeded sequence of the kinds of change libFuzzer makes
// (bits flipped, bytes set to telling values, ranges erased, copied or taken from another input,
// numbers and dictionary tokens put in), so that a short run in CI tries new inputs, the same ones
// every time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

class Mutator {
  public:
    using Bytes = std::vector<std::uint8_t>;

    Mutator(std::uint64_t seed, std::vector<Bytes> corpus, std::vector<Bytes> dictionary,
            std::size_t maxLength);

    // The next input: a corpus input (in turn) changed one to five times.
    Bytes Next();

    // The tokens of a libFuzzer dictionary file ("token" or name="token" lines, \xNN and \\ escapes).
    static std::vector<Bytes> LoadDictionary(const std::string& path);

  private:
    std::uint64_t Random();
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Random() % n); }
    void MutateOnce(Bytes& bytes);

    std::uint64_t state_;
    std::vector<Bytes> corpus_;
    std::vector<Bytes> dictionary_;
    std::size_t maxLength_;
    std::size_t next_ = 0;
};

}  // namespace fuzzing
