// A look at every dialog of the game as a player meets it, in English and
// in French: the real application window (headless, over the generated
// archive), each dialog opened by its own command, drawn, written as a PNG
// and measured.
//
// Usage: dialog_preview <data directory> <output directory>
// writes <dialog>-en.png and <dialog>-fr.png and prints, for each dialog,
// the narrowest gaps between what its controls draw: between side by side
// neighbours, between rows, and between a control and the edges of the box
// that holds it (its group box, else the dialog below its title band).
// Lines marked "!" are under 3 pixels, or ink that leaves its box.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window.h"
#include "engine/commands.h"
#include "engine/platform.h"
#include "engine/surface.h"
#include "engine/text.h"
#include "interface/dialog.h"
#include "interface/keyboard.h"
#include "interface/language.h"
#include "interface/standard_controls.h"
#include "interface/top10.h"
#include "match/resources.h"
#include "match/settings.h"
#include "tools/png.h"

namespace {

constexpr uint32_t KEY_COLOUR = 0xFF00FF;  // under a control drawn alone: not ink
constexpr uint32_t WHITE = 0xFFFFFF;       // the controls' background: not ink either
constexpr int TIGHT = 3;                   // gaps below this are reported

uint32_t frameMillis = 0;
uint32_t fixedClock() { return frameMillis; }

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    bool empty() const { return right < left; }
    void add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
};

// What one control draws: the box of its ink, drawn alone in its resting
// look (a focused or pressed control's highlight is not its extent).
struct Piece {
    const IControl* control;
    std::string name;
    Box ink;
    bool container;  // a title bar, group box or menu background
    Box text;        // a button's text
};

std::string nameOf(const IControl* c, int index) {
    // Written with snprintf: GCC 12 at -O2 reports a false -Wrestrict on
    // the same string built by concatenation.
    char name[40];
    if (c->text && c->text[0] && strlen(c->text) > 24) snprintf(name, sizeof name, "\"%.21s...\"", c->text);
    else if (c->text && c->text[0]) snprintf(name, sizeof name, "\"%s\"", c->text);
    else snprintf(name, sizeof name, "\"#%d\"", index);
    return name;
}

// The pixels of the surface inside the box, row by row.
std::vector<uint32_t> grab(OSurface& s, int x1, int y1, int x2, int y2) {
    std::vector<uint32_t> pixels;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) pixels.push_back(s.colourAt(x, y));
    return pixels;
}

// Where a button's text lies: what changes when the text is taken away.
Box textOf(OSurface& s, IControl* c) {
    Box box;
    const ORect r = c->rect;
    const int x1 = std::max(0, r.left - 20), x2 = std::min(s.width - 1, r.right + 20);
    const int y1 = std::max(0, int(r.top)), y2 = std::min(s.height - 1, int(r.bottom));
    if (!c->text || !c->text[0] || x2 < x1 || y2 < y1) return box;
    const uint8_t state = c->state;
    if (state == CONTROL_FOCUSED || state == CONTROL_PRESSED) c->state = CONTROL_NORMAL;
    s.lock();
    s.fillRect(KEY_COLOUR, ORect(x1, y1, x2, y2));
    c->draw(&s);
    const std::vector<uint32_t> with = grab(s, x1, y1, x2, y2);
    const char first = c->text[0];
    c->text[0] = 0;
    s.fillRect(KEY_COLOUR, ORect(x1, y1, x2, y2));
    c->draw(&s);
    c->text[0] = first;
    const std::vector<uint32_t> without = grab(s, x1, y1, x2, y2);
    s.unlock();
    c->state = state;
    for (size_t i = 0; i < with.size(); ++i)
        if (with[i] != without[i]) box.add(x1 + int(i % size_t(x2 - x1 + 1)), y1 + int(i / size_t(x2 - x1 + 1)));
    return box;
}

Box inkOf(OSurface& s, IControl* c) {
    const ORect r = c->rect;
    const int x1 = std::max(0, r.left - 60), x2 = std::min(s.width - 1, r.right + 60);
    const int y1 = std::max(0, r.top - 8), y2 = std::min(s.height - 1, r.bottom + 8);
    Box box;
    if (x2 < x1 || y2 < y1) return box;
    const uint8_t state = c->state;
    if (state == CONTROL_FOCUSED || state == CONTROL_PRESSED) c->state = CONTROL_NORMAL;
    s.lock();
    s.fillRect(KEY_COLOUR, ORect(x1, y1, x2, y2));
    c->draw(&s);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const uint32_t colour = s.colourAt(x, y);
            if (colour != KEY_COLOUR && colour != WHITE) box.add(x, y);
        }
    s.unlock();
    c->state = state;
    return box;
}

bool isContainer(const IControl* c) {
    return dynamic_cast<const IWinFrame*>(c) || dynamic_cast<const IFrame*>(c) || dynamic_cast<const IMenuFrame*>(c);
}

bool inside(const ORect& outer, const ORect& r) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    return cx >= outer.left && cx <= outer.right && cy >= outer.top && cy <= outer.bottom;
}

void line(const char* kind, const std::string& what, int gap, bool bad) {
    printf("  %s %-7s %4d  %s\n", bad ? "!" : " ", kind, gap, what.c_str());
}

// Prints the gaps of the dialog's controls; the number of tight ones.
int measure(OSurface& s, IInterface& d) {
    // The picture is put back afterwards: each control is drawn alone over it.
    const std::vector<uint8_t> picture(s.pixelMemory, s.pixelMemory + size_t(s.pitch) * size_t(s.height));
    std::vector<Piece> pieces;
    for (int i = 0; i < d.controls->count; ++i) {
        IControl* c = d.controls->items[i];
        if (c->state == CONTROL_HIDDEN) continue;
        const bool button = dynamic_cast<const IButton*>(c) != nullptr;
        pieces.push_back({c, nameOf(c, i), inkOf(s, c), isContainer(c), button ? textOf(s, c) : Box()});
    }
    std::copy(picture.begin(), picture.end(), s.pixelMemory);
    int tight = 0;
    for (const Piece& a : pieces) {
        if (a.container || a.ink.empty()) continue;
        if (!a.text.empty()) {
            // Room around a button's text inside its bevel, left or right.
            const ORect& r = a.control->rect;
            const int room = std::min(a.text.left - r.left, r.right - a.text.right);
            line("text", a.name, room, room < 6);
            tight += room < 6;
        }
        // The nearest neighbour to the right and below.
        int right = 1 << 20, below = 1 << 20;
        const Piece *rightOf = nullptr, *belowOf = nullptr;
        for (const Piece& b : pieces) {
            if (&a == &b || b.container || b.ink.empty()) continue;
            // The keys of the on-screen keyboard are tiles that touch by design.
            if (dynamic_cast<const IKeybButton*>(a.control) && dynamic_cast<const IKeybButton*>(b.control)) continue;
            const bool rows = a.ink.top <= b.ink.bottom && b.ink.top <= a.ink.bottom;
            const bool columns = a.ink.left <= b.ink.right && b.ink.left <= a.ink.right;
            if (rows && b.ink.left >= a.ink.left && b.ink.left - a.ink.right - 1 < right && !(columns && b.ink.left == a.ink.left)) {
                right = b.ink.left - a.ink.right - 1;
                rightOf = &b;
            }
            if (columns && !rows && b.ink.top > a.ink.bottom && b.ink.top - a.ink.bottom - 1 < below) {
                below = b.ink.top - a.ink.bottom - 1;
                belowOf = &b;
            }
        }
        if (rightOf) {
            line("beside", a.name + " | " + rightOf->name, right, right < TIGHT);
            tight += right < TIGHT;
        }
        if (belowOf) {
            line("below", a.name + " / " + belowOf->name, below, below < TIGHT);
            tight += below < TIGHT;
        }
        // The innermost box holding the control: its group box, else the dialog.
        const Piece* holder = nullptr;
        for (const Piece& b : pieces) {
            if (!b.container || !inside(b.control->rect, a.control->rect)) continue;
            const ORect& r = b.control->rect;
            if (!holder || (r.right - r.left) < (holder->control->rect.right - holder->control->rect.left)) holder = &b;
        }
        if (holder) {
            ORect inner = holder->control->rect;
            if (dynamic_cast<const IWinFrame*>(holder->control)) inner.top += 18;  // below the title band
            const int edge = std::min({a.ink.left - inner.left, inner.right - a.ink.right, a.ink.top - inner.top,
                                       inner.bottom - a.ink.bottom}) - 1;
            line("edge", a.name + " in " + holder->name, edge, edge < TIGHT);
            tight += edge < TIGHT;
        }
    }
    return tight;
}

// A player with a past: a full table of long names and big totals, and
// statistics with every figure at its widest.
void fillTable(GWindow& w) {
    ITop10Table table;
    table.reset(nullptr);
    const char* names[] = {"Marie-H\x82l\x8Ane Dupont-Mor", "Wolfgang Wilhelm Wagner", "Anonymous",
                           "Jean-Baptiste Lamarck", "Sandy", "W", "Zo\x89 Bo\x82l", "Max", "Ines", "Al"};
    int32_t score = 12345678;
    for (const char* name : names) {
        table.insert(name, score, 1, nullptr);
        score = score / 3 + 7;
    }
    table.save(w.resources->settings->top10FileNumber());
}

void fillStatistics(GWindow& w) {
    GSettings& settings = *w.resources->settings;
    GLevelStats& stats = settings.levelStats[settings.level];
    stats.maxScoreTime = 59 * 60000 + 59000;
    stats.minScoreTime = 10 * 60000 + 8000;
    stats.widestOpponent = 15;
    stats.widestPlayer = 13;
    stats.quickestWin = 58 * 60000 + 30000;
    stats.gamesPlayed = 9999;
    stats.gamesWon = 8888;
}

struct Shot {
    const char* name;
    int command;  // a command that opens it, or 0 for the name entry
    void (*prepare)(GWindow&);
    int pages = 1;  // the help's pages, turned with Down
};

const Shot SHOTS[] = {
    {"menu", CMD_MENU, nullptr},
    {"options", CMD_OPTIONS, nullptr},
    {"pick-game", CMD_PICK_GAME, nullptr},
    {"statistics", CMD_STATISTICS, nullptr},
    {"statistics-full", CMD_STATISTICS, fillStatistics},
    {"top10", CMD_TOP10, nullptr},
    {"top10-full", CMD_TOP10, fillTable},
    {"help", CMD_HELP, nullptr, 3},
    {"language", CMD_LANGUAGE, nullptr},
    {"about", CMD_ABOUT, nullptr},
    {"name-entry", 0, nullptr},
    {"new-game", CMD_ASK_NEW_GAME, nullptr},
    {"exit", CMD_EXIT, nullptr},
    {"clear", CMD_ASK_CLEAR, nullptr},
};

// A headless window over the generated data, the sound off.
class PreviewWindow : public GWindow {
public:
    PreviewWindow() {
        clockSource = fixedClock;
        urlOpener = [](const char*) { return 1; };
        openHeadless(640, 480);
    }
};

// A new per-user folder for the lifetime of the object, removed afterwards.
class NewPlayer {
public:
    NewPlayer() {
        if (mkdtemp(folder)) snprintf(userDirectory, sizeof userDirectory, "%s/", folder);
        else folder[0] = 0;
    }
    ~NewPlayer() {
        std::error_code ignored;
        if (folder[0]) std::filesystem::remove_all(folder, ignored);
    }
    NewPlayer(const NewPlayer&) = delete;
    NewPlayer& operator=(const NewPlayer&) = delete;
    bool made() const { return folder[0] != 0; }

private:
    char folder[32] = "/tmp/dialog-preview-XXXXXX";
};

void tick(PreviewWindow& w, int frames) {
    for (int i = 0; i < frames; ++i) {
        frameMillis += 30;
        w.onTick(30);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <data directory> <output directory>\n", argv[0]);
        return 2;
    }
    snprintf(dataDirectory, sizeof dataDirectory, "%s/", argv[1]);
    const std::string out = argv[2];

    int tight = 0;
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH}) {
        const char* suffix = language == LANGUAGE_FRENCH ? "fr" : "en";
        for (const Shot& shot : SHOTS) {
            // Each dialog for a new player: a per-user folder of its own.
            const NewPlayer player;
            if (!player.made()) return 1;
            PreviewWindow w;
            w.resources->settings->language = uint8_t(language);
            w.resources->settings->autosave = 0;  // so that the exit question is asked
            w.resources->language->select(language);
            if (shot.prepare) shot.prepare(w);
            tick(w, 2);
            if (shot.command) {
                w.doCommand(shot.command);
            } else {
                static char name[32];
                textCopy(name, "Sandy");
                w.pushDialog(IKeyboardWnd::create(&w, CMD_NONE, name, 25, w.resources->language->text(43)));
            }
            tick(w, 12);
            for (int page = 1; page <= shot.pages; ++page) {
                IInterface* d = w.topDialog();
                if (!d || d->state != DIALOG_ACTIVE) {
                    printf("%s-%s: did not open\n", shot.name, suffix);
                    ++tight;
                    break;
                }
                std::string name = std::string(shot.name) + (page > 1 ? std::to_string(page) : "") + "-" + suffix;
                printf("%s: %d x %d\n", name.c_str(), d->rect.right - d->rect.left + 1, d->rect.bottom - d->rect.top + 1);
                const std::string file = out + "/" + name;
                writePng(file + ".png", *w.surface);
                // The dialog twice as large, for a closer look at the letters.
                const ORect& r = d->rect;
                const int x0 = std::max(0, r.left - 5), y0 = std::max(0, r.top - 5);
                const int x1 = std::min(w.surface->width - 1, r.right + 5), y1 = std::min(w.surface->height - 1, r.bottom + 5);
                writeZoom(file + "-zoom.png", *w.surface, x0, y0, x1 - x0 + 1, y1 - y0 + 1, 2);
                tight += measure(*w.surface, *d);
                w.onKeyDown(keysymFromKeyCode(KEY_DOWN));
                w.onKeyUp(keysymFromKeyCode(KEY_DOWN));
                tick(w, 2);
            }
        }
    }
    printf("%d tight\n", tight);
    return 0;
}
