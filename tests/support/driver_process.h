#pragma once
// The desktop binary's scenario driver as a child process with a pipe each way, so a
// test can talk to it one command at a time.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "test_env.h"

namespace testing_support {

class DriverProcess {
public:
    explicit DriverProcess(const std::string& dataDir) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::string binary = std::string(TUMBLEFOLD_BINARY_DIR) + "/tumblefold";
            std::string assets = TestEnv::assetsDir();
            execl(binary.c_str(), binary.c_str(), "--headless", "--now", "1767225600", "--assets", assets.c_str(),
                  "--data-dir", dataDir.c_str(), "--script", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~DriverProcess() {
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool send(const std::string& text) { return write(to_, text.data(), text.size()) == ssize_t(text.size()); }

    // One line of output; an empty text when none comes (a driver waiting for more
    // input before it answers would never send it).
    std::string readLine() {
        std::string line;
        for (char c = 0;;) {
            pollfd ready{from_, POLLIN, 0};
            if (poll(&ready, 1, 60000) <= 0 || read(from_, &c, 1) != 1) return "";
            if (c == '\n') return line;
            line += c;
        }
    }

    // Ends the driver as the system kills an app: SIGKILL, nothing run on the way out.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    int finish() {
        close(to_);
        to_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
};


}  // namespace testing_support
