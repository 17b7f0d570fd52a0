// The shared record's creation and release: the settings first (the text
// table selects their language), then the text table, the sine table and
// the theme over the window manager's bank.
#include "match/resources.h"

#include "engine/colour.h"
#include "engine/platform.h"
#include "interface/language.h"
#include "interface/theme.h"
#include "interface/top10.h"
#include "match/settings.h"

IResources* IResources::create(OResourceBank* bank) {
    IResources* resources = new IResources;
    resources->randomSeed = currentMillis();
    resources->settings = nullptr;
    resources->sineTable = nullptr;
    resources->theme = nullptr;
    onNew(resources);
    resources->init(bank);
    return resources;
}

void IResources::init(OResourceBank* bank) {
    settings = new GSettings;
    settings->reset();
    result.settings = settings;
    result.tables = new ITop10Files(this);
    language = GLanguage::create();
    language->select(settings->language);
    sineTable = new int32_t[360];
    makeSineTable(sineTable);
    theme = new ITheme(bank);
}

void IResources::release() {
    delete[] sineTable;
    sineTable = nullptr;
    delete theme;
    theme = nullptr;
    delete result.tables;
    result.tables = nullptr;
    result.settings = nullptr;
    delete settings;
    settings = nullptr;
    delete language;  // through its virtual destructor
    language = nullptr;
}
