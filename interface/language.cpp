// The text table and its two languages.
//
// French texts are code page 850 bytes written as escapes: e acute \x82,
// e grave \x8A, e circumflex \x88, a grave \x85, a circumflex \x83,
// c cedilla \x87, i circumflex \x8C, o circumflex \x93, u circumflex \x96.
// Every escape ends its literal ("D\x82" "mo"), so that a letter after it
// cannot be taken for one more hex digit.
//
// "#-", "#~", "#c(...)" and "#cd" are the markup of the formatted text
// control (justify, centre, colour, default colour); "\t" is its indent.
#include "interface/language.h"

#include <cstddef>

#include "engine/maker.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

// A text put together at compile time, so that the texts naming the maker
// are built from its constants and still sit in the tables whole.
template <size_t N>
struct Joined {
    // N counts the terminator, so a text of k bytes is held in a Joined<k + 1>. The tables point
    // at .bytes, and each joined text is a constexpr object at namespace scope, so those pointers
    // stay valid for the whole run.
    char bytes[N];
};

// The two byteAt overloads let join read a string literal and an earlier joined text the same way.
// join also takes sizeof of either kind as its byte count with the terminator, which for Joined<N>
// is N because it holds only a char array.
template <size_t N>
constexpr char byteAt(const char (&part)[N], size_t i) { return part[i]; }
template <size_t N>
constexpr char byteAt(const Joined<N>& part, size_t i) { return part.bytes[i]; }

// Concatenates literals and joined texts; sizeof counts each terminator.
template <typename... Parts>
consteval auto join(const Parts&... parts) {
    // The size is the sum of the parts' sizes, less one terminator per part, plus one for the
    // result's own. For example, join("ab", "c") gives 3 + 2 - 2 + 1 = 4 bytes: "abc" and its
    // terminator.
    Joined<(sizeof(Parts) + ... + 0) - sizeof...(Parts) + 1> out{};
    size_t n = 0;
    auto append = [&](const auto& part) {
        // Stopping at i + 1 < sizeof(part) copies every byte of the part but its terminator, and n
        // carries on from part to part, so the parts stand directly together.
        for (size_t i = 0; i + 1 < sizeof(part); ++i) out.bytes[n++] = byteAt(part, i);
    };
    (append(parts), ...);
    // n is N - 1 here, the last byte. out{} has already zeroed it, and this line sets the
    // terminator explicitly.
    out.bytes[n] = 0;
    return out;
}

// The first byte of the text and a terminator, as a two-byte Joined, so that markup can be joined
// in between the first letter and the rest.
template <size_t N>
consteval Joined<2> firstLetter(const char (&text)[N]) { return Joined<2>{{text[0], 0}}; }
// The text without its first byte is one byte shorter: for "abc" (N = 4) this gives a Joined<3>
// holding "bc" and its terminator.
template <size_t N>
consteval Joined<N - 1> afterFirstLetter(const char (&text)[N]) {
    Joined<N - 1> out{};
    // The loop runs to N - 1, so the text's terminator is copied to the last byte as well.
    for (size_t i = 1; i < N; ++i) out.bytes[i - 1] = text[i];
    return out;
}

// The line crediting the maker: its web address with the first letter red.
constexpr auto CREDIT =
    join("(c) #c(00ff0000)", firstLetter(MAKER_HOST), "#cd", afterFirstLetter(MAKER_HOST));
// The credit with the years of publication on a centred line below it.
constexpr auto CLOSING = join(CREDIT, "\n#~", MAKER_YEARS, "\n");
// join adds no separator, so the path follows the host directly.
constexpr auto CONTEST_FORM = join(MAKER_HOST, MAKER_CONTEST_PATH);

// Item 76. Paragraphs are parted by a blank line and most open with the justify markup and an
// indent; the support address and the closing lines end the text.
constexpr auto HELP_ENGLISH = join(
    "#-\tBeach volleyball - it's always pleasant. Bright sun, emerald sea, long-awaited "
    // An ellipsis: the single byte for it would be a French letter in our font.
    "vacations... Cheerful and colorful lobbolings playing over the net on a sunny tropical beach "
    "will bring you sweet memories of your last vacation or will help you to while away the time "
    "till the beach holidays are there for you again. "
    "\n\n"
    "#-\tThe object of the game is the same for each player. It is to send the ball over the net "
    "to ground it on the opponent's court,and to prevent the ball from being grounded on the "
    "player's own court."
    "\n\n"
    "#-\tA point is added to the player's score every time when the opponent drops the ball or "
    "hits it more then three times in a row."
    "\n\n"
    "#-\tThe scoring player serves the next ball."
    "\n\n"
    "#-\tThe game is over when one of the players scored 15 points with a two-point advantage.  If "
    "the player won for less than 15 minutes, 10 points are added for every second left."
    "\n\n"
    "#-\tMoreover, for every point advantage the winner receives 1000 points for the 1st point, "
    "2000 for the 2nd, etc."
    "\n\n"
    "#-\tNew game level is added - World Cup. You start with EasyRide, then go to Novice, then "
    "Expert, and Master levels. The points you score are saved in the table of results even if you "
    "lost the Cup."
    "\n\n"
    "#-\tYou can choose for which team to play. You can use joystick (keyboard) or stylus(mouse) "
    "to control the players. In Windows, Mac, and Linux versions of the game the two-player mode "
    "is available. In 2-player mode the player on the left is controlled by A, W, D, S keys; to "
    "the right - by cursor keys."
    "\n\n"
    "#-\tWhen you are at the sea-side, just smile recollecting our cute little lobbolings!"
    "\n\n"
    "#~#c(00FF0000)GOOD LUCK!"
    "\n\n"
    "#~#c(00FF0000)SUPPORT TEAM#cd\n#~",
    MAKER_SUPPORT_ADDRESS, "\n\n", CLOSING);

// Item 76 for French, built the same way and ending with the same support address and closing
// lines.
constexpr auto HELP_FRENCH = join(
    "#-\tVolleyball de plage - c'est toujours plaisant. Le soleil lumineux, mer azur\x82" ", "
    "vacances attendues depuis longtemps... Les lobbolings gais et color\x82" "s jouant au-dessus "
    "du filet sur une plage tropicale ensoleill\x82" "e vous apporteront des m\x82" "moires douces "
    "de vos derni\x8A" "res vacances ou vous aideront passer le temps en attendons quand les "
    "vacances de plage sont l\x85" " pour vous encore. "
    "\n\n"
    "#-\tLe but de ce jeu est pour chaque joueur d'envoyer le ballon au-dessus du filet pour le "
    "faire toucher le camp adverse,et pour prevenir le ballon de toucher leur propre camp. "
    "\n\n"
    "#-\tUn point est ajout\x82" " pour le joueur chaque fois quand ton adversaire laisse tomber "
    "le ballon ou le frappe puis trois fois dans une rang\x82" "e."
    "\n\n"
    "#-\tLe joueur de marquage sert le prochain ballon."
    "\n\n"
    "#-\tLe jeu est fini quand un des joueurs marque 15 points avec une avance d'au moins deux "
    "points. "
    "\n\n"
    "Si le jouer gagnait pendant moins de 15 minutes, 10 points sont ajout\x82" "s pour chaque "
    "seconde qui est laiss\x82" "e."
    "\n\n"
    "#-\tD'ailleurs, pour chaque avantage de point le gagnant re\x87" "oit 1000 points pour le 1er "
    "point, 2000 pour le 2\x8A" "me, etc."
    "\n\n"
    "#-\tNouveau niveau de jeu est ajout\x82" " - le Mondial. Vous commencez par TourFacile, puis "
    "allez aux niveaux de Novice, ensuite - Expert et Ma\x8C" "tre . Les points que vous marquez "
    "sont sauv\x82" "s dans la table des r\x82" "sultats m\x88" "me si vous perdiez le Mondial."
    "\n\n"
    "#-\tOn peut choisir pour quelle \x82" "quipe de jouer. Vous pouvez utiliser la manette "
    "(clavier) ou le stylo(souris) pour commander les jouers. Dans les versions de jeu pour "
    "Windows, Mac, et Linux il y a 2-jouer mode."
    "\n\n"
    "En 2-joueur  mode le joueur du c\x93" "t\x82" " gauche est command\x82" " par A, W, D, S "
    "touches; le droit - par des touches de curseur. "
    "\n\n"
    "#-\t Quand vous \x88" "tes au bord de la mer, souriez en rappelant nos petits mignons "
    "lobbolings!"
    "\n\n"
    "#~#c(00FF0000)BONNE CHANCE!"
    "\n\n"
    "#~#c(00FF0000)EQUIPE DU SUPPORT#cd\n#~",
    MAKER_SUPPORT_ADDRESS, "\n\n", CLOSING);

// Item 78: centred lines with the credit below them; the French version differs only in its first
// words.
constexpr auto ABOUT_ENGLISH =
    join("\n#~Games for\nWindows, MacOS,\nPocketPC, Symbian,\nPalmOS & Linux\n\n", CREDIT, "\n");
constexpr auto ABOUT_FRENCH =
    join("\n#~Jeux pour\nWindows, MacOS,\nPocketPC, Symbian,\nPalmOS & Linux\n\n", CREDIT, "\n");

// A printf format: the level name, the score and the contest code.
constexpr auto PUBLISH_ENGLISH = join(
    "#~Your best result for\n%s:\n\n#c(00ff0000)%ld#cd\n\n"
    "#-To submit it to the online contest please fill the form at\n#~",
    CONTEST_FORM, "\n#-Use the following string as the code:\n\n#~#c(00ff0000)%s\n");
// The French format writes "#%s:" where the English has "%s:".
constexpr auto PUBLISH_FRENCH = join(
    "#~Votre meilleur r\x82" "sultat pour\n#%s:\n\n#c(00ff0000)%ld#cd\n\n"
    "#- Pour le soumettre au concours en ligne, svp remplissez la forme \x85" "\n#~",  // a grave
    CONTEST_FORM, "\n#- Utilisez la ch\x83" "ine suivante comme le code:\n\n#~#c(00ff0000)%s\n");

// Items are listed in ascending order. Numbers not listed, such as 44, 60 or 80, are never stored,
// so text() answers them with the empty item. A number outside 0-99 would be dropped by store.
constexpr GLanguageItem ENGLISH[] = {
    {1, "New game"},
    {2, "Continue"},
    {3, "Demo"},
    {TXT_OPTIONS, "Options"},
    {TXT_HELP, "Help"},
    {TXT_TOP10, "Top 10"},
    {TXT_EXIT, "Exit"},
    {10, "Empty"},
    {11, "Anonymous"},
    {TXT_PUBLISH, "Publish"},
    {TXT_CLEAR, "Clear"},
    {TXT_EASYRIDE, "EasyRide"},
    {TXT_NOVICE, "Novice"},
    {TXT_EXPERT, "Expert"},
    {TXT_MASTER, "Master"},
    {TXT_WORLD_CUP, "World Cup"},
    {19, "Sound"},
    {20, "Music"},
    {21, "Low"},
    {22, "Medium"},
    {23, "High"},
    {24, "Volume"},
    {TXT_OK, "Ok"},
    {TXT_CANCEL, "Cancel"},
    {27, "Level"},
    {28, "Autosave"},
    {29, "Confirm"},
    {TXT_PICK_GAME, "Pick game"},
    {31, "Start new game?"},
    {32, "Are you sure?"},
    {33, "Game mode"},
    {34, "Quit the game?"},
    {35, "Skins"},
    {36, "Controls"},
    {37, "Keys"},
    {38, "Stylus"},
    {TXT_ABOUT, "About"},
    {40, "Next"},
    {41, "Prev"},
    {42, "Best result"},
    {43, "Enter your name:"},
    {45, "Keyboard"},
    {52, "Human Player"},
    {53, "Left side"},
    {54, "Right side"},
    {55, "2-player mode"},
    {56, "5 points"},
    {57, "10 points"},
    {58, "15 points"},
    {59, "Effects"},
    {62, "CAPS"},
    {63, "SHIFT"},
    {64, "BSP"},
    {65, "CLR"},
    {66, "DEL"},
    {TXT_STATISTICS, "Statistics"},
    {68, "Min time to score"},
    {69, "Max time to score"},
    {70, "Best scoreline"},
    {71, "Quickest victory"},
    {72, "Games won/played"},
    {TXT_LANGUAGE, "Language"},
    {74, "English"},
    {75, "French"},
    {76, HELP_ENGLISH.bytes},
    {77, "#~Sandy Lobbo\nTravel Release\n#c(00ff0000)v 1.6#cd\n\nDeveloped by\n\n"},
    {78, ABOUT_ENGLISH.bytes},
    {79, PUBLISH_ENGLISH.bytes},
};

// Holds the same item numbers in the same order as the English table, so changing language refills
// exactly the same slots.
constexpr GLanguageItem FRENCH[] = {
    {1, "Nouveau jeu"},
    {2, "Continuer"},
    {3, "D\x82" "mo"},  // e acute
    {TXT_OPTIONS, "Options"},
    {TXT_HELP, "Aide"},
    {TXT_TOP10, "Top 10"},
    {TXT_EXIT, "Sortie"},
    {10, "Vide"},
    {11, "Anonyme"},
    {TXT_PUBLISH, "Publier"},
    {TXT_CLEAR, "D\x82" "gager"},  // e acute
    {TXT_EASYRIDE, "TourFacile"},
    {TXT_NOVICE, "Novice"},
    {TXT_EXPERT, "Expert"},
    {TXT_MASTER, "Ma\x8C" "tre"},  // i circumflex
    {TXT_WORLD_CUP, "Le Mondial"},
    {19, "Bruit"},
    {20, "Music"},
    {21, "Bas"},
    {22, "Moyen"},
    {23, "Haut"},
    {24, "Volume"},
    {TXT_OK, "Ok"},
    {TXT_CANCEL, "Annuler"},
    {27, "Niveau"},
    {28, "Autosauver"},
    {29, "Confirmer"},
    {TXT_PICK_GAME, "Choisi le jeu"},
    {31, "Commencer le nouveau jeu?"},
    {32, "Etes-vous s\x96" "r?"},  // u circumflex
    {33, "Jeu mode"},
    {34, "Quitter le jeu?"},
    {35, "Skins"},
    {36, "Controls"},
    {37, "Touches"},
    {38, "Stylo"},
    {TXT_ABOUT, "Au sujet"},
    {40, "Suivant"},
    {41, "Pr\x82" "c\x82" "d."},  // e acute
    {42, "Le meilleur r\x82" "sultat"},  // e acute
    {43, "Entrez votre nom:"},
    {45, "Clavier"},
    {52, "Humain Jouer"},
    {53, "Le c\x93" "t\x82" " gauche"},  // o circumflex, e acute
    {54, "Le c\x93" "t\x82" " droit"},  // o circumflex, e acute
    {55, "2-joueurs mode"},
    {56, "5 points"},
    {57, "10 points"},
    {58, "15 points"},
    {59, "Effets"},
    {62, "CAPS"},
    {63, "SHIFT"},
    {64, "BSP"},
    {65, "CLR"},
    {66, "DEL"},
    {TXT_STATISTICS, "Statistics"},
    {68, "Min pour marquer"},
    {69, "Max pour marquer"},
    {70, "Max des points"},
    {71, "Plus court jeu gagn\x82"},  // e acute
    {72, "Jeux (gagn\x82" "/total)"},  // e acute
    {TXT_LANGUAGE, "Langue"},
    {74, "Anglais"},
    {75, "Fran\x87" "ais"},  // c cedilla
    {76, HELP_FRENCH.bytes},
    {77, "#~Sandy Lobbo\nTravel Release\n#c(00ff0000)v 1.6#cd\n\n D\x82" "velopp\x82" " par\n\n"},
    {78, ABOUT_FRENCH.bytes},
    {79, PUBLISH_FRENCH.bytes},
};

// A static text that text() can still return when slot EMPTY_ITEM was never filled, for instance
// after clear.
const char EMPTY_TEXT[] = "";

}  // namespace

// init selects English, so a new table already answers every item the English table lists.
GLanguage* GLanguage::create() {
    GLanguage* language = new GLanguage;
    onNew(language);
    language->init();
    return language;
}

GLanguage::GLanguage() = default;

// Every slot owns a copy made by store, and clear frees them all.
GLanguage::~GLanguage() { clear(); }

void GLanguage::init() {
    // select clears again, so this first clear only matters if select changes.
    clear();
    select(LANGUAGE_ENGLISH);
}

// The count is taken from the array's size, so items added to a table are counted without further
// change. The pointer refers to the static table, not to the copies in the slots.
const GLanguageItem* GLanguage::items(int language, int& count) {
    if (language == LANGUAGE_ENGLISH) {
        count = int(sizeof ENGLISH / sizeof ENGLISH[0]);
        return ENGLISH;
    }
    if (language == LANGUAGE_FRENCH) {
        count = int(sizeof FRENCH / sizeof FRENCH[0]);
        return FRENCH;
    }
    count = 0;
    return nullptr;
}

void GLanguage::select(int language) {
    // Clearing first means that an item the new language lacks becomes empty instead of keeping
    // the old language's text. It also frees every text handed out before, so callers must fetch
    // their texts again after this call.
    clear();
    // The empty item is filled first, so text() has it to fall back on even for an unknown
    // language, whose count of 0 fills nothing else.
    store(EMPTY_ITEM, EMPTY_TEXT);
    int count = 0;
    const GLanguageItem* table = items(language, count);
    for (int i = 0; i < count; ++i) store(table[i].item, table[i].text);
}

const char* GLanguage::text(int n) const {
    // The range check comes before the index. The fallback order is the filled slot, then slot
    // EMPTY_ITEM, then the static empty text. For example, text(44) and text(150) both end at slot
    // 81, and the result is never null.
    if (n >= 0 && n < SLOT_COUNT && slots[n]) return slots[n];
    return slots[EMPTY_ITEM] ? slots[EMPTY_ITEM] : EMPTY_TEXT;
}

void GLanguage::clear() {
    // delete[] on a null slot does nothing, so empty slots need no test.
    for (char*& slot : slots) {
        delete[] slot;
        // Resetting to null makes text() treat the slot as empty, and a later clear or store will
        // not free it twice.
        slot = nullptr;
    }
}

// A copy of exactly the text's length and its terminator.
void GLanguage::store(int n, const char* text) {
    // A number outside the table is ignored without notice.
    if (n < 0 || n >= SLOT_COUNT) return;
    // The earlier copy is freed before the new one takes its place, so storing twice into one slot
    // leaks nothing.
    delete[] slots[n];
    slots[n] = new char[size_t(textLength(text)) + 1];
    textCopy(slots[n], text);
}

void GSettings::levelName(char* buffer, const GLanguage* language) const {
    // The level names sit at TXT_EASYRIDE + level. A level above LEVEL_WORLD_CUP, or no language,
    // leaves an empty buffer. The buffer must hold the longest level name of the current language.
    if (level <= LEVEL_WORLD_CUP && language)
        textCopy(buffer, language->text(TXT_EASYRIDE + level));
    else
        buffer[0] = 0;
}

const char* itemText(const IResources* resources, int n) {
    // Neither the literal nor GLanguage::text returns null, so callers may use the result
    // directly, with or without resources.
    return resources && resources->language ? resources->language->text(n) : "";
}
