#pragma once
// A pcscd of the test's own: started in the foreground on a socket the test makes (handed over
// the way a service manager does, so the system's socket is left alone), with a reader
// configuration holding only vpcd's two virtual readers on a free pair of ports. The PC/SC client
// library of the process reaches it through PCSCLITE_CSOCK_NAME, which the library reads once:
// set it (SetClientSocket) before the process's first PC/SC call.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/testing/TempFolder.h"

namespace karvelon::testing {

class PrivatePcscd {
public:
    static constexpr const char* kReader0 = "Virtual PCD 00 00";
    static constexpr const char* kReader1 = "Virtual PCD 00 01";

    // Points the process's PC/SC client at a socket path of its own (once per process) and
    // returns that path.
    static std::string SetClientSocket();

    // Starts pcscd on the client socket path and waits until it is ready (at most timeout).
    // Started() is false, with the reason, when pcscd or vpcd is not installed or pcscd does not
    // come up.
    explicit PrivatePcscd(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Ends this pcscd only (and puts back a pid file of another pcscd that it replaced).
    ~PrivatePcscd();
    PrivatePcscd(const PrivatePcscd&) = delete;
    PrivatePcscd& operator=(const PrivatePcscd&) = delete;

    bool Started() const { return started_; }
    const std::string& Reason() const { return reason_; }
    // vpcd's port of reader 00 00; reader 00 01 listens on the next one.
    std::uint16_t Port() const { return port_; }
    // What pcscd wrote.
    std::string Output() const;

private:
    bool Start(std::chrono::milliseconds timeout);
    bool Spawn(const std::string& program, const std::string& socketPath);
    bool WaitReady(std::chrono::milliseconds timeout);
    void Stop();

    TempFolder folder_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    bool started_ = false;
    bool socketMade_ = false;
    std::string reason_;
    std::string savedPidFile_;
};

}  // namespace karvelon::testing
