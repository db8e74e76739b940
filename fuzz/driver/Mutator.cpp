/*
 * Turns a seed and a set of inputs into an endless, repeatable sequence of changed inputs. Next
 * copies one corpus input, puts it through MutateOnce several times and cuts it to the length
 * limit; the stored corpus is not changed by this. Every choice draws from the one generator
 * state, so one draw more or less changes all that follows. LoadDictionary stands apart and only
 * reads tokens of the kind the constructor takes.
 */
#include "fuzz/driver/Mutator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string_view>

namespace fuzzing {

namespace {

constexpr std::array<std::uint8_t, 24> kTellingBytes = {0,   1,   0x7f, 0x80, 0xff, '"',  '\\', '{',
                                                        '}', '[', ']',  ',',  ':',  '\r', '\n', ' ',
                                                        '0', '9', '-',  '.',  'e',  '%',  ';',  0xc3};

// Kept as text, since they are written into the input as they stand. 2147483648 is one more than a
// signed 32-bit integer holds, 18446744073709551616 one more than an unsigned 64-bit one.
constexpr std::array<std::string_view, 16> kTellingNumbers = {"0",
                                                              "-1",
                                                              "1e308",
                                                              "-0",
                                                              "2147483648",
                                                              "-2147483649",
                                                              "9223372036854775808",
                                                              "18446744073709551616",
                                                              "1e-30",
                                                              "NaN",
                                                              "0.1",
                                                              "1e5",
                                                              "4294967295",
                                                              "65536",
                                                              "99999999999999999999999999999",
                                                              "0x10"};

}  // namespace

Mutator::Mutator(std::uint64_t seed, std::vector<Bytes> corpus, std::vector<Bytes> dictionary,
                 std::size_t maxLength)
    : state_(seed), corpus_(std::move(corpus)), dictionary_(std::move(dictionary)), maxLength_(maxLength) {
    // Next takes a remainder by the corpus size, so the corpus must never be empty; a single empty
    // input can still grow through the cases that insert.
    if (corpus_.empty()) corpus_.emplace_back();
}

std::uint64_t Mutator::Random() {
    // splitmix64: small, fast and the same on every machine.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

Mutator::Bytes Mutator::Next() {
    // With three inputs the calls take 0, 1, 2, 0 and so on.
    Bytes bytes = corpus_[next_++ % corpus_.size()];
    const std::size_t changes = 1 + Below(5);
    for (std::size_t i = 0; i < changes; ++i) MutateOnce(bytes);
    // Single changes may overshoot the limit, so the cut comes after all of them.
    if (bytes.size() > maxLength_) bytes.resize(maxLength_);
    return bytes;
}

void Mutator::MutateOnce(Bytes& bytes) {
    // A position in the input: at() names an existing byte and needs a non-empty input, while
    // at(1) may also be the end, as an insertion allows.
    const auto at = [&](std::size_t extra = 0) { return Below(bytes.size() + extra); };
    switch (Below(11)) {
        case 0:  // a bit flipped
            if (!bytes.empty()) bytes[at()] ^= static_cast<std::uint8_t>(1u << Below(8));
            break;
        case 1:  // a byte set at random
            if (!bytes.empty()) bytes[at()] = static_cast<std::uint8_t>(Random());
            break;
        case 2:  // a byte set to one that parsers treat specially
            if (!bytes.empty()) bytes[at()] = kTellingBytes[Below(kTellingBytes.size())];
            break;
        case 3: {  // a few bytes put in
            const std::size_t pos = at(1);
            const std::size_t n = 1 + Below(8);
            Bytes add(n);
            for (auto& b : add)
                b = Below(2) ? kTellingBytes[Below(kTellingBytes.size())]
                             : static_cast<std::uint8_t>(Random());
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pos), add.begin(), add.end());
            break;
        }
        case 4: {  // a range erased
            if (bytes.empty()) break;
            const std::size_t pos = at();
            // Takes at most a quarter of what follows pos, but at least one byte: with 100 bytes
            // and pos 20, n is 1 to 20; with 3 bytes left it is 1.
            const std::size_t n = 1 + Below(std::max<std::size_t>(1, (bytes.size() - pos) / 4));
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                        bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), pos + n)));
            break;
        }
        case 5: {  // a range repeated
            if (bytes.empty()) break;
            const std::size_t pos = at();
            const std::size_t n = 1 + Below(std::min<std::size_t>(64, bytes.size() - pos));
            // A separate copy, since a vector must not be given a range of itself to insert.
            Bytes copy(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                       bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
            // Half the time 1 to 3 copies, otherwise up to 200, which makes long repetitions out
            // of a short piece.
            const std::size_t times = 1 + Below(Below(2) ? 3 : 200);
            const std::size_t to = at(1);
            for (std::size_t i = 0; i < times && bytes.size() < maxLength_; ++i)
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(to), copy.begin(), copy.end());
            break;
        }
        case 6:    // a dictionary token put in
        case 7: {  // or written over what is there
            if (dictionary_.empty()) break;
            const Bytes& token = dictionary_[Below(dictionary_.size())];
            const std::size_t pos = at(1);
            // Written over only when the token fits between pos and the end: at pos 8 of 10 bytes,
            // a token of 4 is inserted instead.
            if (Below(2) == 0 || pos + token.size() > bytes.size()) {
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pos), token.begin(), token.end());
            } else {
                std::copy(token.begin(), token.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos));
            }
            break;
        }
        case 8: {  // a range of another input
            const Bytes& other = corpus_[Below(corpus_.size())];
            if (other.empty()) break;
            const std::size_t from = Below(other.size());
            const std::size_t n = 1 + Below(other.size() - from);
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at(1)),
                         other.begin() + static_cast<std::ptrdiff_t>(from),
                         other.begin() + static_cast<std::ptrdiff_t>(from + n));
            break;
        }
        case 9: {  // a number replaced by an edge of some type's range
            if (bytes.empty()) break;
            // The search runs only forward, so an input with no digit from pos on stays as it is.
            // Starting inside a number replaces just its tail: "1234" from the 3 on may become
            // "1265536".
            std::size_t pos = at();
            while (pos < bytes.size() && !std::isdigit(bytes[pos])) ++pos;
            if (pos == bytes.size()) break;
            std::size_t end = pos;
            while (end < bytes.size() && (std::isdigit(bytes[end]) || bytes[end] == '.')) ++end;
            const std::string_view number = kTellingNumbers[Below(kTellingNumbers.size())];
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                        bytes.begin() + static_cast<std::ptrdiff_t>(end));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pos), number.begin(), number.end());
            break;
        }
        default:  // cut short
            // at() is below the size, so at least one byte goes; a single byte leaves an empty
            // input.
            if (!bytes.empty()) bytes.resize(at());
            break;
    }
}

std::vector<Mutator::Bytes> Mutator::LoadDictionary(const std::string& path) {
    std::vector<Bytes> tokens;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        // Needs two separate quotes; what stands before the first, such as name=, is ignored. A
        // lone quote gives close == open and the line is skipped.
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        Bytes token;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) {
                // The bound keeps both hex digits inside the quotes: in "\x41" the quotes are at 0
                // and 5 and i is 1, so 4 < 5 holds and the one byte 0x41 results.
                if (line[i + 1] == 'x' && i + 3 < close) {
                    token.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
                    i += 3;
                } else {
                    // Another escaped character is taken as it stands, so \" gives a quote.
                    token.push_back(static_cast<std::uint8_t>(line[++i]));
                }
            } else {
                token.push_back(static_cast<std::uint8_t>(line[i]));
            }
        }
        if (!token.empty()) tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace fuzzing
