/*
 * Turns a JSON list of faults into a table and picks from it the fault, if any, that a request
 * path meets. Load reads the file and Parse checks the entries, giving up at the first wrong one,
 * so a table comes out only when the whole list is accepted. Take then walks the entries in file
 * order, tests their patterns with Matches and uses up one of the chosen entry's remaining
 * requests. Those counts are the state that requests share and the mutex guards; entries are added
 * in Parse alone, before the table is handed out.
 */
#include "services/src/MediaFaults.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace services {

using nlohmann::json;

namespace {

struct KindText {
    MediaFault::Kind kind;
    const char* name;
};
// Read in both directions: Parse goes from name to kind, KindName from kind to name. A new Kind
// needs a row here, or Parse refuses its name and KindName answers "?".
constexpr KindText kKinds[] = {
    {MediaFault::Kind::Html, "html"},         {MediaFault::Kind::Cut, "cut"},
    {MediaFault::Kind::Drip, "drip"},         {MediaFault::Kind::Stall, "stall"},
    {MediaFault::Kind::Redirect, "redirect"}, {MediaFault::Kind::Picture, "picture"},
    {MediaFault::Kind::Padding, "padding"},   {MediaFault::Kind::Status, "status"}};

// One file name of the media folder: no folder part, nothing that leaves it.
bool PlainName(const std::string& name) {
    // The backslash is refused along with the slash, and "." and ".." by name, since neither holds
    // a separator that the search would find.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

const char* MediaFault::KindName(Kind kind) {
    for (const KindText& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

bool MediaFaults::Matches(std::string_view pattern, std::string_view path) {
    // Iterative glob: the last '*' seen is where a mismatch goes back to.
    std::size_t p = 0, s = 0, star = std::string_view::npos, mark = 0;
    // Pattern "a*c" on "abcc": the star is noted at 1 and first stands for nothing; 'b' is not
    // 'c', so it grows to "b". The first 'c' matches, but then the pattern is used up with a
    // character left, so the star grows to "bc" and the last 'c' matches.
    while (s < path.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == path[s])) {
            ++p;
            ++s;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = s;
        } else if (star != std::string_view::npos) {
            // Only the latest star is retried: it takes in one more character of the path, and
            // matching resumes just behind it in the pattern.
            p = star + 1;
            s = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars may stand for nothing and have been skipped; anything else left in the
    // pattern still wanted a character, so the path does not match.
    return p == pattern.size();
}

std::shared_ptr<MediaFaults> MediaFaults::Parse(const std::string& text, std::string* error) {
    auto fail = [error](std::string why) -> std::shared_ptr<MediaFaults> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // With exceptions switched off, the parser reports bad JSON as a discarded value, which has to
    // be tested before the root is used.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return fail("not JSON");
    if (!root.is_object() || !root.contains("Faults") || !root["Faults"].is_array())
        return fail("no \"Faults\" list");
    auto faults = std::make_shared<MediaFaults>();
    int index = 0;
    for (const json& entry : root["Faults"]) {
        const std::string where = fmt::format("Faults[{}]", index++);
        if (!entry.is_object()) return fail(where + " is not an object");
        MediaFault fault;
        if (!entry.contains("Path") || !entry["Path"].is_string() || entry["Path"].get<std::string>().empty())
            return fail(where + ": \"Path\" must be a non-empty text");
        fault.path = entry["Path"].get<std::string>();
        const std::string kind = entry.value("Fault", std::string());
        bool known = false;
        for (const KindText& k : kKinds)
            if (kind == k.name) {
                fault.kind = k.kind;
                known = true;
            }
        if (!known) return fail(fmt::format("{}: unknown \"Fault\" \"{}\"", where, kind));
        // A missing key passes unless it is needed, and leaves `out` at its default; a negative
        // number is refused before it is converted, as `out` may be unsigned.
        auto number = [&](const char* key, auto& out, bool needed) -> bool {
            auto it = entry.find(key);
            if (it == entry.end()) return !needed;
            if (!it->is_number() || it->template get<double>() < 0) return false;
            out = it->template get<std::remove_reference_t<decltype(out)>>();
            return true;
        };
        auto text = [&](const char* key, std::string& out) {
            auto it = entry.find(key);
            if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) return false;
            out = it->get<std::string>();
            return true;
        };
        using Kind = MediaFault::Kind;
        const bool needsBytes = fault.kind == Kind::Cut || fault.kind == Kind::Padding;
        if (!number("Bytes", fault.bytes, needsBytes))
            return fail(where + ": \"Bytes\" must be a number of bytes");
        // Zero passes `number` but is refused for a drip, because a rate of 0 means unlimited
        // speed to the front and the fault would have no effect.
        if (!number("BytesPerSecond", fault.bytesPerSecond, fault.kind == Kind::Drip) ||
            (fault.kind == Kind::Drip && fault.bytesPerSecond <= 0))
            return fail(where + ": \"BytesPerSecond\" must be a positive number");
        if (fault.kind == Kind::Redirect && !text("Location", fault.location))
            return fail(where + ": a redirect needs a \"Location\"");
        if (fault.kind == Kind::Picture && (!text("File", fault.file) || !PlainName(fault.file)))
            return fail(where + ": \"File\" must name a file of the media folder");
        if (fault.kind == Kind::Status &&
            (!number("Status", fault.status, true) || fault.status < 200 || fault.status > 599))
            return fail(where + ": \"Status\" must be an HTTP status");
        int times = -1;
        if (!number("Times", times, false)) return fail(where + ": \"Times\" must be a count");
        // A negative "Times" is refused above, so -1 can only mean that the key is absent and the
        // entry has no limit. "Times": 0 is accepted and gives an entry that Take passes over.
        fault.times = entry.contains("Times") ? times : -1;
        faults->faults_.push_back(std::move(fault));
    }
    return faults;
}

std::shared_ptr<MediaFaults> MediaFaults::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return nullptr;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    // Parse writes into a text of its own so that the file's name can be put in front of the
    // reason.
    auto faults = Parse(text, &why);
    if (!faults && error) *error = file.string() + ": " + why;
    return faults;
}

// An entry that is used up is passed over rather than ending the search, so a later entry for the
// same path takes its place: with "Times" 2 on the first, the third request gets the second. The
// caller receives a copy, taken after the count went down, and can use it without the lock.
std::optional<MediaFault> MediaFaults::Take(std::string_view path) {
    std::lock_guard lock(mutex_);
    for (MediaFault& fault : faults_) {
        if (fault.times == 0 || !Matches(fault.path, path)) continue;
        if (fault.times > 0) --fault.times;
        return fault;
    }
    return std::nullopt;
}

}  // namespace services
