// Where the unit test programs find files of the source tree (the text
// pictures, the kept cursor files). The environment variable ORU_SOURCE_DIR
// names the tree where it is set, as on a Windows machine that runs test
// programs built elsewhere; otherwise the path the build gave is used (under
// Wine, the tree on drive Z:).
#ifndef ORU_TEST_SOURCE_TREE_H
#define ORU_TEST_SOURCE_TREE_H

#include <windows.h>

#include <string>

// The path of a file given relative to the top of the source tree, with
// forward slashes ("src/res/pictures/ibeam_32.txt").
inline std::string SourceTreePath(const char *relative)
{
    char buffer[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("ORU_SOURCE_DIR", buffer, sizeof(buffer));
    std::string top = (length > 0 && length < sizeof(buffer)) ? std::string(buffer, length)
                                                               : std::string(ORU_SOURCE_DIR);
    return top + "/" + relative;
}

#endif
