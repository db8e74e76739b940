/*
 * Walks the text once, from left to right, and emits one styled character per code point, sprite
 * or line break. A '<' that opens a complete tag goes through ParseTag, and the result changes the
 * running style, a stack or a depth counter; push then stamps the current state on each character.
 * A tag that is not handled has its '<' emitted as text, and the walk goes on with the byte after
 * it. Closing tags without an opener are swallowed and leave the stacks empty. Styles still open
 * at the end of the text need no closing.
 */
#include "engine/text/RichText.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

// Goes through unsigned char because tolower is undefined for negative values, which UTF-8 bytes
// would give where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Trims outside the quotes only, so spaces inside them survive. The size test keeps a lone quote
// from counting as both ends of a pair.
std::string Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return std::string(s);
}

// Succeeds only when the whole trimmed text is a number: "1.5" parses, while "12px", an empty
// string and a leading '+' do not. from_chars ignores the locale, so the decimal sign is always a
// point.
std::optional<float> ParseFloat(std::string_view s) {
    s = Trim(s);
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Attributes of a tag body such as `sprite name="x" tint=1` or `sprite="set" name=x`.
struct Tag {
    std::string name;  // lower-case, without '/'
    bool closing = false;
    std::string value;  // the value after name=
    std::vector<std::pair<std::string, std::string>> attributes;
    // Gives the first match, and an empty string both for an absent key and for an empty value;
    // HasAttr tells the two apart. Keys are stored in lower case, so ask in lower case.
    std::string Attr(const std::string& key) const {
        for (auto& [k, v] : attributes)
            if (k == key) return v;
        return {};
    }
    bool HasAttr(const std::string& key) const {
        for (auto& [k, v] : attributes)
            if (k == key) return true;
        return false;
    }
};

// Splits the text between '<' and '>' into name, value and attributes. For sprite="set" name=x the
// name is "sprite", the value "set" and the one attribute name -> x. Names and keys are lowered,
// values keep their case. An '=' counts only when it directly follows the name or key.
Tag ParseTag(std::string_view body) {
    Tag t;
    body = Trim(body);
    if (!body.empty() && body.front() == '/') {
        t.closing = true;
        body.remove_prefix(1);
    }
    size_t i = 0;
    while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i])) && body[i] != '=') ++i;
    t.name = Lower(body.substr(0, i));
    // Reads a value from k and leaves k just past it. A quoted value may contain spaces; without
    // its closing quote it runs to the end of the body and keeps the opening quote.
    auto readValue = [&](size_t& k) {
        while (k < body.size() && std::isspace(static_cast<unsigned char>(body[k]))) ++k;
        size_t start = k;
        if (k < body.size() && (body[k] == '"' || body[k] == '\'')) {
            char q = body[k++];
            while (k < body.size() && body[k] != q) ++k;
            if (k < body.size()) ++k;
        } else {
            while (k < body.size() && !std::isspace(static_cast<unsigned char>(body[k]))) ++k;
        }
        return Unquote(body.substr(start, k - start));
    };
    if (i < body.size() && body[i] == '=') {
        ++i;
        t.value = readValue(i);
    }
    // Each round consumes a key, an '=' or the trailing spaces, so the loop ends for malformed
    // bodies too. A value without a key is read and dropped.
    while (i < body.size()) {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        size_t ks = i;
        while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        std::string key = Lower(body.substr(ks, i - ks));
        std::string val;
        if (i < body.size() && body[i] == '=') {
            ++i;
            val = readValue(i);
        }
        if (!key.empty()) t.attributes.emplace_back(key, val);
    }
    return t;
}

// The defaults mean unstyled: no colour stands for the label's colour, and size 0 with scale 1 for
// the label's size.
struct Style {
    std::optional<Color> color;
    float alpha = 1.0f;
    float size = 0.0f;
    float sizeScale = 1.0f;
    bool bold = false;
    bool italic = false;
    int link = -1;
};

}  // namespace

RichTextParse RichText::Parse(std::string_view text, bool richText) {
    RichTextParse out;
    // Stacks let a closing tag restore the enclosing style. Links hold indexes into out.links,
    // which only grows, so the indexes stay valid.
    std::vector<std::optional<Color>> colors;
    std::vector<std::pair<float, float>> sizes;
    std::vector<int> links;
    int boldDepth = 0, italicDepth = 0;
    Style st;
    bool noparse = false;

    // Bold and italic come from the depth counters and the link from the top of its stack, so
    // nested tags of one kind end only with their last closer, and the innermost link owns the
    // character.
    auto push = [&](char32_t c, int source) {
        RichCharacter rc;
        rc.character = c;
        rc.sourceIndex = source;
        rc.color = st.color;
        rc.alpha = st.alpha;
        rc.size = st.size;
        rc.sizeScale = st.sizeScale;
        rc.bold = boldDepth > 0;
        rc.italic = italicDepth > 0;
        rc.linkIndex = links.empty() ? -1 : links.back();
        out.characters.push_back(std::move(rc));
    };

    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            size_t close = text.find('>', i + 1);
            // The tag must close before another '<' appears. In "a < b <i>c</i>" the first '<'
            // meets the one of <i> before any '>', so it stays literal and <i> still works.
            size_t reopen = text.find('<', i + 1);
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                std::string_view body = text.substr(i + 1, close - i - 1);
                Tag tag = ParseTag(body);
                bool handled = true;
                // Checked before all other tags: inside noparse only its own closer is markup, and
                // everything else falls through as text.
                if (noparse) {
                    handled = tag.closing && tag.name == "noparse";
                    if (handled) noparse = false;
                } else if (tag.name == "noparse") {
                    noparse = !tag.closing;
                } else if (tag.name == "color") {
                    if (tag.closing) {
                        if (!colors.empty()) colors.pop_back();
                        // The stack is popped first, so the colour becomes that of the enclosing
                        // tag, or none once the stack is empty.
                        st.color = colors.empty() ? std::nullopt : colors.back();
                    } else if (auto c = Color::Parse(tag.value)) {
                        colors.push_back(c);
                        st.color = c;
                    } else {
                        handled = false;
                    }
                } else if (tag.name == "alpha") {
                    if (tag.closing) {
                        // Alpha has no stack: the closer returns to fully opaque even inside
                        // another <alpha>.
                        st.alpha = 1.0f;
                    } else if (tag.value.size() == 3 && tag.value[0] == '#' &&
                               std::isxdigit(static_cast<unsigned char>(tag.value[1])) &&
                               std::isxdigit(static_cast<unsigned char>(tag.value[2]))) {
                        // The digits were checked above, so stoi cannot throw here. "#80" gives
                        // 128 / 255, about 0.5.
                        st.alpha = std::stoi(tag.value.substr(1), nullptr, 16) / 255.0f;
                    } else {
                        handled = false;
                    }
                } else if (tag.name == "size") {
                    if (tag.closing) {
                        if (!sizes.empty()) sizes.pop_back();
                        st.size = sizes.empty() ? 0.0f : sizes.back().first;
                        st.sizeScale = sizes.empty() ? 1.0f : sizes.back().second;
                    } else {
                        // Accepts three forms: "150%" gives scale 1.5, "1.5em" the same, and "24"
                        // or "24px" an absolute 24. Scales relate to the label's size and not to
                        // the enclosing tag, because the new pair replaces the old one instead of
                        // multiplying it.
                        std::string v = tag.value;
                        float abs = 0, scale = 1;
                        bool ok = true;
                        if (!v.empty() && v.back() == '%') {
                            auto f = ParseFloat(std::string_view(v).substr(0, v.size() - 1));
                            ok = f.has_value();
                            if (ok) scale = *f / 100.0f;
                        } else if (!v.empty() && v.back() == 'm' && v.size() > 2 && v[v.size() - 2] == 'e') {
                            auto f = ParseFloat(std::string_view(v).substr(0, v.size() - 2));
                            ok = f.has_value();
                            if (ok) scale = *f;
                        } else {
                            if (v.size() > 2 && v.ends_with("px")) v.resize(v.size() - 2);
                            auto f = ParseFloat(v);
                            // An absolute size must be above zero, since 0 in size is the mark for
                            // using sizeScale.
                            ok = f.has_value() && *f > 0;
                            if (ok) abs = *f;
                        }
                        if (ok) {
                            sizes.emplace_back(abs, scale);
                            st.size = abs;
                            st.sizeScale = scale;
                        } else {
                            handled = false;
                        }
                    }
                } else if (tag.name == "b") {
                    boldDepth = tag.closing ? std::max(0, boldDepth - 1) : boldDepth + 1;
                } else if (tag.name == "i") {
                    italicDepth = tag.closing ? std::max(0, italicDepth - 1) : italicDepth + 1;
                } else if (tag.name == "u" || tag.name == "s" || tag.name == "nobr") {
                    // accepted and ignored
                } else if (tag.name == "br" && !tag.closing) {
                    push(U'\n', static_cast<int>(i));
                } else if (tag.name == "link") {
                    if (tag.closing) {
                        if (!links.empty()) links.pop_back();
                    } else {
                        // Every opening tag gets its own entry, even when two links share an id or
                        // a link stays empty.
                        out.links.push_back({tag.value});
                        links.push_back(static_cast<int>(out.links.size()) - 1);
                    }
                } else if (tag.name == "sprite" && !tag.closing) {
                    std::string name = tag.Attr("name");
                    int index = -1;
                    // A bare value counts as an index only when neither name nor index is given,
                    // so <sprite=3> picks 3 while in <sprite="set" name=x> the value is ignored.
                    if (name.empty() && !tag.value.empty() && !tag.HasAttr("index")) {
                        if (auto f = ParseFloat(tag.value)) index = static_cast<int>(*f);
                    }
                    if (tag.HasAttr("index"))
                        if (auto f = ParseFloat(tag.Attr("index"))) index = static_cast<int>(*f);
                    // Neither a name nor a usable index was found, so the tag is shown as text.
                    if (name.empty() && index < 0) {
                        handled = false;
                    } else {
                        // One placeholder character per sprite keeps layout and character indexes
                        // uniform; push has already given it the surrounding style, which the
                        // lines below refine.
                        push(U'\uFFFC', static_cast<int>(i));
                        auto& rc = out.characters.back();
                        rc.isSprite = true;
                        rc.spriteName = name;
                        rc.spriteIndex = index;
                        rc.spriteTint = tag.Attr("tint") == "1";
                        // A colour of its own replaces the surrounding one and turns tinting on,
                        // even without tint=1.
                        if (auto c = Color::Parse(tag.Attr("color"))) {
                            rc.color = c;
                            rc.spriteTint = true;
                        }
                    }
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // A literal character.
        size_t start = i;
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xE4 >> 4 is 14, so three bytes. A byte that starts no
        // valid sequence is taken alone, and the clamp below keeps a sequence cut off at the end
        // inside the text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        len = std::min(len, text.size() - i);
        std::u32string cps = DecodeUtf8(text.substr(i, len));
        i += len;
        for (char32_t cp : cps) {
            // Dropping carriage returns makes CR LF a single line break.
            if (cp == U'\r') continue;
            push(cp, static_cast<int>(start));
        }
    }
    return out;
}

std::string RichText::StripTags(std::string_view text) {
    // Tags that Parse leaves literal are kept here as well, and <br> becomes a newline.
    RichTextParse p = Parse(text, true);
    std::string out;
    for (const auto& c : p.characters) AppendUtf8(out, c.character);
    return out;
}

}  // namespace engine
