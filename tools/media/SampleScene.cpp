/*
 * Turns a catalogue label into a complete SampleScene. The label's first token finds a pack or a
 * role in SampleContent, the second a chapter, an illustration or a kind of picture, the third a
 * photo number or a cover. Their texts, cut into lowercase words, pick the setting, the range of
 * hours and the props; the chapter's place then picks one hour within that range. A generator
 * seeded from the label places the figure, so equal labels lead to equal positions.
 */
#include "tools/media/SampleScene.h"

#include <cctype>
#include <set>
#include <sstream>
#include <vector>

namespace samples {

namespace {

// The space added at the end flushes the last word. "Mira's Garden" gives mira, s and garden.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        // Bytes with the high bit set count as letters, which keeps a UTF-8 word such as "café"
        // whole.
        if (std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80)) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Whole words are compared exactly, so a list must be in lowercase and must name both "lantern"
// and "lanterns" for both to count.
bool Has(const std::vector<std::string>& words, std::initializer_list<const char*> any) {
    for (const std::string& w : words)
        for (const char* a : any)
            if (w == a) return true;
    return false;
}

// The setting the first of the texts that names one names (a pack's title before its description,
// before the role's home).
Setting SettingOf(const std::vector<std::string>& texts, Setting otherwise) {
    // An earlier text wins over a later one whichever group it matches: "garden" in the title
    // beats "snow" in the description. Within one text the order of the tests decides.
    for (const std::string& text : texts) {
        std::vector<std::string> w = Words(text);
        if (Has(w, {"snow", "snowy", "winter"})) return Setting::Snow;
        if (Has(w, {"sea", "coast", "beach", "harbour", "harbor", "seaside", "boats", "tides", "pier"}))
            return Setting::Sea;
        if (Has(w, {"garden", "autumn", "spring", "flowers", "roses", "leaves", "park"}))
            return Setting::Garden;
        if (Has(w, {"studio", "cafe", "café", "coffee", "paint", "library", "room", "archives"}))
            return Setting::Room;
        if (Has(w, {"city", "street", "neon", "district", "theatre", "stage"})) return Setting::City;
        if (Has(w, {"clouds", "sky", "angel", "guide", "steps"})) return Setting::Sky;
    }
    return otherwise;
}

// Anything but plain digits gives 0, and so does a value above 1000. The limit is tested after
// each digit, so n stays below 10010 and cannot overflow.
int Number(const std::string& word) {
    int n = 0;
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        n = n * 10 + (c - '0');
        if (n > 1000) return 0;
    }
    return n;
}

}  // namespace

SampleScene SampleScene::ForLabel(const std::string& label, const SampleContent& content) {
    SampleScene scene;
    // Setting the lowest bit keeps the seed from being zero.
    scene.seed = Fnv(label) | 1u;
    std::vector<std::string> tokens;
    {
        std::istringstream in(label);
        for (std::string t; in >> t;) tokens.push_back(t);
    }
    const std::string head = tokens.empty() ? std::string() : tokens[0];
    const std::string second = tokens.size() > 1 ? tokens[1] : std::string();
    const std::string third = tokens.size() > 2 ? tokens[2] : std::string();

    const PackLook* pack = content.Pack(head);
    const RoleLook* role = nullptr;
    std::string category;  // a role illustration's ("Seaside")
    bool caption = true, puzzle = false;
    if (head == "PUZZLE" && !content.Packs().empty()) {
        // The puzzle pictures go through the packs in turn, without captions (a jigsaw cuts them up).
        int n = Number(second);
        // With three packs "PUZZLE 4" takes index 1. The test for an empty list above also guards
        // this modulo.
        pack = &content.Packs()[static_cast<std::size_t>(n) % content.Packs().size()];
        caption = false;
        puzzle = true;
    } else if (!pack) {
        role = content.Role(head);
        if (role && role->categories.contains(second)) category = role->categories.at(second);
    }
    if (pack && !role) role = content.Role(pack->roleId);
    // "P001 I2": the clip of one of the role's illustrations (a pack and its role share the id).
    if (role && category.empty() && role->categories.contains(second)) category = role->categories.at(second);
    if (!pack && !role && !content.Packs().empty()) {
        // A label of no pack (the default slide transition): the first pack's light, no one in it.
        pack = &content.Packs().front();
        role = content.Role(pack->roleId);
        scene.figure = false;
        caption = false;
    }

    const std::string title = pack ? pack->title : std::string();
    const std::string description = pack ? pack->description : std::string();
    const std::string home = role ? role->home : std::string();
    const std::string roleName = role ? role->name : head;
    if (role) {
        scene.roleLight = role->light;
        scene.roleDeep = role->deep;
    } else {
        scene.roleLight = Rgb8(255, 200, 220);
        scene.roleDeep = Rgb8(140, 100, 220);
    }
    scene.angel = (role && role->id == "Guide") || Has(Words(description), {"angel"});
    scene.setting = SettingOf({category, title, description, home}, Setting::Sky);

    const std::vector<std::string> all = Words(category + " " + title + " " + description + " " + home);
    // Later matches adjust or replace the range so far, so the order matters: "evening" with
    // "lanterns" gives 0.45 to 0.9, then 0.5 to 0.95. The sky setting comes last and stays in
    // daylight even if a text says "night".
    float lo = 0.0f, hi = 0.55f;
    if (Has(all, {"afternoon", "afternoons"})) lo = 0.1f, hi = 0.5f;
    if (Has(all, {"evening", "evenings", "dusk", "stage", "theatre"})) lo = 0.45f, hi = 0.9f;
    if (Has(all, {"lanterns", "lantern", "festival", "lights", "holidays"})) {
        scene.lanterns = true;
        lo = std::max(lo, 0.5f), hi = 0.95f;
    }
    if (Has(all, {"night", "neon"})) lo = std::max(lo, 0.65f), hi = 1.0f;
    if (scene.setting == Setting::Snow) lo = std::max(lo, 0.62f), hi = 1.0f;
    if (scene.setting == Setting::Sky) lo = 0.0f, hi = 0.4f;
    scene.boats = scene.setting == Setting::Sea && Has(all, {"boats", "harbour", "harbor", "pier"});
    scene.easel = scene.setting == Setting::Room && Has(all, {"paint", "studio"});

    switch (scene.setting) {
        case Setting::Garden:
            // Leaves also turn the painter's sky and garden to autumn colours.
            scene.drift = Has(all, {"autumn", "leaves"}) ? Drift::Leaves : Drift::Petals;
            break;
        case Setting::Snow:
            scene.drift = Drift::Snow;
            break;
        case Setting::Room:
            scene.drift = Drift::None;
            break;
        default:
            scene.drift = Drift::Sparkles;
    }

    // The chapter's place in its pack sets the hour; the medium's number moves the figure.
    int chapter = second.size() > 1 && second[0] == 'C' ? Number(second.substr(1)) : 0;
    int chapters = pack ? std::max(pack->chapters, 1) : 1;
    int index = Number(third);
    float step =
        chapters > 1 ? static_cast<float>(std::max(chapter, 1) - 1) / static_cast<float>(chapters - 1) : 0;
    if (puzzle) step = 0.5f;
    // An illustration is not placed by chapter; its id picks one of five even steps, from 0 to 1
    // by quarters.
    if (!category.empty()) step = static_cast<float>(Fnv(second) % 5u) / 4.0f;
    // Chapter 3 of 5 gives step 0.5; in the default range that is 0.275, and photo 2 adds 0.06.
    scene.dayTime = Clamp01(lo + (hi - lo) * step + 0.03f * static_cast<float>(index % 3));

    Rng rng(scene.seed);
    // The factor is the scene's width, 9/16, so the figure stands between about 0.20 and 0.36.
    scene.figureX = 0.5625f * rng.Range(0.36f, 0.64f);
    scene.figureHeight = rng.Range(0.5f, 0.6f);
    scene.figureFeet = rng.Range(0.93f, 0.97f);
    if (index % 2 == 0 && index > 0) {
        // Every other photo stands back: a smaller figure to one side.
        scene.figureX = 0.5625f * (rng.Unit() < 0.5f ? 0.3f : 0.7f);
        scene.figureHeight *= 0.78f;
        scene.figureFeet -= 0.05f;
    }

    if (third == "COVER") scene.framing = Framing::Cover;
    if (second == "Avatar") scene.framing = Framing::Avatar, caption = false;
    if (caption) {
        const std::string place = home.empty() ? title : home;
        if (second == "Thumbnail" || second == "Detail") {
            scene.title = title;
            scene.subtitle = description;
        } else if (!category.empty()) {
            scene.title = roleName;
            scene.subtitle = category + " \u00B7 " + place;
        } else {
            scene.title = roleName;
            scene.subtitle = chapter > 0 ? "Chapter " + std::to_string(chapter) + " \u00B7 " + place : place;
        }
    }
    return scene;
}

}  // namespace samples
