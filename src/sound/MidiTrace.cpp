// VELORIN_MIDI_TRACE: a decorator that appends one line per event on any
// device, "<microseconds since start> <device id> 0x<8 hex digits>" or
// open/reset/close in place of the message.

#include "sound/MidiSystem.h"

#include <QFile>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>

namespace velorin {

namespace {

class TracedMidiSystem : public MidiSystem {
public:
    TracedMidiSystem(std::unique_ptr<MidiSystem> inner, const QString &path)
        : m_inner(std::move(inner)), m_start(std::chrono::steady_clock::now())
    {
        m_file = std::fopen(QFile::encodeName(path).constData(), "a");
    }
    ~TracedMidiSystem() override
    {
        if (m_file)
            std::fclose(m_file);
    }

    int deviceCount() override { return m_inner->deviceCount(); }
    int deviceName(int id, QString *name) override { return m_inner->deviceName(id, name); }
    int open(int id, MidiHandle *handle) override
    {
        const int rc = m_inner->open(id, handle);
        if (rc == MidiOk) {
            std::lock_guard lock(m_mutex);
            m_devices[*handle] = id;
            write(id, "open");
        }
        return rc;
    }
    int sendShort(MidiHandle handle, std::uint32_t message) override
    {
        const int rc = m_inner->sendShort(handle, message);
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08x", message);
        std::lock_guard lock(m_mutex);
        write(deviceOf(handle), hex);
        return rc;
    }
    int reset(MidiHandle handle) override
    {
        const int rc = m_inner->reset(handle);
        std::lock_guard lock(m_mutex);
        write(deviceOf(handle), "reset");
        return rc;
    }
    int close(MidiHandle handle) override
    {
        const int rc = m_inner->close(handle);
        std::lock_guard lock(m_mutex);
        write(deviceOf(handle), "close");
        m_devices.erase(handle);
        return rc;
    }
    QString errorText(int code) override { return m_inner->errorText(code); }

private:
    // Sends on a handle that is not open are traced too, under device id -2,
    // so a trace shows what a window tried to send while nothing was open.
    int deviceOf(MidiHandle handle) const
    {
        auto it = m_devices.find(handle);
        return it == m_devices.end() ? -2 : it->second;
    }
    void write(int device, const char *what)
    {
        if (!m_file)
            return;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start)
                            .count();
        std::fprintf(m_file, "%lld %d %s\n", static_cast<long long>(us), device, what);
        std::fflush(m_file);
    }

    std::unique_ptr<MidiSystem> m_inner;
    std::chrono::steady_clock::time_point m_start;
    std::mutex m_mutex;
    std::map<MidiHandle, int> m_devices;
    std::FILE *m_file = nullptr;
};

}  // namespace

std::unique_ptr<MidiSystem> wrapWithTrace(std::unique_ptr<MidiSystem> inner, const QString &path)
{
    return std::make_unique<TracedMidiSystem>(std::move(inner), path);
}

}  // namespace velorin
