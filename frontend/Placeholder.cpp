/*
 * Chooses a label and a colour for a picture from its path alone, without touching the disk. The
 * whole path is hashed into a hue, while the label comes from the file name without folder and
 * extension: a known prefix followed by digits gives a word and number, and other names are
 * shortened. The string views point into the caller's path, so they hold only during the call; the
 * label is a copy.
 */
#include "frontend/Placeholder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace frontend {

namespace {

struct Prefix {
    std::string_view leaf;   // start of the picture's file name
    std::string_view label;  // what the player should read
};

// Longer prefixes first: "WorldBossMonsterImage" also ends in "MonsterImage".
constexpr std::array<Prefix, 8> kNumbered = {{
    {"WorldBossMonsterImage", "Boss"},
    {"CharacterImage", "Hero"},
    {"MonsterImage", "Monster"},
    {"ArtifactImage", "Artifact"},
    {"Skill_Icon", "Skill"},
    {"TierImage", "Tier"},
    {"StageImage", "Stage"},
    {"ItemImage", "Item"},
}};

// Counted in bytes, not characters: twelve bytes hold four Hangul syllables of three bytes each.
constexpr size_t kMaxLabel = 12;

// The multiplication is meant to wrap at 32 bits. Changing a constant or the order of the two
// steps would recolour the placeholders.
uint32_t fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

engine::Color hueColor(float hue) {
    // A soft, mid-bright colour so black labels stay readable on it.
    float h = hue * 6.0f;
    // x is the strength of the channel that is rising or falling within the current sixth of the
    // colour wheel. For hue 0.25, h is 1.5 and x is 0.5, so case 1 gives (0.5, 1, 0), softened to
    // (0.65, 0.85, 0.45).
    float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h) % 6) {
        case 0: r = 1; g = x; break;
        case 1: r = x; g = 1; break;
        case 2: g = 1; b = x; break;
        case 3: g = x; b = 1; break;
        case 4: r = x; b = 1; break;
        default: r = 1; b = x; break;
    }
    auto soften = [](float v) { return 0.45f + 0.4f * v; };
    return {soften(r), soften(g), soften(b), 1};
}

}  // namespace

PlaceholderArt placeholderFor(const std::string& path) {
    std::string_view leaf = path;
    if (size_t slash = leaf.find_last_of('/'); slash != std::string_view::npos) leaf = leaf.substr(slash + 1);
    // A dot in first place is kept, so ".png" does not become an empty name.
    if (size_t dot = leaf.find_last_of('.'); dot != std::string_view::npos && dot > 0) leaf = leaf.substr(0, dot);

    PlaceholderArt art;
    art.color = hueColor(static_cast<float>(fnv1a(path) % 360) / 360.0f);
    for (const Prefix& p : kNumbered) {
        if (leaf.substr(0, p.leaf.size()) != p.leaf) continue;
        std::string_view rest = leaf.substr(p.leaf.size());
        size_t digits = 0;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
        // A known prefix without a number falls through to the shortened name: "CharacterImage"
        // becomes "CharacterIma". With digits, whatever follows them is dropped, so
        // "MonsterImage3_b" gives "Monster 3".
        if (digits == 0) break;
        art.label = std::string(p.label) + " " + std::string(rest.substr(0, digits));
        return art;
    }
    // Cut on a character boundary: a UTF-8 sequence is never split.
    size_t cut = std::min(leaf.size(), kMaxLabel);
    while (cut < leaf.size() && cut > 0 && (static_cast<unsigned char>(leaf[cut]) & 0xC0) == 0x80) --cut;
    art.label = std::string(leaf.substr(0, cut));
    if (art.label.empty()) art.label = "?";
    return art;
}

}  // namespace frontend
