#pragma once
// Starting programs and documents. No shell stands in between: the file and its argument reach the new
// process as they are, so no text can change what is run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovra {

// Starts a program detached from this process (it outlives it and is never waited for). `workDir` empty
// keeps this process's folder. Answers 0 when the program runs, else the errno of what failed (a missing or
// non-executable program, a missing working folder), so the caller can show the system's text for it.
[[nodiscard]] int StartProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::string& workDir);

// Like StartProgram, and hands the program `secret` over a pipe that only it inherits: the program finds the
// pipe's descriptor number in the environment variable `fdVariable` and reads the bytes up to end of file
// (ReceiveSecret). The secret appears neither in the program's arguments nor in its environment. A secret
// larger than the pipe's buffer answers EMSGSIZE.
[[nodiscard]] int StartProgramWithSecret(const std::string& program, const std::vector<std::string>& args,
                                         const std::string& workDir, const std::string& fdVariable,
                                         std::string_view secret);

// In the started program: the secret handed over by StartProgramWithSecret, read whole; the pipe is closed and
// the variable removed. nullopt when the variable is missing or names no pipe.
[[nodiscard]] std::optional<std::string> ReceiveSecret(const std::string& fdVariable);

// Opens a file, folder or address with its default action: an executable file is run with `args`; anything
// else (a document, a folder, an address such as "http:..." or "mailto:...") is handed to the desktop's
// opener. A relative file name is taken inside `workDir`. Answers 0 or an errno like StartProgram.
[[nodiscard]] int StartDocument(const std::string& target, const std::vector<std::string>& args,
                                const std::string& workDir);

// The desktop's opener program ("xdg-open", found on PATH); tests point it at a program of their own.
void SetDocumentOpener(std::string program);

// The system's text for an errno ("No such file or directory").
[[nodiscard]] std::string SystemErrorText(int error);

} // namespace ovra
