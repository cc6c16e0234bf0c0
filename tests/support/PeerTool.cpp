/*
 * Forks a child that writes standard output and standard error into one pipe, gathers the pipe's
 * bytes until end of file or the deadline, then reaps the child and keeps its status if it exited
 * normally in time.
 */
#include "tests/support/PeerTool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

ToolRun RunTool(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    ToolRun run;
    if (argv.empty()) return run;
    int out[2];
    // Exec closes both original pipe ends in the child, while the copies dup2 makes on 1 and 2
    // lack the flag and stay open.
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        execvp(args[0], args.data());
        // Reached only when execvp fails, so a missing program shows as exit code 127, not -1.
        _exit(127);
    }
    // While the parent held a write end, read could not report end of file.
    close(out[1]);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) continue;
        char buffer[4096];
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        run.output.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}
