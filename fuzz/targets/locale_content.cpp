// The language tables and the content catalogues, both read from the content folder and from updates:
// a table is one JSON object of texts or is refused, and its texts, patterns included, format without
// crashing; a catalogue is refused whole or read whole, every entry with its key, a place for its
// bytes and a listed bundle.
//
// Input: one byte choosing the file (even: a language table, odd: a catalogue), then its text.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzRuntime.h"

#include "game/Locale/LocaleManager.h"
#include "game/Locale/LocalizedText.h"

#include "engine/content/ContentCatalog.h"

#include <string>
#include <vector>

namespace {

void CheckTable(const std::string& text) {
    game::LocaleData table;
    try {
        table = game::LocaleManager::ParseLocaleFile("xx", text);
    } catch (const std::exception&) {
        return;
    }
    game::LocaleManager::AddLocaleData(table);
    game::LocaleManager::ChangeLocale("xx");
    FUZZ_CHECK(game::LocaleManager::CurrentLocale() == "xx", "the table read is not in use");
    const std::vector<std::string> args = {"1", "{0}", "three"};
    std::size_t n = 0;
    for (const auto& [key, value] : table.LocalizedStrings) {
        const auto found = game::LocaleManager::GetLocalizedString(key);
        FUZZ_CHECK(found && *found == value, "the text of '{}' is not the table's", key);
        (void)game::LocalizedText::FormatPattern(value, args);
        (void)game::LocalizedText::FormatPattern(value, {});
        if (++n == 64) break;
    }
}

void CheckCatalog(const std::string& text) {
    const auto catalog = engine::ContentCatalog::Parse(text, "fuzz");
    if (!catalog) {
        FUZZ_CHECK(fuzzing::FuzzRuntime::Errors() > 0, "a catalogue was refused without an error line");
        return;
    }
    for (const engine::ContentEntry& entry : catalog->entries()) {
        FUZZ_CHECK(!entry.key.empty(), "an entry without a key was read");
        FUZZ_CHECK(
            !entry.location.empty() || !entry.bundle.empty() || entry.kind == engine::ContentKind::Template,
            "'{}' has no place for its bytes", entry.key);
        FUZZ_CHECK(entry.bundle.empty() || catalog->FindBundle(entry.bundle),
                   "'{}' is in the unlisted bundle '{}'", entry.key, entry.bundle);
        FUZZ_CHECK(catalog->Find(entry.key), "'{}' is listed but not found", entry.key);
    }
    for (const engine::RemoteCatalogRef& ref : catalog->remoteCatalogs()) (void)ref.HashInternalId();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzRuntime::Start("locale_content");
    fuzzing::FuzzInput input(data, size);
    const bool catalog = input.Bool();
    const std::string text(input.Rest());
    fuzzing::FuzzRuntime::ResetLog();
    if (catalog)
        CheckCatalog(text);
    else
        CheckTable(text);
    return 0;
}
