// The widget pass of SceneRenderer: images and texts in canvas order.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widget.h"
#include "frontend/DrawPrimitives.h"
#include "frontend/FontLibrary.h"
#include "frontend/Placeholder.h"
#include "frontend/SceneRenderer.h"

namespace frontend {

namespace {

// How a selectable looks while it cannot be used: greyed and half transparent.
constexpr engine::Color kDisabledTint{0.784f, 0.784f, 0.784f, 0.5f};

// Multiplies channel by channel, alpha included, so white leaves a colour as it is.
engine::Color times(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// An absent `a` means no limit yet, so the result is `b`. Rectangles that do not meet give a size
// of zero, never a negative one: spans 0 to 10 and 20 to 30 give x0 = 20, x1 = 10 and a width of
// 0.
std::optional<engine::Rect> intersect(const std::optional<engine::Rect>& a, const engine::Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return engine::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The screen area a widget may draw in: the viewports of the scroll views it sits in.
std::optional<engine::Rect> clipOf(const engine::GameObject& object) {
    std::optional<engine::Rect> clip;
    for (const engine::GameObject* p = object.parent(); p; p = p->parent()) {
        for (engine::ScrollRect* scroll : p->getComponents<engine::ScrollRect>()) {
            engine::GameObject* viewport = scroll->viewport();
            // Only content below the viewport is cut. The viewport itself, and parts of the scroll
            // view beside it such as a bar, stay whole.
            if (!viewport || viewport == &object || !object.isChildOf(viewport)) continue;
            // Nested scroll views narrow the area step by step, since each viewport is intersected
            // with what the inner ones left.
            if (auto r = engine::screenRect(*viewport)) clip = intersect(clip, *r);
        }
    }
    return clip;
}

// One selectable that cannot be used is enough. Only the object's own components count, so a label
// on a child object is not greyed by its parent.
bool dimmed(const engine::GameObject& object) {
    for (engine::Selectable* s : object.getComponents<engine::Selectable>())
        if (!s->isInteractable()) return true;
    return false;
}

// UTF-8 code points of a piece of text, each as its own string.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    // Bytes of the form 10xxxxxx continue the character before them, so "é" (C3 A9) stays in one
    // piece. `n` starts at 1, so the loop moves on even when the text is not valid UTF-8.
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// A stretch of one line in one colour. The width measured during layout is kept, because alignment
// and the step to the next piece both need it.
struct Piece {
    std::string text;
    SDL_Color color;
    int width = 0;
};

}  // namespace

void SceneRenderer::drawWidgets(engine::World& world) {
    for (engine::GameObject* o : engine::widgetDrawOrder(world)) {
        std::optional<engine::Rect> rect = engine::screenRect(*o);
        if (!rect) continue;
        std::optional<engine::Rect> clip = clipOf(*o);
        if (clip) {
            SDL_FRect c = toOutput(*clip);
            // The start rounds down and the size rounds up, so a sliver 0.3 pixels wide still gets
            // one pixel.
            SDL_Rect pixels{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                            static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
            // An empty area means the widget is scrolled out of sight.
            if (pixels.w <= 0 || pixels.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &pixels);
        } else {
            // The clip stays on the renderer until it is changed, so a widget outside any scroll
            // view must lift the one set for an earlier widget.
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        engine::Color tint = dimmed(*o) ? kDisabledTint : engine::Color::white();
        const engine::Canvas* canvas = engine::rootCanvasOf(*o);
        float scale = canvas ? canvas->scaleFactor() : 1;
        SDL_FRect out = toOutput(*rect);
        for (engine::Graphic* g : o->getComponents<engine::Graphic>()) {
            if (!g->enabled) continue;
            engine::Color color = g->color();
            // The share that comes from the groups alone: own alpha 0.8 and effective alpha 0.4
            // give 0.5. Text needs it apart, because rich text runs bring their own colours. The
            // test avoids dividing by zero.
            float alphaScale = color.a > 0 ? g->effectiveAlpha() / color.a : 0;  // the canvas groups
            color.a = g->effectiveAlpha();
            // An image takes the effective alpha through `color`; a text starts again from its run
            // colours and applies `alphaScale` and the tint itself.
            if (auto* image = dynamic_cast<engine::Image*>(g)) drawImage(*image, out, times(color, tint));
            else if (auto* text = dynamic_cast<engine::Text*>(g)) drawText(*text, out, scale * scaleY_, alphaScale, tint);
        }
    }
}

void SceneRenderer::drawImage(const engine::Image& image, SDL_FRect rect, engine::Color color) {
    if (color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
    const auto& sprite = image.sprite();
    // Three cases follow: a loaded picture, a placeholder colour when the sprite has no usable
    // picture, and a plain coloured rectangle when there is no sprite.
    Texture* tex = sprite && !sprite->placeholder ? picture(sprite->file) : nullptr;
    std::optional<PlaceholderArt> placeholder;
    if (sprite && !tex) {
        placeholder = placeholderFor(sprite->path);
        color = times(color, placeholder->color);
    }
    SDL_Color c = toSdlColor(color);
    float fill = image.fillAmount();
    if (fill <= 0) return;

    // A full radial image needs no pie and takes the rectangle path below.
    if (image.fillMethod == engine::Image::FillMethod::Radial && fill < 1) {
        fillPie(renderer_, rect, fill, c, tex ? tex->texture : nullptr);
    } else {
        SDL_FRect dst = rect;
        // Same order as `corners` below: top left, top right, bottom right, bottom left.
        SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        if (fill < 1 && image.fillMethod == engine::Image::FillMethod::Horizontal) {
            // The rectangle and the texture range shrink together, so the picture is cropped, not
            // squeezed: 0.25 of a 200 pixel bar draws the left quarter of the picture 50 pixels
            // wide.
            dst.w *= fill;
            uv[1].x = uv[2].x = fill;
        } else if (fill < 1 && image.fillMethod == engine::Image::FillMethod::Vertical) {
            // The top must move before the height changes, as it needs the full height. At 0.3 of
            // 100 pixels, y moves down 70, the height becomes 30 and the texture starts at 0.7.
            dst.y += dst.h * (1 - fill);  // fills from the bottom up
            dst.h *= fill;
            uv[0].y = uv[1].y = 1 - fill;
        }
        SDL_FPoint corners[4] = {{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
        fillQuad(renderer_, corners, c, tex ? tex->texture : nullptr, &uv);
    }
    // The outline follows the whole rectangle, not the filled part, so a half-empty bar still
    // shows its full extent. A shorter side of 50 gives an edge 2 pixels wide.
    if (placeholder) {
        SDL_Color edge = toSdlColor({color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, color.a});
        // No label: a panel, icon or portrait says what it is through the texts around it.
        outlineRect(renderer_, rect, std::clamp(std::min(rect.w, rect.h) * 0.04f, 1.0f, 3.0f), edge);
    }
}

void SceneRenderer::drawLabel(const std::string& label, SDL_FRect rect) {
    if (rect.w < 12 || rect.h < 10) return;
    // The height sets the size first: 50 pixels give a 14 pixel font.
    int px = static_cast<int>(std::clamp(rect.h * 0.28f, 9.0f, 22.0f));
    TTF_Font* font = fonts_.font(px);
    if (!font) return;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, label.c_str(), &w, &h);
    // A label wider than its picture shrinks rather than spills over its neighbours.
    if (w > rect.w - 4 && w > 0) {
        // Scales by the room there is, less 4 pixels of margin: size 14 with a width of 120 in a
        // rectangle of 84 becomes 14 * 80 / 120 = 9. The size stops at 7.
        px = std::max(7, static_cast<int>(px * (rect.w - 4) / w));
        font = fonts_.font(px);
        if (!font) return;
    }
    Texture* t = textTexture(label, px, SDL_Color{20, 20, 24, 255});
    if (!t) return;
    SDL_FRect dst{rect.x + (rect.w - t->width) / 2, rect.y + (rect.h - t->height) / 2, float(t->width), float(t->height)};
    // The alpha setting stays with a texture until it is set again, so it is set before each copy,
    // here and in drawText.
    SDL_SetTextureAlphaMod(t->texture, 255);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

// Works in two passes: the first measures pieces and sorts them into lines, the second places the
// lines. The block's height and each line's width must be known before alignment can be applied.
void SceneRenderer::drawText(const engine::Text& text, SDL_FRect rect, float scale, float alphaScale, engine::Color tint) {
    if (text.text().empty() || alphaScale <= 0) return;
    int px = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
    TTF_Font* font = fonts_.font(px);
    if (!font) return;

    std::vector<engine::TextRun> runs;
    if (text.richText) runs = engine::parseRichText(text.text(), text.color());
    else runs.push_back({text.text(), text.color()});

    // Lay the runs out in lines: words wrap at the rectangle's width, a word longer than the
    // width (Hangul without spaces, long numbers) breaks between its characters, '\n' breaks.
    std::vector<std::vector<Piece>> lines(1);
    int lineWidth = 0;
    // At least 1, so a rectangle with no width still lays out, one character to a line.
    const int maxWidth = std::max(1, static_cast<int>(rect.w));
    auto place = [&](const std::string& s, SDL_Color c) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        // Wraps before a piece that would overflow, but never on an empty line, where a new line
        // would give no more room. A space stays on the old line: with a limit of 100, a line at
        // 80 takes a space of 10, then a word of 30 starts the next line at 0.
        if (lineWidth > 0 && lineWidth + w > maxWidth && s != " ") {
            lines.emplace_back();
            lineWidth = 0;
        }
        lines.back().push_back({s, c, w});
        lineWidth += w;
    };
    for (const engine::TextRun& run : runs) {
        engine::Color rc = times(run.color, tint);
        rc.a *= alphaScale;
        SDL_Color c = toSdlColor(rc);
        // The word ends with its run, so a colour change inside a word makes two pieces, and the
        // line may break between them.
        std::string word;
        auto flushWord = [&] {
            if (word.empty()) return;
            int w = 0, h = 0;
            TTF_SizeUTF8(font, word.c_str(), &w, &h);
            if (w > maxWidth)
                for (const std::string& ch : characters(word)) place(ch, c);
            else
                place(word, c);
            word.clear();
        };
        // Going byte by byte is enough, since neither the newline nor the space byte occurs inside
        // a longer UTF-8 character.
        for (char ch : run.text) {
            if (ch == '\n') {
                flushWord();
                lines.emplace_back();
                lineWidth = 0;
            } else if (ch == ' ') {
                flushWord();
                place(" ", c);
            } else {
                word += ch;
            }
        }
        // The last word has no space or newline after it to place it.
        flushWord();
    }

    const int skip = TTF_FontLineSkip(font);
    const float total = static_cast<float>(skip) * static_cast<float>(lines.size());
    // The nine alignments count row by row: 5 gives column 2 and row 1, the right side at middle
    // height.
    const int anchor = static_cast<int>(text.alignment);
    const int column = anchor % 3, row = anchor / 3;  // left/centre/right, upper/middle/lower
    // Text taller than its rectangle gives a negative offset here, so centred text runs over
    // equally above and below, and lower text runs over at the top.
    float y = rect.y + (row == 0 ? 0 : row == 1 ? (rect.h - total) / 2 : rect.h - total);
    for (const auto& line : lines) {
        int width = 0;
        for (const Piece& p : line) width += p.width;
        float x = rect.x + (column == 0 ? 0 : column == 1 ? (rect.w - width) / 2.0f : rect.w - width);
        for (const Piece& p : line) {
            // Spaces are not drawn, but their width still moves `x` on below.
            if (p.color.a > 0 && p.text != " ")
                if (Texture* t = textTexture(p.text, px, p.color)) {
                    SDL_SetTextureAlphaMod(t->texture, p.color.a);
                    SDL_FRect dst{x, y, float(t->width), float(t->height)};
                    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
                }
            x += static_cast<float>(p.width);
        }
        y += static_cast<float>(skip);
    }
}

}  // namespace frontend
