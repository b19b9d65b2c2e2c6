#pragma once

#include "bkSession.h"

#include <string>
#include <string_view>

// The local host name and a host's IPv4 address, for telling whether a
// shutdown signal was written by this machine.
class bkWinsock : public bkSession {
    Q_OBJECT
public:
    explicit bkWinsock(QObject* parent = nullptr);

    // Empty after a failure, which is reported to the user.
    Q_INVOKABLE std::string GetLocalHostName() const;
    // The first IPv4 address as dotted decimal; empty when the name does not
    // resolve (nothing is shown then).
    Q_INVOKABLE std::string GetHostIP(std::string_view hostName) const;

private:
    void showError(int code) const;
};
