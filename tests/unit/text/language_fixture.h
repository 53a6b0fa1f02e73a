// Language files written by a test into a fresh folder of its own, and the
// active language file set to one of them for the length of a test.
#ifndef ORU_TEST_LANGUAGE_FIXTURE_H
#define ORU_TEST_LANGUAGE_FIXTURE_H

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "text/text_lookup.h"

class LanguageFolder {
public:
    LanguageFolder()
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof(temp), temp);
        char name[MAX_PATH];
        for (unsigned n = GetTickCount();; n++) {
            wsprintfA(name, "%soru_lng_%lu_%u", temp, GetCurrentProcessId(), n);
            if (CreateDirectoryA(name, NULL))
                break;
        }
        folder_ = name;
    }

    ~LanguageFolder()
    {
        for (size_t i = 0; i < files_.size(); i++)
            DeleteFileA(files_[i].c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    // Writes name with content as it stands (no translation of line ends);
    // returns its full path.
    std::string Write(const char *name, const std::string &content)
    {
        std::string path = folder_ + "\\" + name;
        FILE *file = fopen(path.c_str(), "wb");
        if (file) {
            fwrite(content.data(), 1, content.size(), file);
            fclose(file);
        }
        files_.push_back(path);
        return path;
    }

    const std::string &Path() const { return folder_; }

private:
    std::string folder_;
    std::vector<std::string> files_;
};

// Makes path the active language file; the built-in texts again on scope exit.
class ActiveLanguage {
public:
    explicit ActiveLanguage(const std::string &path) { SetActiveLanguagePath(path.c_str()); }
    ~ActiveLanguage() { SetActiveLanguagePath(""); }
};

#endif
