/*
 * Runs a program as a Windows child process. The UTF-8 program name and arguments are turned into
 * one UTF-16 command line, each argument quoted for the C runtime's splitting. The child gets
 * standard input from NUL, and its standard output and standard error go to one pipe. A reader
 * thread drains that pipe while the caller waits for the child's exit within the limit, and the
 * child is terminated on timeout. The captured text then has each CR LF turned into LF, and the
 * exit code is read. Handle closes every handle on scope exit, including on each early return.
 */
#include "tests/support/Process.h"

#include <windows.h>

#include <thread>

namespace orv::test {
namespace {

std::wstring Wide(const std::string& utf8) {
    // MultiByteToWideChar fails on an input length of 0, so empty text returns early.
    if (utf8.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(utf8.size());
    // The first call, with no output buffer, only measures the length in UTF-16 units; the second
    // fills the string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// One argument quoted so that the C runtime's command-line splitting gives it back unchanged:
// backslashes are literal except before a quote mark, where they and the quote are escaped.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    // An empty argument must still be written as "", or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            // Backslashes before a quote are doubled and one more escapes the quote: a\"b becomes
            // "a\\\"b".
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// Closes a handle when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle) {}
    ~Handle() { Reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }
    HANDLE* Out() { return &m_handle; }
    void Reset() {
        // CreateFileW reports failure as INVALID_HANDLE_VALUE, so both it and nullptr mean no
        // handle.
        if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
        m_handle = nullptr;
    }

  private:
    HANDLE m_handle;
};

}  // namespace

ProcessOutcome RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                          std::chrono::seconds limit, const std::function<void()>& prepareChild) {
    ProcessOutcome outcome;
    if (prepareChild) {
        outcome.console = "preparing the child needs fork, which Windows does not have";
        return outcome;
    }
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle readEnd;
    Handle writeEnd;
    // Both ends are created inheritable, and then the read end is made non-inheritable, so only
    // the write end passes to the child.
    if (!CreatePipe(readEnd.Out(), writeEnd.Out(), &inheritable, 0) ||
        !SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0)) {
        outcome.console = "pipe failed";
        return outcome;
    }
    Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr));

    const std::wstring wideProgram = Wide(program);
    std::wstring line;
    AppendQuoted(line, wideProgram);
    for (const std::string& argument : arguments) {
        line += L' ';
        AppendQuoted(line, Wide(argument));
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = writeEnd.Get();
    PROCESS_INFORMATION started{};
    // With bInheritHandles TRUE the child gets the pipe's write end and the NUL handle. The
    // command line buffer must be writable, because CreateProcessW may modify it.
    if (!CreateProcessW(wideProgram.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &started)) {
        outcome.console = "CreateProcessW failed";
        return outcome;
    }
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    writeEnd.Reset();  // the child holds the only write end: end of data means it is done

    std::string console;
    // Draining the pipe while the main thread waits keeps a child that writes more than the pipe
    // holds from blocking. The loop ends when ReadFile fails or returns nothing.
    std::thread reader([&console, pipe = readEnd.Get()] {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            console.append(buffer, got);
        }
    });
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit);
    // Any result other than WAIT_OBJECT_0, a failed wait included, is treated as a timeout.
    if (WaitForSingleObject(process.Get(), static_cast<DWORD>(milliseconds.count())) !=
        WAIT_OBJECT_0) {
        outcome.timedOut = true;
        TerminateProcess(process.Get(), 1);
        // Waiting for the terminated process to end lets the reader see end of data before the
        // join.
        WaitForSingleObject(process.Get(), INFINITE);
    }
    reader.join();
    // Text-mode streams of a Windows program end lines with CR LF; the tests compare lines.
    for (char c : console) {
        // For example, "a\r\nb" becomes "a\nb"; a CR not followed by LF is kept.
        if (c == '\n' && !outcome.console.empty() && outcome.console.back() == '\r') {
            outcome.console.back() = '\n';
        } else {
            outcome.console += c;
        }
    }
    DWORD code = 0;
    // A terminated child keeps the status -1.
    if (!outcome.timedOut && GetExitCodeProcess(process.Get(), &code)) {
        outcome.status = static_cast<int>(code);
    }
    return outcome;
}

}  // namespace orv::test
