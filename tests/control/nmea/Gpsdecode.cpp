/*
 * Feeds a log file to an external decoder process and turns the JSON lines it prints into plain
 * structs. RunGpsdecode connects the child's output to a pipe, collects the whole text, then waits
 * for the exit status. Only when that is zero does it pass the lines to ParseLine, which appends
 * position fixes or replaces the satellite list with the help of the two field readers. After a
 * failure the report holds an error and no fixes.
 */
#include "Gpsdecode.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "CommonLib/NumberText.h"

namespace {

constexpr const char* kGpsdecode = "/usr/bin/gpsdecode";

// The number after "key": within one JSON object; NaN-free because the keys we read are
// always numbers in gpsdecode's output.
bool NumberAfter(std::string_view object, std::string_view key, double& out) {
    // The quotes and the colon make the match exact, so "el" cannot hit a longer key that contains
    // it.
    const std::string quoted = "\"" + std::string(key) + "\":";
    const size_t at = object.find(quoted);
    if (at == std::string_view::npos) return false;
    out = numtext::LeadingDouble(object.substr(at + quoted.size()));
    return true;
}

bool TimeOfDay(std::string_view object, int& out) {
    const size_t at = object.find("\"time\":\"");
    // "2024-06-30T23:59:56.000Z"
    if (at == std::string_view::npos || object.size() < at + 8 + 19) return false;
    // 8 skips the key and its opening quote, 11 skips "2024-06-30T". "23:59:56" then gives 82800 +
    // 3540 + 56 = 86396.
    const std::string_view t = object.substr(at + 8 + 11, 8);
    out = numtext::LeadingInt(t.substr(0, 2)) * 3600 + numtext::LeadingInt(t.substr(3, 2)) * 60 +
          numtext::LeadingInt(t.substr(6, 2));
    return true;
}

void ParseLine(std::string_view line, GpsdReport& report) {
    if (line.find("\"class\":\"TPV\"") != std::string_view::npos) {
        GpsdFix f{};
        // A TPV report lacking even one of these fields is dropped whole, so no fix carries a
        // made-up zero.
        if (TimeOfDay(line, f.timeOfDay) && NumberAfter(line, "lat", f.lat) &&
            NumberAfter(line, "lon", f.lon) && NumberAfter(line, "alt", f.alt) &&
            NumberAfter(line, "track", f.track) && NumberAfter(line, "speed", f.speed))
            report.fixes.push_back(f);
    } else if (line.find("\"class\":\"SKY\"") != std::string_view::npos &&
               line.find("\"satellites\":") != std::string_view::npos) {
        // Cleared only once a satellite list is present; a SKY report without one keeps the
        // earlier list.
        report.lastSky.clear();
        for (size_t at = line.find("{\"PRN\":"); at != std::string_view::npos;
             at = line.find("{\"PRN\":", at + 1)) {
            // Ends at this satellite's brace, so a missing key stays 0 instead of being read from
            // the next satellite.
            const std::string_view object = line.substr(at, line.find('}', at) - at);
            GpsdSatellite s{};
            double prn = 0;
            NumberAfter(object, "PRN", prn);
            s.prn = static_cast<int>(prn);
            NumberAfter(object, "el", s.el);
            NumberAfter(object, "az", s.az);
            NumberAfter(object, "ss", s.ss);
            report.lastSky.push_back(s);
        }
    }
}

}  // namespace

GpsdReport RunGpsdecode(const std::string& logPath) {
    GpsdReport report;
    int out[2];
    if (pipe(out) != 0) {
        report.error = "pipe failed";
        return report;
    }
    const int in = open(logPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        report.error = "cannot open " + logPath;
        close(out[0]);
        close(out[1]);
        return report;
    }
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(in, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        char* const argv[] = {const_cast<char*>("gpsdecode"), nullptr};
        execv(kGpsdecode, argv);
        // _exit skips the exit handlers and stdio buffers copied from the test process.
        _exit(127);
    }
    close(in);
    // While the parent holds a write end, read would never return 0 and the loop below would hang.
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    // Waiting comes after draining the pipe, since a child blocked on a full pipe never exits.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        report.error = std::string(kGpsdecode) + " did not run (exit status " +
                       std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return report;
    }
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ParseLine(std::string_view(text).substr(start, end - start), report);
        start = end + 1;
    }
    return report;
}
