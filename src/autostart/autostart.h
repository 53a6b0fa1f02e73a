// Start with Windows: the program's value under the per-user Run key.
#ifndef ORU_AUTOSTART_H
#define ORU_AUTOSTART_H

#define AUTOSTART_VALUE_NAME "Oru Quelt"
#define RUN_KEY_PATH "Software\\Microsoft\\Windows\\CurrentVersion\\Run"

bool IsAutostartOn(const char *valueName);
bool SetAutostart(bool on, const char *valueName);
bool PrefixMatchNoCase(const char *first, const char *second);

#endif
