#include "platform/window/ProcessLiveness.h"

#include <fstream>
#include <sstream>
#include <string>

namespace ovra::detail {

unsigned long long ProcessStartTime(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return 0;
    // The command name in parentheses may hold blanks; the fields after it are plain numbers.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // A process that has ended but not been reaped yet (state Z or X) is gone for us.
    if (close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X'))
        return 0;
    // Field 22 of the whole line is the start time; fields after ")" start at number 3.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return std::stoull(field);
    return 0;
}

bool ProcessAlive(pid_t pid, unsigned long long startTime) {
    return pid > 0 && ProcessStartTime(pid) == startTime;
}

} // namespace ovra::detail
