/*
 * Picks one font file that has both scripts and hands out sized handles to it. open() gathers
 * candidate paths in order of preference and keeps the first that passes the glyph test; a
 * non-empty path_ is then what marks the library as open. font() depends on that path, opens a
 * size when it is first asked for and keeps the handle in sizes_, which owns it until the
 * destructor.
 */
#include "frontend/FontLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "frontend/SdlLibraries.h"

namespace frontend {

namespace {

const char* const kKnownFonts[] = {
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
    "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
    "/usr/share/fonts/truetype/nanum/NanumSquareR.ttf",
    "/usr/share/fonts/nanum/NanumGothic.ttf",
    "/usr/local/share/fonts/NanumGothic.ttf",
};

// Asks fontconfig for a Korean font; empty when fc-match is missing or finds nothing.
std::string fontconfigKoreanFont() {
    FILE* pipe = popen("fc-match -f '%{file}' 'sans:lang=ko' 2>/dev/null", "r");
    if (!pipe) return {};
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    return out;
}

// The file opens as a font and has glyphs for both scripts.
bool hasHangulAndLatin(const std::string& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return false;
    TTF_Font* f = TTF_OpenFont(file.c_str(), 16);
    if (!f) return false;
    bool ok = TTF_GlyphIsProvided32(f, 0xAC00) && TTF_GlyphIsProvided32(f, 'A');  // '가' and 'A'
    TTF_CloseFont(f);
    return ok;
}

}  // namespace

FontLibrary::~FontLibrary() {
    for (auto& [size, f] : sizes_) TTF_CloseFont(f);
}

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

bool FontLibrary::open(std::string& error) {
    if (isOpen()) return true;
    if (!startDrawingLibraries(error)) return false;
    std::vector<std::string> candidates;
    // GAME_FONT goes first but must pass the same test as the others: a file without Hangul is
    // passed over for the next candidate.
    if (const char* env = std::getenv("GAME_FONT"); env && *env) candidates.emplace_back(env);
    for (const char* known : kKnownFonts) candidates.emplace_back(known);
    candidates.push_back(fontconfigKoreanFont());
    for (const std::string& c : candidates)
        if (hasHangulAndLatin(c)) {
            path_ = c;
            return true;
        }
    error = "no font with Hangul and Latin letters was found; install the Debian package fonts-nanum "
            "(tools/setup.sh does) or point GAME_FONT at such a .ttf file";
    return false;
}

// The handle stays the library's, so callers must not close it. Sizes are clamped before the
// lookup, so 1000 and 400 share one entry. A failed open is not stored, and the next call tries
// again.
TTF_Font* FontLibrary::font(int pixelSize) {
    if (!isOpen()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixelSize);
    if (f) sizes_[pixelSize] = f;
    return f;
}

}  // namespace frontend
