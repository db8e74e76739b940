// The fuzz targets in the normal build: runs a target over its corpus, then over a fixed number of
// seeded mutations of it, the same every run. What libFuzzer would report (a crash, a failed check, an
// exception that escapes) fails the run, and the input is written out for a rerun:
//     fuzz_replay TARGET [--runs N] [--seed S] [--max-len BYTES] [--dict FILE] [--out FILE] PATH...
// PATH is a corpus folder or a single input (a rerun of a finding). `fuzz_replay --list` names them.
#include "fuzz/driver/FuzzTargets.h"
#include "fuzz/driver/Mutator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fuzzing::Mutator;
using Bytes = Mutator::Bytes;

// What the signal handler writes out: the input under way and where to.
const std::uint8_t* gInput = nullptr;
std::size_t gInputSize = 0;
// Fixed arrays, filled before a target runs, because a signal handler must not allocate or build
// strings.
char gOutPath[4096] = "";
char gLabel[256] = "";

// Uses write() alone, which a signal handler may call. One call may take only part of the data, so
// the loop goes on from there; an error or a zero result ends it.
void WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n <= 0) return;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void SaveInput() {
    int fd = ::open(gOutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        WriteAll(fd, gInput, gInputSize);
        ::close(fd);
    }
}

// Runs both in the signal handler and in the catch blocks, so it keeps to plain system calls and
// strlen, with no stdio and no allocation. The input is saved before the message that names its
// file.
void Report(const char* what) {
    SaveInput();
    const char* parts[] = {"[FuzzReplay] ", what, " on ", gLabel, "; the input is in ", gOutPath, "\n"};
    for (const char* part : parts) WriteAll(2, part, std::strlen(part));
}

// A failed FUZZ_CHECK arrives here as SIGABRT. The default action is put back before the signal is
// raised again, so the process still dies of it and the caller sees a crash; otherwise the raise
// would only lead back here.
extern "C" void OnFatalSignal(int signal) {
    Report(signal == SIGABRT ? "abort (a failed check or a sanitizer report)" : "crash");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the default seed for a target's name. The values of std::hash may differ between
// libraries, while this gives a name the same seed everywhere; the unsigned product wraps modulo
// 2^64 by definition.
std::uint64_t HashOf(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: fuzz_replay TARGET [--runs N] [--seed S] [--max-len BYTES] [--dict FILE] [--out FILE] "
        "PATH...\n       fuzz_replay --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--list") {
        for (const auto& t : fuzzing::FuzzTargets()) std::printf("%s\n", t.name);
        return 0;
    }
    if (argc < 3) return Usage();
    const std::string name = argv[1];
    const fuzzing::FuzzTarget* target = nullptr;
    for (const auto& t : fuzzing::FuzzTargets())
        if (name == t.name) target = &t;
    if (!target) {
        std::fprintf(stderr, "[FuzzReplay] no target named %s (--list names them)\n", name.c_str());
        return 2;
    }

    long runs = 0;
    std::uint64_t seed = HashOf(name);
    std::size_t maxLength = 0;
    std::string dictionary;
    std::string out = "fuzz-" + name + "-failure.bin";
    std::vector<fs::path> paths;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An option in last place has no value, so it matches none of the branches that need one
        // and ends in the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            runs = std::atol(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--max-len" && hasValue) {
            maxLength = static_cast<std::size_t>(std::atol(argv[++i]));
        } else if (arg == "--dict" && hasValue) {
            dictionary = argv[++i];
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg.starts_with("--")) {
            return Usage();
        } else {
            paths.emplace_back(arg);
        }
    }
    // Made absolute now, so that a target that changes the working directory does not move the
    // file.
    std::snprintf(gOutPath, sizeof gOutPath, "%s", fs::absolute(out).string().c_str());

    std::vector<std::pair<std::string, Bytes>> corpus;
    for (const fs::path& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(path, ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
            // directory_iterator gives no fixed order, and the mutator takes its inputs in corpus
            // order, so without the sort a seed might not repeat the same run on another machine.
            std::sort(files.begin(), files.end());
            for (const auto& file : files) corpus.emplace_back(file.filename().string(), ReadFile(file));
        } else if (fs::is_regular_file(path, ec)) {
            corpus.emplace_back(path.filename().string(), ReadFile(path));
        } else {
            std::fprintf(stderr, "[FuzzReplay] %s: no such corpus folder or input\n", path.c_str());
            return 2;
        }
    }

    // Set before initialize, so a crash there is reported too; gInput is then still null and its
    // size 0, which saves an empty file.
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(s, OnFatalSignal);
    if (target->initialize) target->initialize(&argc, &argv);

    const auto started = std::chrono::steady_clock::now();
    // Notes the input and its label before the target runs, for Report to use. Only a pointer is
    // kept, so the input must live until the call returns. The first exception ends the whole
    // program with 1, so later inputs run only if the earlier ones passed.
    auto run = [&](const Bytes& input, const std::string& label) {
        gInput = input.data();
        gInputSize = input.size();
        std::snprintf(gLabel, sizeof gLabel, "%s", label.c_str());
        try {
            target->run(input.data(), input.size());
        } catch (const std::exception& e) {
            Report("an exception escaped");
            std::fprintf(stderr, "[FuzzReplay] %s: %s\n", name.c_str(), e.what());
            std::exit(1);
        } catch (...) {
            Report("an exception escaped");
            std::exit(1);
        }
    };

    run(Bytes(), "the empty input");
    std::size_t longest = 0;
    std::vector<Bytes> seeds;
    for (const auto& [file, bytes] : corpus) {
        run(bytes, "corpus input " + file);
        longest = std::max(longest, bytes.size());
        seeds.push_back(bytes);
    }
    // Limits the mutations only; corpus inputs run whole. A longest input of 3000 bytes gives
    // 6000, one of 100 bytes gives 4096.
    if (maxLength == 0) maxLength = std::max<std::size_t>(4096, 2 * longest);
    Mutator mutator(seed, std::move(seeds),
                    dictionary.empty() ? std::vector<Bytes>{} : Mutator::LoadDictionary(dictionary),
                    maxLength);
    // The number and seed in the label lead back to this input only with the same corpus,
    // dictionary and length limit.
    for (long i = 0; i < runs; ++i)
        run(mutator.Next(), "mutation " + std::to_string(i) + " (seed " + std::to_string(seed) + ")");

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[FuzzReplay] %s: %zu corpus inputs and %ld mutations passed in %.2f s\n", name.c_str(),
                corpus.size(), runs, seconds);
    return 0;
}
