/*
 * Keeps up to a set number of child processes running and gathers their output in a single thread.
 * Run fills the free slots through Start, sleeps in poll until a pipe has something, and empties
 * it with Drain. A worker counts as finished when both of its pipes have closed; only then is it
 * reaped and its result handed over, which frees the slot for the next one.
 */
#include "Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

extern char** environ;

namespace vd {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;  // bytes read from a pipe at a time

// An end holds -1 when it is not open, which makes closing twice harmless and lets Run see that a
// stream has finished.
struct Pipe {
    int read = -1;
    int write = -1;
    bool Open() {
        int fds[2];
        // Close-on-exec keeps these ends out of workers started later. One that inherited a write
        // end would hold the pipe open, and its reader would not see the end of the stream.
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void CloseRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
};

struct Running {
    std::size_t index = 0;
    pid_t pid = -1;
    Pipe out;
    Pipe err;
    std::string outText;
    std::string errText;
};

std::string Describe(int error) { return std::strerror(error); }

// Starts one worker; false (with `why`) when it could not be started.
bool Start(const std::string& program, const std::vector<std::string>& args, Running& w, std::string& why) {
    if (!w.out.Open() || !w.err.Open()) {
        why = "cannot open a pipe: " + Describe(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on the standard descriptors do not carry the close-on-exec flag, so they
    // survive into the worker while the original ends close.
    posix_spawn_file_actions_adddup2(&actions, w.out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, w.err.write, STDERR_FILENO);

    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.push_back(program);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    // These pointers lead into the strings of storage, so storage must stay unchanged until the
    // spawn call has returned.
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    const int status = posix_spawn(&w.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write ends whether or not the spawn worked; while they are
    // open, a read never reports the end of the stream.
    w.out.CloseWrite();
    w.err.CloseWrite();
    if (status != 0) {
        // posix_spawn returns the error number itself, so the text comes from status and not from
        // errno.
        why = "cannot start \"" + program + "\": " + Describe(status);
        w.out.CloseRead();
        w.err.CloseRead();
        return false;
    }
    return true;
}

// Reads what is there; false once the pipe has closed.
bool Drain(Pipe& pipe, std::string& into) {
    std::array<char, kReadChunk> buffer{};
    // Takes one chunk at most. With 100 KB waiting, the rest stays in the pipe and the next poll
    // reports it again.
    const ssize_t n = read(pipe.read, buffer.data(), buffer.size());
    if (n > 0) {
        into.append(buffer.data(), static_cast<std::size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    pipe.CloseRead();
    return false;
}

// Waits for the process to end, starting over when a signal interrupts the wait. A worker killed
// by a signal has no exit status and gives -1.
int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void Workers::Run(const std::string& program, const std::vector<std::vector<std::string>>& argvs, std::size_t jobs,
                  const Done& done) {
    // With zero slots the loop below would start nothing and never finish.
    if (jobs == 0) jobs = 1;
    std::vector<std::unique_ptr<Running>> running;
    std::size_t next = 0;
    while (next < argvs.size() || !running.empty()) {
        while (next < argvs.size() && running.size() < jobs) {
            auto w = std::make_unique<Running>();
            w->index = next;
            std::string why;
            if (!Start(program, argvs[next], *w, why)) {
                // A failed start is reported at once and takes no slot, so the loop goes straight
                // on to the next entry.
                done(Result{next, -1, {}, why});
            } else {
                running.push_back(std::move(w));
            }
            ++next;
        }
        if (running.empty()) continue;

        std::vector<pollfd> fds;
        for (const auto& w : running) {
            if (w->out.read >= 0) fds.push_back({w->out.read, POLLIN, 0});
            if (w->err.read >= 0) fds.push_back({w->err.read, POLLIN, 0});
        }
        // An interrupted poll leaves revents at the 0 set above, so that pass reads nothing and
        // the loop polls again.
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        for (auto it = running.begin(); it != running.end();) {
            Running& w = **it;
            for (const pollfd& p : fds) {
                // Tests for any event, not just POLLIN: a pipe whose writer has gone may report
                // only a hang-up, and it needs the read that finds the end.
                if (p.revents == 0) continue;
                if (p.fd == w.out.read) Drain(w.out, w.outText);
                if (p.fd == w.err.read) Drain(w.err, w.errText);
            }
            // Reaping waits for both pipes to close, because a worker blocked on a full pipe could
            // not exit while the parent sat in waitpid.
            if (w.out.read < 0 && w.err.read < 0) {
                done(Result{w.index, Reap(w.pid), std::move(w.outText), std::move(w.errText)});
                it = running.erase(it);
            } else {
                ++it;
            }
        }
    }
    // only reached early when poll itself failed: end the rest rather than leave them behind
    for (auto& w : running) {
        // The signal goes out before Reap, which would otherwise wait for the worker to finish by
        // itself.
        kill(w->pid, SIGTERM);
        w->out.CloseRead();
        w->err.CloseRead();
        done(Result{w->index, Reap(w->pid), std::move(w->outText), "lost contact with the worker"});
    }
}

std::string Workers::SelfPath(const std::string& fallback) {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : fallback;
}

}  // namespace vd
