#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

// The system log of every program the test starts while this lives, caught by a syslog of the
// test's own (FakeSyslog.c, put in front of the C library with LD_PRELOAD): each record is a line
// of a file, and nothing reaches the machine's log. A test program that uses it calls
// mw_catch_system_log in its CMakeLists.txt.
class CaughtSystemLog {
  public:
    CaughtSystemLog()
        : m_folder("mw-syslog"),
          m_file(m_folder.file("syslog")),
          m_preload("LD_PRELOAD", std::string(MW_FAKE_SYSLOG)),
          m_target("MW_FAKE_SYSLOG_FILE", m_file) {}

    std::vector<std::string> lines() const { return linesOf(m_file); }
    // The records that came after the first `count`.
    std::vector<std::string> linesAfter(size_t count) const {
        std::vector<std::string> all = lines();
        if (count >= all.size()) return {};
        return {all.begin() + static_cast<long>(count), all.end()};
    }
    bool holds(const std::string& fragment) const {
        for (const std::string& line : lines())
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Every line of a file, as the stand-in and a program's standard error leave them.
    static std::vector<std::string> linesOf(const std::string& file) {
        std::vector<std::string> lines;
        std::ifstream stream(file);
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        return lines;
    }

  private:
    TemporaryFolder m_folder;
    const std::string m_file;
    ScopedEnvironment m_preload, m_target;
};
