#pragma once
// The one font every label uses. The game's texts mix Hangul and Latin, so the font must have
// both; it is found at run time ($GAME_FONT, the usual places of the Nanum fonts, then
// fontconfig) and opened once per pixel size.

#include <SDL_ttf.h>

#include <map>
#include <string>

namespace frontend {

class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Finds and checks the font; false with a message that says what to install.
    bool open(std::string& error);
    bool isOpen() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The font at that pixel size (clamped to a sane range); nullptr before open().
    TTF_Font* font(int pixelSize);

    // The library shared by everything that draws in this process.
    static FontLibrary& shared();

private:
    std::string path_;
    std::map<int, TTF_Font*> sizes_;
};

}  // namespace frontend
