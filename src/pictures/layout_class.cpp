/*
 * Maps a keyboard language to a class number and a class number to its cursor resources, both
 * through one constant table whose row index is the class.
 */
#include "pictures/layout_class.h"

#include "res/resource.h"

// One row per class, in class order: the primary language, the sublanguages
// 1 to lastSublanguage that belong to it, and the class's two cursors.
struct LayoutClassRow {
    WORD primaryLanguage;
    // Sublanguages above this are unrecognised even if the primary language matches: Romanian
    // stops at 1, so 0x0818, with sublanguage 2, gets no class.
    WORD lastSublanguage;
    WORD symbolCursor;
    WORD flagCursor;
};

// The cursor sets index their entries by class too, so a row's position is its identity; the row
// count must match LAYOUT_CLASS_COUNT.
static const LayoutClassRow LayoutClasses[LAYOUT_CLASS_COUNT] = {
    { LANG_ENGLISH,    13, IDCUR_EN_SYMBOL, IDCUR_EN_FLAG },
    { LANG_RUSSIAN,     1, IDCUR_RU_SYMBOL, IDCUR_RU_FLAG },
    { LANG_UKRAINIAN,   1, IDCUR_UA_SYMBOL, IDCUR_UA_FLAG },
    { LANG_BELARUSIAN,  1, IDCUR_BE_SYMBOL, IDCUR_BE_FLAG },
    { LANG_FRENCH,      5, IDCUR_FR_SYMBOL, IDCUR_FR_FLAG },
    { LANG_GERMAN,      5, IDCUR_GE_SYMBOL, IDCUR_GE_FLAG },
    { LANG_ROMANIAN,    1, IDCUR_RO_SYMBOL, IDCUR_RO_FLAG },
    { LANG_POLISH,      1, IDCUR_PL_SYMBOL, IDCUR_PL_FLAG },
    { LANG_LATVIAN,     1, IDCUR_LV_SYMBOL, IDCUR_LV_FLAG },
    { LANG_GREEK,       1, IDCUR_EL_SYMBOL, IDCUR_EL_FLAG },
    { LANG_ESTONIAN,    1, IDCUR_ET_SYMBOL, IDCUR_ET_FLAG },
    { LANG_BULGARIAN,   1, IDCUR_BG_SYMBOL, IDCUR_BG_FLAG },
    { LANG_HEBREW,      1, IDCUR_HE_SYMBOL, IDCUR_HE_FLAG },
    { LANG_HINDI,       1, IDCUR_HI_SYMBOL, IDCUR_HI_FLAG },
    { LANG_SPANISH,    20, IDCUR_SP_SYMBOL, IDCUR_SP_FLAG },
    { LANG_HUNGARIAN,   1, IDCUR_HU_SYMBOL, IDCUR_HU_FLAG },
};

int ClassifyLayout(LANGID language)
{
    WORD primary = PRIMARYLANGID(language);
    WORD sublanguage = SUBLANGID(language);
    // Sublanguage 0 is neutral and would otherwise pass the upper limit test of every row.
    if (sublanguage == 0)
        return LAYOUT_UNRECOGNISED;
    for (int i = 0; i < LAYOUT_CLASS_COUNT; ++i) {
        // 0x0C0A splits into primary 0x0A (Spanish) and sublanguage 3, within 20, and gives class
        // 14.
        if (LayoutClasses[i].primaryLanguage == primary &&
            sublanguage <= LayoutClasses[i].lastSublanguage)
            return i;
    }
    return LAYOUT_UNRECOGNISED;
}

static bool IsLayoutClass(int layoutClass)
{
    return layoutClass >= 0 && layoutClass < LAYOUT_CLASS_COUNT;
}

WORD SymbolCursorId(int layoutClass)
{
    // Outside 0 to 15 the answer is 0 and the table is not read.
    return IsLayoutClass(layoutClass) ? LayoutClasses[layoutClass].symbolCursor : 0;
}

WORD FlagCursorId(int layoutClass)
{
    return IsLayoutClass(layoutClass) ? LayoutClasses[layoutClass].flagCursor : 0;
}
