/*
 * Starts children with posix_spawn, each with two pipes, and gathers their output in one poll
 * loop. runChildren fills free places through start, reads the pipes that are ready through drain,
 * and reaps a child through waitFor once both of its pipes are closed. The index kept in Running
 * ties a child to its place in the results, so children may end in any order.
 */
#include "app/report/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace app::report {

namespace {

struct Running {
    size_t index = 0;
    pid_t pid = -1;
    int out = -1;  // read ends; -1 once closed
    int err = -1;
};

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Starts one child with its standard output and error on pipes; false with the reason in RESULT.
bool start(const std::string& program, const std::vector<std::string>& args, Running& run, ChildResult& result) {
    int out[2], err[2];
    // Close-on-exec keeps later children from inheriting these pipe ends; a sibling holding a
    // write end would delay the end of file that marks this child as done. The copies made by dup2
    // below do not carry the flag, so the child keeps its own output.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        result.err = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        result.err = std::string("pipe: ") + std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&run.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // With the parent's write ends closed, the child's side holds the last ones, and read reports
    // the end once they are gone.
    run.out = out[0];
    run.err = err[0];
    // posix_spawn returns its error number rather than setting errno.
    if (rc != 0) {
        result.err = "cannot start " + program + ": " + std::strerror(rc);
        closeFd(run.out);
        closeFd(run.err);
        return false;
    }
    return true;
}

// Reads what is there on FD into TEXT; closes FD at its end.
void drain(int& fd, std::string& text) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0)
        text.append(buffer, static_cast<size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        closeFd(fd);
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string selfPath() {
    char path[4096];
    // readlink adds no terminating null, so one byte is held back for it.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    return path;
}

std::vector<ChildResult> runChildren(const std::string& program, const std::vector<std::vector<std::string>>& args,
                                     int parallel) {
    std::vector<ChildResult> results(args.size());
    std::vector<Running> running;
    size_t next = 0;
    if (parallel < 1) parallel = 1;
    while (next < args.size() || !running.empty()) {
        while (next < args.size() && running.size() < static_cast<size_t>(parallel)) {
            Running run;
            run.index = next;
            if (start(program, args[next], run, results[next])) running.push_back(run);
            ++next;
        }
        // Nothing running here means that every remaining start failed and NEXT is at the end, so
        // the outer loop stops.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Running& r : running)
            for (int fd : {r.out, r.err})
                if (fd >= 0) fds.push_back({fd, POLLIN, 0});
        // An interrupted poll leaves each revents at the 0 set above, so the round reads nothing
        // and polls again.
        if (!fds.empty() && ::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        for (const pollfd& p : fds) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            for (Running& r : running) {
                if (p.fd == r.out) drain(r.out, results[r.index].out);
                if (p.fd == r.err) drain(r.err, results[r.index].err);
            }
        }
        // Waiting before both pipes are closed could hang: a child blocked on a full pipe cannot
        // exit until someone reads it.
        for (auto it = running.begin(); it != running.end();) {
            if (it->out < 0 && it->err < 0) {
                results[it->index].exitCode = waitFor(it->pid);
                it = running.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Running& r : running) {  // only after a failed poll
        closeFd(r.out);
        closeFd(r.err);
        results[r.index].exitCode = waitFor(r.pid);
    }
    return results;
}

}  // namespace app::report
