// Runs a copy of a test program, with a filter of its tests, from a folder
// of its own: what only a program started from such a folder shows. Its
// output goes into a log file beside it, read back once it has ended.
#ifndef ORU_TEST_RUN_COPY_H
#define ORU_TEST_RUN_COPY_H

#include <windows.h>

#include <string>

struct CopyRun {
    bool started;
    DWORD exitCode;         // 1 where the copy did not start or end
    std::string output;     // what it printed
};

// Names in Unicode, as a folder the code page cannot spell needs.
inline CopyRun RunCopy(const std::wstring &copy, const std::wstring &filter, const std::wstring &log)
{
    CopyRun run = {false, 1, std::string()};
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
    HANDLE output = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, NULL);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process = {};
    std::wstring command = L"\"" + copy + L"\" --gtest_color=no --gtest_filter=" + filter;
    run.started = CreateProcessW(copy.c_str(), &command[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process) != 0;
    CloseHandle(output);
    if (run.started) {
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    HANDLE file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        std::string text(65536, '\0');
        DWORD read = 0;
        ReadFile(file, &text[0], (DWORD)text.size(), &read, NULL);
        CloseHandle(file);
        text.resize(read);
        run.output = text;
    }
    DeleteFileW(log.c_str());
    return run;
}

#endif
