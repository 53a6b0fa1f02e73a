// The directory part of the executable's path.
#include <gtest/gtest.h>

#include <string.h>

#include "settings/program_directory.h"

namespace {

struct DirectoryCase {
    const char *path;
    const char *directory;
};

const DirectoryCase DirectoryCases[] = {
    { "C:\\Program Files\\Oru Quelt\\OruQuelt.exe", "C:\\Program Files\\Oru Quelt\\" },
    { "C:\\OruQuelt.exe",                           "C:\\" },
    { "\\\\server\\share\\tools\\OruQuelt.exe",     "\\\\server\\share\\tools\\" },
    { "C:/apps/oru/OruQuelt.exe",                   "C:/apps/oru/" },
    { "C:\\apps/oru\\sub/OruQuelt.exe",             "C:\\apps/oru\\sub/" },
    { "D:\\dir.with.dots\\name",                    "D:\\dir.with.dots\\" },
    { "C:\\dir\\",                                  "C:\\dir\\" },
    { "C:OruQuelt.exe",                             "C:" },
    { "OruQuelt.exe",                               "" },
    { "",                                           "" },
    { "a:b\\c",                                     "a:b\\" },
    { "ab:\\c",                                     "ab:\\" },
};

TEST(DirectoryOfPath, SplitsDriveAndDirectory)
{
    for (const DirectoryCase &c : DirectoryCases) {
        char directory[MAX_PATH + 1];
        memset(directory, 'x', sizeof(directory));
        DirectoryOfPath(c.path, directory);
        EXPECT_STREQ(c.directory, directory) << "path \"" << c.path << "\"";
    }
}

TEST(ProgramDirectory, IsTheExecutablesFolder)
{
    char module[MAX_PATH + 1] = {};
    ASSERT_NE(0u, GetModuleFileNameA(NULL, module, MAX_PATH));
    char *lastSeparator = strrchr(module, '\\');
    ASSERT_TRUE(lastSeparator != NULL) << module;
    lastSeparator[1] = '\0';

    char directory[MAX_PATH + 1];
    memset(directory, 'x', sizeof(directory));
    ProgramDirectory(directory);
    EXPECT_STREQ(module, directory);
}

}  // namespace
