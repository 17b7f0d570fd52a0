// The record the window manager shares with every screen: the text table,
// the settings, the owner of the running total and of a finished match's
// result, the owner of the saved matches, the random seed, the sine table
// and the theme.
//
// It is declared here, below the toolkit, because the match reads the
// settings, steps the seed and keeps the sine table; the text table and the
// theme are the toolkit's and stay opaque to the match. create, init and
// release belong to the toolkit (interface/resources.cpp), which owns what
// the record points to.
#pragma once
#include <cstdint>

#include "match/result.h"
#include "match/saved_matches.h"

class GLanguage;
class ITheme;
class OResourceBank;
struct GSettings;

struct IResources {
    GLanguage* language = nullptr;
    GSettings* settings = nullptr;
    GResult result;  // over the settings' total, entering into the toolkit's table files
    GSavedMatches savedMatches;  // files 0 and 10000, which the match and the result ask
    uint32_t randomSeed = 0;
    int32_t* sineTable = nullptr;
    ITheme* theme = nullptr;

    // The result removes the saved matches of a match that ends.
    IResources() { result.savedMatches = &savedMatches; }
    IResources(const IResources&) = delete;
    IResources& operator=(const IResources&) = delete;

    // A record with default settings, the result's owner over them and the
    // best-results files, the text table in their language, a seed from the
    // clock, the sine table and the theme over the bank.
    static IResources* create(OResourceBank* bank);
    void init(OResourceBank* bank);
    // Frees the sine table, the theme, the result's tables, the settings and
    // the text table.
    void release();
};
