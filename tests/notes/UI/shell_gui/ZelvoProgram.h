#pragma once

#include <sys/types.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"

// The zelvo program started on the environment as it is now, its log and messages read back on
// one pipe and, when a stream is given, copied there as they come.
class ZelvoProgram {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ZelvoProgram(std::ostream* logCopy = nullptr)
        : m_process(std::vector<std::string>{"sh", "-c", "exec \"$0\" 2>&1", ZELVO_PROGRAM}, true),
          m_logCopy(logCopy) {}

    // Reads all the output that came: a program must never block on a full pipe, so a wait
    // reads it each time it looks.
    void readWhatCame() {
        while (!nextLine().empty()) {
        }
    }
    // Reads what the output holds now up to the first line holding the fragment; whether one did.
    bool readToLineWith(const std::string& fragment, std::string* found = nullptr) {
        for (std::string line = nextLine(); !line.empty(); line = nextLine())
            if (line.find(fragment) != std::string::npos) {
                if (found) *found = line;
                return true;
            }
        return false;
    }
    // Keeps reading the output for the span: a pace of the case's own (a moment after typing),
    // never a wait for what the program does.
    void readFor(std::chrono::milliseconds span) {
        waitUntil(
            [&] {
                readWhatCame();
                return false;
            },
            span);
    }
    // Reads the output until a line holds the fragment; that line, empty when none did in time.
    std::string waitForLine(const std::string& fragment) {
        std::string line;
        waitUntil([&] { return readToLineWith(fragment, &line); });
        return line;
    }
    // Keeps reading the output until the program ends; whether it did in time.
    bool waitForEnd() {
        return waitUntil([&] {
            readWhatCame();
            return !m_process.running();
        });
    }
    // When the last line came.
    Clock::time_point lastLineAt() const { return m_lastLineAt; }

    pid_t pid() const { return m_process.pid(); }
    bool running() { return m_process.running(); }
    int exitStatus() const { return m_process.exitStatus(); }
    void stop() { m_process.stop(); }

  private:
    // A whole line the output holds now, empty when it holds none.
    std::string nextLine() {
        std::string line = m_process.readLine(std::chrono::milliseconds(0));
        if (!line.empty()) {
            m_lastLineAt = Clock::now();
            if (m_logCopy) *m_logCopy << line << "\n" << std::flush;
        }
        return line;
    }

    ChildProcess m_process;
    std::ostream* m_logCopy;
    Clock::time_point m_lastLineAt;
};
