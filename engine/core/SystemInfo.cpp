/*
 * Answers questions about the machine from the DMI file, the host name and a fixed language table,
 * with a fallback text where a source gives nothing usable. systemLanguage takes the code that
 * Application reports and passes it through LanguageName.
 */
#include "engine/core/SystemInfo.h"

#include "engine/core/Application.h"

#include <unistd.h>

#include <fstream>
#include <map>

namespace engine {

namespace {

std::string Trimmed(std::string text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // For two blanks, "X1" and a newline, first is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2
    // characters are kept.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string SystemInfo::deviceModel() {
    std::ifstream in(dmiProductNameFile);
    std::string line;
    if (in && std::getline(in, line)) {
        line = Trimmed(line);
        // Boards without a name say so in words of their own.
        if (!line.empty() && line != "To Be Filled By O.E.M." && line != "System Product Name") return line;
    }
    return "Linux PC";
}

std::string SystemInfo::deviceName() {
    // The buffer starts zeroed and gethostname gets one byte less than its size, so the last byte
    // stays zero and the text is terminated even if a long name is cut.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

std::string SystemInfo::LanguageName(const std::string& languageCode) {
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},
        {"ar", "Arabic"},
        {"eu", "Basque"},
        {"be", "Belarusian"},
        {"bg", "Bulgarian"},
        {"ca", "Catalan"},
        {"zh", "Chinese"},
        {"cs", "Czech"},
        {"da", "Danish"},
        {"nl", "Dutch"},
        {"en", "English"},
        {"et", "Estonian"},
        {"fo", "Faroese"},
        {"fi", "Finnish"},
        {"fr", "French"},
        {"de", "German"},
        {"el", "Greek"},
        {"he", "Hebrew"},
        {"hu", "Hungarian"},
        {"is", "Icelandic"},
        {"id", "Indonesian"},
        {"it", "Italian"},
        {"ja", "Japanese"},
        {"ko", "Korean"},
        {"lv", "Latvian"},
        {"lt", "Lithuanian"},
        {"no", "Norwegian"},
        {"nb", "Norwegian"},
        {"pl", "Polish"},
        {"pt", "Portuguese"},
        {"ro", "Romanian"},
        {"ru", "Russian"},
        {"sh", "SerboCroatian"},
        {"sr", "SerboCroatian"},
        {"hr", "SerboCroatian"},
        {"sk", "Slovak"},
        {"sl", "Slovenian"},
        {"es", "Spanish"},
        {"sv", "Swedish"},
        {"th", "Thai"},
        {"tr", "Turkish"},
        {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},
        {"hi", "Hindi"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh-Hant", "ChineseTraditional"},
        {"zh-CN", "ChineseSimplified"},
        {"zh-TW", "ChineseTraditional"},
    };
    // The full code is tried first, so "zh-Hans" gets its own name instead of the plain "Chinese"
    // of "zh".
    if (auto it = names.find(languageCode); it != names.end()) return it->second;
    // Falls back to the part before the first separator: "pt_BR" becomes "pt" and gives
    // "Portuguese". Without a separator, substr keeps the whole code and the second lookup misses
    // as well.
    std::string base = languageCode.substr(0, languageCode.find_first_of("-_"));
    if (auto it = names.find(base); it != names.end()) return it->second;
    return "Unknown";
}

std::string SystemInfo::systemLanguage() {
    return LanguageName(Application::systemLanguage());
}

}  // namespace engine
