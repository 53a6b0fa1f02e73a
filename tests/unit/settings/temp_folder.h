// A fresh, empty folder under the temporary directory, removed with its files
// when the test ends.
#ifndef ORU_TEST_TEMP_FOLDER_H
#define ORU_TEST_TEMP_FOLDER_H

#include <windows.h>

#include <string>

#include "whole_file.h"

class TempFolder {
public:
    TempFolder()
    {
        static int counter;
        char base[MAX_PATH + 1] = {};
        GetTempPathA(MAX_PATH, base);
        char name[MAX_PATH + 1] = {};
        wsprintfA(name, "%soru_settings_%lu_%d\\", base, GetCurrentProcessId(), ++counter);
        path_ = name;
        CreateDirectoryA(path_.c_str(), NULL);
    }
    ~TempFolder()
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((path_ + "*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA((path_ + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(path_.c_str());
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // The folder, ending in a backslash.
    const std::string &Path() const { return path_; }
    std::string File(const char *name) const { return path_ + name; }

    // Writes text as the whole file; returns its path.
    std::string Write(const char *name, const std::string &text) const
    {
        std::string file = File(name);
        HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD written = 0;
        WriteFile(h, text.data(), (DWORD)text.size(), &written, NULL);
        CloseHandle(h);
        return file;
    }

    static std::string Read(const std::string &file)
    {
        return ReadWholeFile(file);
    }

private:
    std::string path_;
};

#endif
