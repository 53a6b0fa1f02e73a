/* Resource identifiers of Oru Quelt, shared by the resource script and the code. */
#ifndef ORU_RESOURCE_H
#define ORU_RESOURCE_H

/* Product texts kept in one place. */
#define ORU_PRODUCT_NAME    "Oru Quelt"
#include "version.h"        /* ORU_VERSION_TEXT: the product name and the project's version */
#define ORU_RELEASE_DATE    "Apr 17 2007"
#define ORU_SITE_HOST       "www.oruquelt.net"
#define ORU_FORUM_HOST      "forum.oruquelt.net"

/* Strings (there is no string 10). */
#define IDS_ENABLED         2
#define IDS_DISABLED        3
#define IDS_SITE            4
#define IDS_ENABLE          5
#define IDS_HOTKEY_FAILED   6
#define IDS_RELEASE_DATE    7
#define IDS_DISABLE         8
#define IDS_SITE_TIP        9
#define IDS_FORUM_TIP       11
#define IDS_SUPPORT_TEXT    12
#define IDS_BALLOON         13
#define IDS_ABOUT           14
#define IDS_NO_FOLDER       15

/* Indicator cursors: a letter-tag ("symbol") and a flag cursor per language. */
#define IDCUR_RU_SYMBOL     101
#define IDCUR_EN_SYMBOL     102
#define IDCUR_RU_FLAG       103
#define IDCUR_EN_FLAG       104
#define IDCUR_UA_FLAG       114
#define IDCUR_UA_SYMBOL     115
#define IDCUR_BE_FLAG       116
#define IDCUR_BE_SYMBOL     117
#define IDCUR_FR_FLAG       118
#define IDCUR_FR_SYMBOL     119
#define IDCUR_GE_FLAG       120
#define IDCUR_GE_SYMBOL     121
#define IDCUR_RO_FLAG       122
#define IDCUR_RO_SYMBOL     123
#define IDCUR_PL_FLAG       124
#define IDCUR_PL_SYMBOL     125
#define IDCUR_LV_FLAG       126
#define IDCUR_LV_SYMBOL     127
#define IDCUR_ET_FLAG       129
#define IDCUR_EL_FLAG       130
#define IDCUR_EL_SYMBOL     131
#define IDCUR_ET_SYMBOL     132
#define IDCUR_BG_FLAG       133
#define IDCUR_BG_SYMBOL     134
#define IDCUR_HE_FLAG       135
#define IDCUR_HE_SYMBOL     136
#define IDCUR_HI_SYMBOL     137
#define IDCUR_HI_FLAG       138
#define IDCUR_SP_FLAG       139
#define IDCUR_SP_SYMBOL     140
#define IDCUR_HU_FLAG       141
#define IDCUR_HU_SYMBOL     142

/* Icons. */
#define IDI_ENABLED         105
#define IDI_DISABLED        110

/* The tray menu. */
#define IDR_TRAY_MENU       106

/* Dialogs. */
#define IDD_HOTKEYS         108
#define IDD_ABOUT           109

/* Controls. */
#define IDC_STATIC          (-1)
#define IDC_HOTKEY          1001
#define IDC_HOTKEY_ENABLE   1002
#define IDC_VERSION         1003
#define IDC_SITE_LINK       1004
#define IDC_FORUM_LINK      1005
#define IDC_RELEASE_DATE    1006
#define IDC_CLICK_ME        1007

/* Menu commands. The option switches lie below IDM_ENABLE, out of reach
   of the Language items (IDM_LANG_FIRST upwards). */
#define IDM_OTHER_LANGUAGES 39990
#define IDM_CAPS_LOCK       39991
#define IDM_TEXT_CURSOR     39992
#define IDM_ENABLE          40001
#define IDM_AS_FLAGS        40002
#define IDM_AS_SYMBOLS      40003
#define IDM_EXIT            40004
#define IDM_AUTOSTART       40005
#define IDM_HOTKEYS         40006
#define IDM_WEBSITE         40007
#define IDM_ABOUT           40008
#define IDM_MORE_PROGRAMS   40009
#define IDM_SUPPORT         40010
#define IDM_LANG_DEFAULT    40011
#define IDM_LANG_FIRST      40012

#endif
