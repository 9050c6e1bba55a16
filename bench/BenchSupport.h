#pragma once
// What the benchmarks share besides the grid slots: their command-line
// options, percentiles of a sample, milliseconds of a duration, the busy
// threads of --load, prompts that never wait on a dialog, and the busiest
// note editor song.

#include "core/Prompts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// Every message answered OK and no file chosen: a box would stop the run.
struct QuietPrompts : velorin::Prompts {
    Button message(Icon, const QString &, const QString &, Buttons, Button) override { return Ok; }
    QString chooseFile(const FileRequest &) override { return {}; }
    void beep() override {}
    bool openUrl(const QUrl &) override { return false; }
};

// "--name" flags and "--name N" numbers. Ask for each option, then call
// done(): an option nobody asked for, or a number without its value, prints
// "usage: PROGRAM <usage>" and exits with 2.
class Options {
public:
    Options(int argc, char **argv, const char *usage) : m_program(argv[0]), m_usage(usage)
    {
        for (int i = 1; i < argc; ++i)
            m_args.push_back(argv[i]);
        m_used.assign(m_args.size(), false);
    }

    bool flag(const char *name)
    {
        const std::size_t i = find(name);
        return i < m_args.size();
    }
    int number(const char *name, int fallback)
    {
        const std::size_t i = find(name);
        if (i >= m_args.size())
            return fallback;
        if (i + 1 >= m_args.size()) {
            std::fprintf(stderr, "%s needs a value\n", name);
            std::exit(2);
        }
        m_used[i + 1] = true;
        return std::atoi(m_args[i + 1].c_str());
    }
    void done() const
    {
        if (std::find(m_used.begin(), m_used.end(), false) != m_used.end()) {
            std::fprintf(stderr, "usage: %s %s\n", m_program, m_usage);
            std::exit(2);
        }
    }

private:
    std::size_t find(const char *name)
    {
        for (std::size_t i = 0; i < m_args.size(); ++i)
            if (!m_used[i] && m_args[i] == name) {
                m_used[i] = true;
                return i;
            }
        return m_args.size();
    }

    const char *m_program;
    const char *m_usage;
    std::vector<std::string> m_args;
    std::vector<bool> m_used;
};

// The p-quantile (0 < p <= 1) of values by nearest rank: the smallest value
// with at least p of the sample at or below it; 0 for an empty sample.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(p * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

template <class Duration> double ms(Duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// One busy thread per core while it lives (when on), at normal priority.
class CoreLoad {
public:
    explicit CoreLoad(bool on)
    {
        if (!on)
            return;
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~CoreLoad() { stop(); }
    CoreLoad(const CoreLoad &) = delete;
    CoreLoad &operator=(const CoreLoad &) = delete;

    void stop()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
        m_threads.clear();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// A sample of timings in milliseconds, printed as one line of figures.
struct Figures {
    std::vector<double> ms;
    void print(const char *what) const
    {
        std::printf("%-44s %5zu runs  median %6.2f ms, p99 %6.2f ms, worst %6.2f ms\n", what, ms.size(),
                    percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0));
    }
};

// How long a call took, in milliseconds.
template <class F> double timed(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return ms(std::chrono::steady_clock::now() - start);
}

}  // namespace bench
